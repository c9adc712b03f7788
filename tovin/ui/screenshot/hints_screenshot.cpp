// Takes the picture of the message list with hints: a program with three errors compiled with
// the JDK, the second hint clicked. Boxes are answered by script, so nothing waits for a key.
// Usage: tovin_hints_screenshot <jdk folder> <picture>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "jdk_start_folder.h"
#include "scripted_dialogs.h"
#include "text_files.h"
#include "tovincode.h"

namespace {

const char* const kProgram =
    "public class Marks {\n"
    "    public static void main(String[] args) {\n"
    "        int count = 3;\n"
    "        System.out.println(cuont);\n"
    "        if (count = 4) {\n"
    "            count++;\n"
    "        }\n"
    "        int total = \"7\";\n"
    "    }\n"
    "}\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tovin_hints_screenshot <jdk folder> <picture>\n");
        return 2;
    }
    QApplication app(argc, argv);
    QTemporaryDir startFolder;
    const std::string source = prepareJdkStartFolder(startFolder, argv[1], "Marks.java", kProgram);

    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.move(20, 20);
    form.resize(1000, 640);
    form.show();
    dialogs.files.push_back(source);
    form.OpenMenuItem->trigger();
    form.CompileButton->click();
    form.errorListBox->setCurrentRow(9);
    emit form.errorListBox->itemClicked(form.errorListBox->item(9));
    form.errorListBox->setFocus();

    bool saved = false;
    QTimer::singleShot(1500, [&] {
        const QRect frame = form.frameGeometry();
        saved = form.screen()
                    ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                    .save(QString::fromLocal8Bit(argv[2]));
        form.document().setModified(false);
        form.close();
    });
    QApplication::exec();
    return saved ? 0 : 1;
}
