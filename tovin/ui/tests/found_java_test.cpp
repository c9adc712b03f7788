// A JDK installed on the machine is used from the start when no Java system is configured:
// Compile works at once, Current Java System says where it came from, Configure Java starts
// at it, and "tovin.ini" is written only by Configure Java.
#include <QFile>
#include <QPushButton>

#include "java_search_places.h"
#include "main_form_fixture.h"

namespace {

using tovin::Answer;
using tovin::BoxKind;

// Points the JDK search at a temporary tree with shell scripts standing in for javac and java,
// then starts the window and reads from its settings, boxes and files which Java system it uses.
// The tree and "tovin.ini" have to be as a test wants them before start(), because the settings
// are checked straight after it. The search places outlive a single test, so the fixture saves the
// old ones and puts them back. A found JDK and a configured one can name the same folder; the note
// in the box tells them apart.
const std::string kHead = "This program will use the Java system in the folder:\r\n";
const std::string kFoundNote =
    "\r\n\r\nTovin found this JDK on the computer by itself.\r\n"
    "To use another one, choose Configure Java.";

// The window searches a tree of the test's own: a JDK 21 under usr/lib/jvm whose javac notes
// its arguments in the start folder, so a test sees which compiler Compile ran.
class FoundJava : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        ASSERT_TRUE(tree_.isValid());
        // Resolves symbolic links in the temporary path, since the tests compare folders as exact
        // strings.
        root_ = QDir(tree_.path()).canonicalPath().toStdString();
        // Ends in a slash because the settings are expected to hold it that way and "bin" is
        // appended without one.
        jdk_ = root_ + "/usr/lib/jvm/java-21-openjdk-amd64/";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(jdk_ + "bin")));
        makeTool(jdk_ + "bin/javac", "echo \"$@\" > \"" + path("javac-ran") + "\"\n");
        makeTool(jdk_ + "bin/java", "exit 0\n");
        previousPlaces_ = jdkSearchPlaces();
        setJdkSearchPlaces(tovin::JdkSearchPlaces{"", root_});
    }

    void TearDown() override {
        MainFormTest::TearDown();
        // Put back only after the base class has taken down the window that used the test's
        // places.
        setJdkSearchPlaces(previousPlaces_);
    }

    static void makeTool(const std::string& file, const std::string& body) {
        tovin::writeFileBytes(file, "#!/bin/sh\n" + body);
        // A newly written file has no execute permission, and without it the script could not be
        // run as a tool.
        ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(file),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    /// The JDK disappears from the tree, as on a machine without one.
    void removeJdk() { ASSERT_TRUE(QDir(QString::fromStdString(jdk_)).removeRecursively()); }

    QTemporaryDir tree_;
    tovin::JdkSearchPlaces previousPlaces_;
    std::string root_;
    std::string jdk_;
};

TEST_F(FoundJava, aFoundJdkCompilesAtOnceAndNothingIsWritten) {
    struct Case {
        const char* name;
        const char* settingsFile;  // nullptr: there is none
        bool networked;
    } cases[] = {
        {"noSettingsFile", nullptr, false},
        {"anEmptyFirstLine", "  \r\nnetworked\r\n/home/s\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts without a settings file, whatever the one before it left.
        QFile::remove(QString::fromStdString(path("tovin.ini")));
        if (c.settingsFile)
            write("tovin.ini", c.settingsFile);
        TMainForm& form = start();
        // In the second case the first line holds only blanks, which counts as no Java system,
        // while "networked" on the second line is still honoured.
        EXPECT_EQ(form.settings.javaSystemDir, jdk_);
        EXPECT_TRUE(form.settings.javaSystemFound);
        EXPECT_EQ(form.settings.networked, c.networked);

        write("Hello.java", "public class Hello {}\r\n");
        open("Hello.java");
        dialogs.clearShown();
        form.CompileButton->click();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"compilation finished"});
        // The box alone would not show which compiler ran; only the script in the tree leaves this
        // file.
        EXPECT_TRUE(tovin::fileExists(path("javac-ran"))) << "the found javac did not run";
        form.CurrentjavaSystem1->trigger();
        // The compile box is still recorded, so the newest text is the one to look at.
        EXPECT_EQ(dialogs.texts().back(), kHead + jdk_ + kFoundNote);
        EXPECT_EQ(tovin::fileExists(path("tovin.ini")), c.settingsFile != nullptr);
        if (c.settingsFile) {
            EXPECT_EQ(read("tovin.ini"), c.settingsFile) << "the settings file was rewritten";
        }
        // Left in place, this file would let the next case pass without its javac having run.
        QFile::remove(QString::fromStdString(path("javac-ran")));
        dialogs.clearShown();
        form_->document().setModified(false);
        form_.reset();
    }
}

TEST_F(FoundJava, aConfiguredJavaSystemWinsOverAFoundOne) {
    // The test does not create this folder, and the JDK in the tree is there to be found, yet the
    // configured folder is kept as it stands.
    write("tovin.ini", "/opt/jdk-11/\r\nstandalone\r\n\r\n");
    TMainForm& form = start();
    EXPECT_EQ(form.settings.javaSystemDir, "/opt/jdk-11/");
    EXPECT_FALSE(form.settings.javaSystemFound);
    form.CurrentjavaSystem1->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kHead + "/opt/jdk-11/"});
}

TEST_F(FoundJava, configureJavaStartsAtTheFoundLauncherAndThenItIsConfigured) {
    TMainForm& form = start();
    // Both replies are queued before the menu item is triggered: Yes for the question, then the
    // launcher for the Open dialog, which is the second of the three boxes.
    dialogs.answers.push_back(Answer::Yes);
    dialogs.files.push_back(jdk_ + "bin/java");
    form.ConfigureJava->trigger();
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[1].kind, BoxKind::Open);
    EXPECT_EQ(dialogs.shown[1].text, "java") << "the found launcher is not selected";
    EXPECT_EQ(dialogs.shown[1].initialFolder, jdk_ + "bin");
    // The folder written is the chosen file's path without "bin/java", so the line equals jdk_
    // with its closing slash.
    EXPECT_EQ(read("tovin.ini"), jdk_ + "\r\nstandalone\r\n\r\n");

    dialogs.clearShown();
    form.CurrentjavaSystem1->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kHead + jdk_})
        << "a configured Java system is no longer called found";
}

TEST_F(FoundJava, withoutAJdkCompileAsksForConfigureJava) {
    // Has to come before start(), which is when the window takes up a found JDK.
    removeJdk();
    TMainForm& form = start();
    EXPECT_EQ(form.settings.javaSystemDir, "");
    EXPECT_FALSE(form.settings.javaSystemFound);
    write("Hello.java", "public class Hello {}\r\n");
    open("Hello.java");
    dialogs.clearShown();
    form.CompileButton->click();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Java system is unconfigured - use Tools menu."});
    form.CurrentjavaSystem1->trigger();
    EXPECT_EQ(dialogs.texts().back(), "This program has not been informed about a Java System.");
    // Only the Yes is queued and no file, so the Open dialog is the last box and no settings file
    // is written.
    dialogs.answers.push_back(Answer::Yes);
    form.ConfigureJava->trigger();
    EXPECT_EQ(dialogs.shown.back().kind, BoxKind::Open);
    EXPECT_EQ(dialogs.shown.back().text, "") << "nothing found, nothing to select";
    EXPECT_FALSE(tovin::fileExists(path("tovin.ini")));
}

}  // namespace
