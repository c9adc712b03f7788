// The main window keeps the student's text: Indent Code refuses what strell would cut short and
// freezes the editor while strell runs.
#include <QAction>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "main_window_fixture.h"

using namespace tovin;

namespace {

const std::string kUnindented = "class Hello {\r\nvoid f() {\r\nint x;\r\n}\r\n}\r\n";
const std::string kIndented = "class Hello {\r\n    void f() {\r\n        int x;\r\n    }\r\n}\r\n";

class DocumentSafety : public StartedMainWindow {
protected:
    /// Puts a strell into the start folder that waits delay seconds before the real one runs.
    void installSlowStrell(const char* delay) {
        const std::string script = std::string("#!/bin/sh\nsleep ") + delay + "\nexec \"" +
                                   TOVIN_STRELL_EXE + "\" \"$@\"\n";
        write("strell", script);
        QFile::setPermissions(QString::fromStdString(path("strell")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool exists(const std::string& name) const {
        return QFile::exists(QString::fromStdString(path(name)));
    }
};

TEST_F(DocumentSafety, indentCodeRefusesAFileWithTextAfterACtrlZAndTouchesNothing) {
    installSlowStrell("0");
    start();
    const std::string bytes = "class Hello {\r\n\x1a    int x;\r\n}\r\n";
    write("Hello.java", bytes);
    open("Hello.java");
    form->PrettyPrint1->trigger();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "Indent Code did not run: line 2 of Hello.java holds a Ctrl-Z character (byte "
                  "26). strell stops reading there, so the text after it would be lost.\r\n"
                  "Remove it and try again."});
    EXPECT_EQ(read("Hello.java"), bytes);
    EXPECT_FALSE(exists("safeOriginal.java"));
    EXPECT_FALSE(exists("Hello.bak"));
    EXPECT_TRUE(form->isModified());
}

TEST_F(DocumentSafety, theEditorTakesNoTypingWhileStrellRuns) {
    installSlowStrell("1");
    start();
    write("Hello.java", kUnindented);
    open("Hello.java");
    bool typingTaken = true;
    bool pasteOffered = true;
    QTimer::singleShot(300, form.get(), [&] {
        QTest::keyClicks(form->EditWin, "typed");
        typingTaken = form->editorText().find("typed") != std::string::npos;
        pasteOffered = form->PasteMenuItem->isEnabled();
    });
    form->PrettyPrint1->trigger();
    EXPECT_FALSE(typingTaken);
    EXPECT_FALSE(pasteOffered);
    EXPECT_EQ(read("Hello.java"), kIndented);
    EXPECT_FALSE(form->EditWin->isReadOnly());
    EXPECT_TRUE(form->PasteMenuItem->isEnabled());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Code indenting  completed."});
}

}  // namespace
