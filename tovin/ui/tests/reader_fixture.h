#pragma once
// The main window started with a stand-in JDK (its javac and java are scripts), the user's
// preferences in a folder of the test, and the announcer's words listened to: what the reader
// tests of the window share.
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <QTreeWidget>

#include "../../platform/tests/console_test_support.h"
#include "ChangeCaseDlgUnit.h"
#include "CrossRefForm.h"
#include "accessibility.h"
#include "code_editor.h"
#include "debug_controls.h"
#include "debug_pane.h"
#include "debug_session.h"
#include "folder_classes.h"
#include "linesContaining.h"
#include "main_window_fixture.h"
#include "memory_view.h"
#include "message_hints.h"
#include "output_check_window.h"
#include "reader_support.h"
#include "run_with_input_dialog.h"
#include "search_dialog.h"
#include "templates.h"
#include "user_preferences.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << texts.join(" | ").toStdString();
}

inline QAccessibleInterface* readerView(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

inline QString nameOf(QObject* object) {
    QAccessibleInterface* iface = readerView(object);
    return iface ? iface->text(QAccessible::Name) : QString("<no interface>");
}

inline QStringList childNames(QAccessibleInterface* iface) {
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i)
        names << iface->child(i)->text(QAccessible::Name);
    return names;
}

// Line 3 lacks its ';'.
inline const char* const kHello =
    "public class Hello {\r\n"
    "    public static void main(String[] args) {\r\n"
    "        System.out.println(\"Your total is 85\")\r\n"
    "    }\r\n"
    "}\r\n";

class ReadByScreenReader : public StartedMainWindow {
protected:
    void SetUp() override {
        StartedMainWindow::SetUp();
        ASSERT_TRUE(config.isValid());
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override {
        StartedMainWindow::TearDown();
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }

    /// A JDK whose javac says what javacSays on its error output and whose java prints
    /// "Your total is 85".
    void installStandInJdk(const std::string& javacSays) {
        const std::string jdk = startDir + "/jdk";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(jdk + "/bin")));
        script(jdk + "/bin/javac", "#!/bin/sh\nfor a; do f=\"$a\"; done\n" + javacSays);
        script(jdk + "/bin/java", "#!/bin/sh\necho 'Your total is 85'\n");
        write("tovin.ini", jdk + "/\r\nstandalone\r\n\r\n");
    }
    void script(const std::string& file, const std::string& text) {
        tovin::writeFileBytes(file, text);
        QFile::setPermissions(QString::fromStdString(file),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    /// Starts the window, opens Hello.java and compiles it with a javac that finds line 3's
    /// missing ';'.
    void compileWithAnError() {
        installStandInJdk(
            "echo \"$f:3: error: ';' expected\" >&2\necho '        System.out.println(1)' >&2\n"
            "echo '                                ^' >&2\necho '1 error' >&2\nexit 1\n");
        startListening();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        write("Hello.java", kHello);
        open("Hello.java");
        form->CompileButton->click();
        dialogs.clearShown();
    }
    /// The window active again (a console or a box may have taken it) with the focus in it.
    void activate() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void caretToLine(int line) {
        form->EditWin->setTextCursor(
            QTextCursor(form->EditWin->document()->findBlockByNumber(line - 1)));
    }
    /// Starts the window and listens to what its announcer says.
    void startListening() {
        start();
        listenTo(form->readerSupport->announcer());
    }
    void listenTo(tovin::Announcer& announcer) {
        QObject::connect(&announcer, &tovin::Announcer::said,
                         [this](const QString& text) { said << text; });
    }
    /// What the announcers listened to said, in order.
    QStringList announced() const { return said; }

    QTemporaryDir config;
    QByteArray previousConfig;
    QStringList said;
};
