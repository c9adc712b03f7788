#pragma once
// The main window started with the real JDK 17 configured, and the moves of a student at it:
// compile, run, read the message list.

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "../../platform/tests/console_test_support.h"
#include "../tests/main_window_fixture.h"
#include "console_window.h"
#include "text_files.h"

inline const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64/";

/// Hello.java as the tests edit it; line 8 prints the greeting.
inline std::string helloSource(bool withSyntaxError) {
    return "import java.io.*;\r\n"
           "\r\n"
           "public class Hello {\r\n"
           "    public static void main(String[] args) throws IOException {\r\n"
           "        BufferedReader in = new BufferedReader(new InputStreamReader(System.in));\r\n"
           "        System.out.print(\"Your name? \");\r\n"
           "        System.out.flush();\r\n"
           "        System.out.println(\"Hello, \" + in.readLine() + \"!\")" +
           std::string(withSyntaxError ? "" : ";") +
           "\r\n"
           "    }\r\n"
           "}\r\n";
}

class ToolchainEndToEnd : public StartedMainWindow {
protected:
    void SetUp() override {
        StartedMainWindow::SetUp();
        if (!tovin::fileExists(kJdk + "bin/javac"))
            GTEST_SKIP() << "JDK 17 is not installed at " << kJdk;
    }

    /// Starts the IDE with the JDK configured in its settings file.
    void startConfigured(bool networked = false) {
        write("tovin.ini", kJdk + "\r\n" + (networked ? "networked" : "standalone") + "\r\n\r\n");
        start();
        ASSERT_EQ(form->settings.javaSystemDir, kJdk);
    }

    static bool hasDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY"); }

    std::vector<std::string> listItems() const {
        std::vector<std::string> items;
        for (int row = 0; row < form->errorListBox->count(); ++row)
            items.push_back(form->errorListBox->item(row)->text().toStdString());
        return items;
    }

    void compile() {
        dialogs.clearShown();
        form->CompileButton->click();
    }

    void run() {
        dialogs.clearShown();
        form->RunButton->click();
    }

    /// Runs the compiled hello program, answers its question with name and a key at "pause";
    /// the console's text at the pause.
    QString runAnsweringHello(const QString& name) {
        using tovin::ConsoleWindow;
        QString atPause;
        tovin::console_test::whenConsoleShows("Your name? ", [name](ConsoleWindow& console) {
            auto* input = console.findChild<QLineEdit*>("consoleInput");
            QTest::keyClicks(input, name);
            QTest::keyClick(input, Qt::Key_Return);
        });
        tovin::console_test::whenConsoleShows("Press any key to continue . . . ",
                                              [&](ConsoleWindow& console) {
                                                  atPause = console.text();
                                                  QTest::keyClick(&console, Qt::Key_Space);
                                              });
        run();
        return atPause;
    }

    /// Writes, opens and compiles a program of class name; false when it did not compile
    /// cleanly.
    bool compileProgram(const std::string& name, const std::string& source) {
        write(name + ".java", source);
        reopen(name + ".java");
        compile();
        return listItems().empty();
    }
};
