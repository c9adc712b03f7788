// Our applet viewer as the interpreter runs it in place of a missing appletviewer, with the
// real JDK 17. These cases end before any window would open, so they need no display; showing
// an applet is covered by the end-to-end tests.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "batch_interpreter.h"

namespace tovin {
namespace {

const QString kJdk = "/usr/lib/jvm/java-17-openjdk-amd64/";

class AppletViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(kJdk + "bin/java"))
            GTEST_SKIP() << "JDK 17 is not installed";
        ASSERT_FALSE(appletViewerClassesFolder().isEmpty());
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path() + "/my work 100%";
        ASSERT_TRUE(QDir().mkpath(folder_));
    }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(folder_ + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readFile(const QString& name) const {
        QFile file(folder_ + "/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Runs the applet line the IDE writes, for page, and returns what reached runerrs.txt.
    QByteArray runViewerOn(const QByteArray& pageAddress) {
        const QByteArray classPath = kJdk.toUtf8() +
                                     "lib/classes.zip:/nowhere:" + folder_.toUtf8() +
                                     ":.:" + folder_.toUtf8();
        writeFile("doapplic.bat", "\"" + kJdk.toUtf8() + "bin/appletviewer\" -J-classpath -J\"" +
                                      classPath + "\"  \"" + pageAddress + "\" 2>runerrs.txt\r\n");
        BatchInterpreter interpreter;
        EXPECT_TRUE(interpreter.load(folder_ + "/doapplic.bat"));
        interpreter.run(folder_);
        for (int waited = 0; interpreter.isRunning() && waited < 30000; waited += 50)
            QTest::qWait(50);
        EXPECT_FALSE(interpreter.isRunning());
        return readFile("runerrs.txt");
    }

    QTemporaryDir dir_;
    QString folder_;
};

TEST_F(AppletViewerTest, readsTheClassOfTheIdesPageAndReportsItMissingToTheErrorFile) {
    writeFile("Hello.html",
              "<title>web page with applet</title>\r\n<applet code =\"Hello.class\"\r\n"
              "width = 300 height = 400> </applet>\r\n");
    // The address is not percent-encoded: blanks and "%" in the folder stay as they are.
    const QByteArray errors = runViewerOn("file://" + folder_.toUtf8() + "/Hello.html");
    EXPECT_TRUE(errors.contains("load: class Hello not found.")) << errors.toStdString();
}

TEST_F(AppletViewerTest, reportsAPageWithoutAppletAndAPageThatIsMissing) {
    writeFile("Plain.html", "<title>no applet here</title>\r\n<applets code=x></applets>\r\n");
    const QByteArray noApplet = runViewerOn("Plain.html");
    EXPECT_TRUE(noApplet.contains("has no applet tag")) << noApplet.toStdString();
    const QByteArray missing = runViewerOn("file://" + folder_.toUtf8() + "/Gone.html");
    EXPECT_TRUE(missing.contains("cannot be read")) << missing.toStdString();
}

TEST_F(AppletViewerTest, aClassThatIsNoAppletIsRefused) {
    writeFile("NotApplet.java", "public class NotApplet { }\n");
    QProcess javac;
    javac.setWorkingDirectory(folder_);
    javac.start(kJdk + "bin/javac", {"NotApplet.java"});
    ASSERT_TRUE(javac.waitForFinished(60000));
    ASSERT_EQ(javac.exitCode(), 0) << javac.readAllStandardError().toStdString();
    writeFile("NotApplet.html", "<applet code=NotApplet.class width=10 height=10></applet>");
    const QByteArray errors = runViewerOn("NotApplet.html");
    EXPECT_TRUE(errors.contains("NotApplet cannot be started as an applet"))
        << errors.toStdString();
}

}  // namespace
}  // namespace tovin
