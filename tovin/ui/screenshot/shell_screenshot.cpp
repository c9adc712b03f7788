// Takes the picture of the Java shell: a folder's Dog compiled, two dogs made in the shell, a
// list of them, and the shell's memory drawn beside the transcript.
// Usage: tovin_shell_screenshot <jdk folder> <picture>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "jdk_start_folder.h"
#include "memory_view.h"
#include "scripted_dialogs.h"
#include "shell_pane.h"
#include "shell_room.h"
#include "shell_session.h"
#include "text_files.h"
#include "tovincode.h"

namespace {

// The friend field lets one dog refer to the other, so that rex.befriend(fido) gives the memory
// drawing a reference between two objects.
const char* const kDog =
    "public class Dog {\n"
    "    private final String name;\n"
    "    private Dog friend;\n"
    "\n"
    "    public Dog(String name) {\n"
    "        this.name = name;\n"
    "    }\n"
    "\n"
    "    public void befriend(Dog other) {\n"
    "        friend = other;\n"
    "    }\n"
    "\n"
    "    public String bark() {\n"
    "        return name + \" says woof\";\n"
    "    }\n"
    "}\n";

// Types the snippet as key presses and runs the event loop until the session has answered or 30
// seconds are over. The answer's text is not looked at: true only means that one came.
bool evaluate(JavaShellRoom& room, const QString& snippet) {
    int done = 0;
    const auto connection = QObject::connect(&room.session(), &ShellSession::evaluated,
                                             [&done](const QString&) { ++done; });
    QPlainTextEdit& input = *room.pane().input();
    QTest::keyClicks(&input, snippet);
    QTest::keyClick(&input, Qt::Key_Return);
    const bool answered = QTest::qWaitFor([&] { return done > 0; }, 30000);
    // The connection holds a reference to the local done, so it has to go before this function
    // returns.
    QObject::disconnect(connection);
    return answered;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tovin_shell_screenshot <jdk folder> <picture>\n");
        return 2;
    }
    QApplication app(argc, argv);
    // Declared before the form, so the folder outlives the window that has its file open.
    QTemporaryDir startFolder;
    const std::string source = prepareJdkStartFolder(startFolder, argv[1], "Dog.java", kDog);

    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.move(20, 20);
    form.resize(1100, 760);
    form.show();
    dialogs.files.push_back(source);
    form.OpenMenuItem->trigger();
    form.CompileButton->click();
    form.Splitter1->setSizes({250, 510});
    JavaShellRoom& room = *form.findChild<JavaShellRoom*>("JavaShellRoom");
    room.showItem().trigger();
    bool ok = true;
    // evaluate stands left of the &&, so the later snippets are typed even after one got no
    // answer.
    for (const char* snippet :
         {"Dog rex = new Dog(\"Rex\");", "Dog fido = new Dog(\"Fido\");", "rex.befriend(fido);",
          "rex.bark()", "List<Dog> dogs = List.of(rex, fido);", "7 / 2", "\"abc\".substring(1)"})
        ok = evaluate(room, snippet) && ok;
    room.pane().memoryButton()->click();
    MemoryView& memory = *room.pane().memoryView();
    // The drawing arrives some time after the click. Rex, Fido and the list make the three objects
    // waited for.
    ok = QTest::qWaitFor([&] { return memory.layout().objects.size() >= 3; }, 30000) && ok;
    // Left without Enter, so the picture shows a snippet being typed.
    QTest::keyClicks(room.pane().input(), "rex.ba");
    QTest::qWait(1000);
    const QRect frame = form.frameGeometry();
    const bool saved = form.screen()
                           ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                           .save(QString::fromLocal8Bit(argv[2]));
    form.document().setModified(false);
    // The picture is saved even when an answer was late; the exit code then still says 1.
    return saved && ok ? 0 : 1;
}
