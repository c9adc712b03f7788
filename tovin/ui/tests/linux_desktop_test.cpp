// At home on a Linux desktop: the Open and Save dialogs start at home and then where the
// student last was, never in the install folder; a file named on the command line (a file
// manager's "Open with") opens as Open would open it.
#include <QAction>
#include <QDir>

#include "main_window_fixture.h"
#include "messages.h"

using namespace tovin;

namespace {

// Starts the window with HOME set to a temporary folder and compares the folders its Open and Save
// dialogs begin in, then the boxes, caption and document after a file is named at start. HOME is
// changed before a test calls start() and restored in TearDown, because the environment belongs to
// the whole process. Replies for the dialogs are queued before the command that uses them.
class LinuxDesktop : public StartedMainWindow {
protected:
    void SetUp() override {
        StartedMainWindow::SetUp();
        // The canonical form lets the dialogs' folders be compared as plain strings even if the
        // temporary path holds a symbolic link.
        home = QDir(homeFolder.path()).canonicalPath().toStdString();
        previousHome = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(home));
        write("ClassOnly.jjj", "public class CLASS { }\r\n");
    }
    void TearDown() override {
        qputenv("HOME", previousHome);
        StartedMainWindow::TearDown();
    }

    QTemporaryDir homeFolder;
    std::string home;
    QByteArray previousHome;
};

TEST_F(LinuxDesktop, dialogsStartAtHomeThenWhereTheLastFileWasChosen) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("week3"))));
    write("week3/Old.java", "public class Old { }\r\n");
    start();
    dialogs.files.push_back(path("week3/Old.java"));
    form->OpenMenuItem->trigger();
    ASSERT_EQ(dialogs.shown.front().kind, BoxKind::Open);
    EXPECT_EQ(dialogs.shown.front().initialFolder, home);

    // A new program's Save As proposes its class name in the folder just used.
    dialogs.clearShown();
    // An opened file counts as modified, so the flag is cleared before New Class leaves that file.
    form->document().setModified(false);
    dialogs.answers.push_back(Answer::Yes);
    dialogs.inputs.push_back({true, "Demo"});
    // No file is chosen: the test needs only what the Save dialog proposes, not a saved program.
    dialogs.files.push_back(std::nullopt);
    form->NewClass->trigger();
    ASSERT_EQ(dialogs.shown.back().kind, BoxKind::Save);
    EXPECT_EQ(dialogs.shown.back().text, "Demo.java");
    EXPECT_EQ(dialogs.shown.back().initialFolder, path("week3"));
    EXPECT_NE(dialogs.shown.back().initialFolder, startDir);
}

TEST_F(LinuxDesktop, aUserFolderInTheSettingsStillWins) {
    // The third line is the user folder; the blank first line leaves the Java system unset.
    write("tovin.ini", "\r\nstandalone\r\n/srv/class\r\n");
    start();
    write("Old.java", "public class Old { }\r\n");
    dialogs.files.push_back(path("Old.java"));
    form->OpenMenuItem->trigger();
    EXPECT_EQ(dialogs.shown.front().initialFolder, "/srv/class");
    // Choosing Old.java from the start folder does not move the dialog: with a user folder set,
    // the last folder used is not followed.
    EXPECT_EQ(form->OpenDialog.initialFolder, "/srv/class");
}

TEST_F(LinuxDesktop, aFileNamedAtStartOpensAsOpenWould) {
    struct Case {
        const char* name;
        const char* file;
        // Empty for the case whose file must not exist: nothing is written, and the checks on the
        // opened document are skipped.
        std::string bytes;
        std::vector<std::string> boxes;
        const char* caption;
    };
    const Case cases[] = {
        {"a Java file", "Hello.java", "public class Hello { }\r\n", {}, "Tovin : [Hello.java]"},
        {"an applet without its page", "Tiny.java",
         "import java.applet.Applet;\r\npublic class Tiny extends Applet { }\r\n",
         {std::string(msg::kAppletPageWillBeCreated)}, "Tovin : [Tiny.java]"},
        {"a file that is not Java", "notes.txt", "just words\r\n", {}, "Tovin : [notes.txt]"},
        {"a missing file", "Gone.java", "", {"Cannot open! Gone.java not found."}, "Tovin : []"},
    };
    for (const auto& c : cases) {
        if (!c.bytes.empty())
            write(c.file, c.bytes);
        start();
        // Drops the boxes from starting up, so that only those from opening the file are compared.
        dialogs.clearShown();
        form->openStartupFile(path(c.file));
        EXPECT_EQ(dialogs.texts(), c.boxes) << c.name;
        EXPECT_EQ(form->windowTitle().toStdString(), c.caption) << c.name;
        // The files lie in the start folder, so Save begins there rather than at home, and this
        // holds for the missing file too.
        EXPECT_EQ(form->SaveDialog.initialFolder, startDir) << c.name << ": the file's folder";
        if (!c.bytes.empty()) {
            EXPECT_EQ(form->document().javaFileName, path(c.file)) << c.name;
            EXPECT_TRUE(form->document().isModified()) << c.name << ": opened is not compiled";
        }
        // Opening has marked the document as modified; clearing that leaves no unsaved change when
        // the window is destroyed for the next case.
        form->document().setModified(false);
        form.reset();
    }
}

}  // namespace
