// A read-only install: the layout is installed where the student cannot write, and Tovin,
// run as an unprivileged user, configures Java, compiles and runs with its settings and work
// files in the user's own Tovin folder. As root the test runs its second half again as the
// user nobody (setpriv); as anyone else the install folder is simply made read-only.
// With $TOVIN_E2E_INSTALLED_APP naming a system-wide install folder (/usr/lib/tovin of the
// Debian package), that folder is used as it is instead of an install of this build.
// A UTF-16 source keeps its bytes through Compile, and the list says why javac failed on it.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../../platform/tests/console_test_support.h"
#include "../tests/main_window_fixture.h"
#include "scripted_dialogs.h"
#include "text_files.h"
#include "tovincode.h"

using namespace tovin;

namespace {

const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64/";
const char* kInstallVariable = "TOVIN_E2E_READONLY_APP";
const char* kInstalledVariable = "TOVIN_E2E_INSTALLED_APP";

const std::string kGreeter =
    "public class Greeter {\r\n"
    "    public static void main(String[] args) {\r\n"
    "        System.out.println(\"Hello from a read-only install\");\r\n"
    "    }\r\n"
    "}\r\n";

bool exists(const std::string& path) {
    return QFile::exists(QString::fromStdString(path));
}

/// The half that runs as the student: the install folder at $TOVIN_E2E_READONLY_APP, a home
/// of their own at $HOME.
TEST(ReadOnlyInstallAsStudent, configuresCompilesAndRunsWithFilesInTheUsersFolder) {
    const QByteArray app = qgetenv(kInstallVariable);
    if (app.isEmpty())
        GTEST_SKIP() << "started by ReadOnlyInstall only";
    const std::string appDir = app.toStdString();
    const std::string home = qgetenv("HOME").toStdString();
    const std::string userFolder = home + "/.config/tovin";
    ASSERT_NE(::access(appDir.c_str(), W_OK), 0) << "the install folder must be read-only";
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(appDir)));

    ScriptedDialogs dialogs;
    auto form = std::make_unique<TMainForm>(dialogs);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(userFolder)).isDir());

    dialogs.answers.push_back(Answer::Yes);
    dialogs.files.push_back(kJdk + "bin/java");
    form->ConfigureJava->trigger();
    EXPECT_EQ(readFileBytes(userFolder + "/tovin.ini"), kJdk + "\r\nstandalone\r\n\r\n");
    EXPECT_FALSE(exists(appDir + "/tovin.ini"));

    QDir().mkpath(QString::fromStdString(home + "/work"));
    writeFileBytes(home + "/work/Greeter.java", kGreeter);
    dialogs.clearShown();
    dialogs.files.push_back(home + "/work/Greeter.java");
    form->OpenMenuItem->trigger();
    dialogs.clearShown();
    form->CompileButton->click();
    EXPECT_EQ(form->errorListBox->count(), 0);
    EXPECT_EQ(readFileBytes(userFolder + "/comperrs.txt"), "");
    EXPECT_TRUE(exists(userFolder + "/docomp.bat"));
    EXPECT_TRUE(exists(home + "/work/Greeter.class"));

    QString atPause;
    console_test::whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        atPause = console.text();
        QTest::keyClick(&console, Qt::Key_Space);
    });
    form->RunButton->click();
    EXPECT_TRUE(atPause.contains("Hello from a read-only install")) << atPause.toStdString();
    EXPECT_TRUE(exists(userFolder + "/doapplic.bat"));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"compilation finished", "run done"}));
    for (const char* name : {"docomp.bat", "comperrs.txt", "doapplic.bat"})
        EXPECT_FALSE(exists(appDir + "/" + name)) << name;

    form->document().setModified(false);
    form.reset();
    QDir::setCurrent(previous);
}

/// Makes path readable and traversable by every user, as an install would be.
void openToAll(const std::string& path) {
    ::chmod(path.c_str(), 0755);
}

TEST(ReadOnlyInstall, studentWithoutWriteAccessConfiguresCompilesAndRuns) {
    if (!exists(kJdk + "bin/javac"))
        GTEST_SKIP() << "JDK 17 is not installed at " << kJdk;
    if (!qgetenv(kInstallVariable).isEmpty())
        GTEST_SKIP() << "already the student's half";
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const std::string root = QDir(base.path()).canonicalPath().toStdString();
    openToAll(root);
    std::string app = qgetenv(kInstalledVariable).toStdString();
    const bool ownInstall = app.empty();
    if (ownInstall) {
        const std::string prefix = root + "/prefix";
        QProcess install;
        install.start("cmake",
                      {"--install", TOVIN_BUILD_DIR, "--prefix", QString::fromStdString(prefix)});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
        app = prefix + "/lib/tovin";
        for (const std::string& folder : {prefix, prefix + "/lib", app})
            openToAll(folder);
    }
    const std::string home = root + "/home";
    QDir().mkpath(QString::fromStdString(home));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kInstallVariable, QString::fromStdString(app));
    environment.insert("HOME", QString::fromStdString(home));
    environment.remove("XDG_CONFIG_HOME");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The student runs a copy of this test program: the build folder may lie where nobody
    // else may enter (a clone under /root, say).
    QString program = QString::fromStdString(root + "/student_half");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    openToAll(program.toStdString());
    QStringList arguments{"--gtest_filter=ReadOnlyInstallAsStudent.*"};
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
        arguments.prepend(program);
        arguments =
            QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + arguments;
        program = "setpriv";
    } else if (ownInstall) {
        ::chmod(app.c_str(), 0555);
    }
    QProcess student;
    student.setProcessEnvironment(environment);
    student.setProcessChannelMode(QProcess::MergedChannels);
    student.start(program, arguments);
    ASSERT_TRUE(student.waitForFinished(300000));
    const std::string output = student.readAll().toStdString();
    EXPECT_EQ(student.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_FALSE(exists(app + "/tovin.ini"));
    if (ownInstall)
        ::chmod(app.c_str(), 0755);
}

/// The same window in an ordinary, writable start folder.
class Utf16Source : public StartedMainWindow {};

TEST_F(Utf16Source, keepsItsBytesThroughCompileAndTheListSaysItIsUtf16) {
    if (!exists(kJdk + "bin/javac"))
        GTEST_SKIP() << "JDK 17 is not installed at " << kJdk;
    write("tovin.ini", kJdk + "\r\nstandalone\r\n\r\n");
    start();
    std::string bytes = "\xFF\xFE";
    for (const char c : std::string("public class Wide {\r\n}\r\n")) {
        bytes += c;
        bytes += '\0';
    }
    write("Wide.java", bytes);
    open("Wide.java");
    form->CompileButton->click();
    EXPECT_EQ(read("Wide.java"), bytes);
    const int count = form->errorListBox->count();
    ASSERT_GT(count, 1);
    EXPECT_EQ(form->errorListBox->item(count - 1)->text().toStdString(),
              "Note: Wide.java is stored as UTF-16, which javac does not read unless told to; the "
              "messages above may come from that.");
}

}  // namespace
