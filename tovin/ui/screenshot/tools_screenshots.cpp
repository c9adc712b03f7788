// Takes pictures of the help window, the cross-reference window and the class-name box of a
// new-program wizard, for the README.
// Usage: tovin_tools_screenshots <resources folder> <pictures folder>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>

#include "CrossRefForm.h"
#include "dark_desktop.h"
#include "helpFormrtf.h"
#include "qt_dialogs.h"
#include "text_files.h"
#include "tovincode.h"

namespace {

const char* const kSample =
    "/** Counts the words of a sentence. */\r\n"
    "public class WordCount {\r\n"
    "    public static void main(String[] args) {\r\n"
    "        String sentence = \"the cat sat on the mat\";\r\n"
    "        int count = 0;\r\n"
    "        for (String word : sentence.split(\" \")) {\r\n"
    "            count++;\r\n"
    "        }\r\n"
    "        System.out.println(count + \" words\");\r\n"
    "    }\r\n"
    "}\r\n";

/// Real boxes, except that the wizard's first question is answered Yes and Open opens the
/// sample program.
class ShotDialogs : public tovin::QtDialogs {
public:
    std::string sample;
    tovin::Answer confirmYesNo(const std::string&) override { return tovin::Answer::Yes; }

protected:
    std::optional<std::string> chooseOpenFile(const tovin::FileDialogState&) override {
        return sample;
    }
};

bool grab(QWidget& window, const QString& picture) {
    const QRect frame = window.frameGeometry();
    return window.screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(picture);
}

/// Runs step once the event loop has shown what the previous step opened.
void later(int milliseconds, std::function<void()> step) {
    QTimer::singleShot(milliseconds, std::move(step));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tovin_tools_screenshots <resources> <pictures>\n");
        return 2;
    }
    QApplication app(argc, argv);
    // TOVIN_SCREENSHOT_DARK=1: the same windows on a desktop in dark mode.
    std::optional<DarkDesktop> dark;
    if (qgetenv("TOVIN_SCREENSHOT_DARK") == "1")
        dark.emplace();
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const QDir pictures(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir startFolder;
    for (const char* name : {"helpfile.rtf", "ConsoleTemplate.jjj"})
        QFile::copy(resources + "/" + name, startFolder.filePath(name));
    QDir::setCurrent(startFolder.path());
    ShotDialogs dialogs;
    dialogs.sample = startFolder.filePath("WordCount.java").toStdString();
    tovin::writeFileBytes(dialogs.sample, kSample);

    TMainForm form(dialogs);
    dialogs.setParentWindow(&form);
    form.move(40, 40);
    form.show();
    form.OpenMenuItem->trigger();
    int failures = 0;

    later(500, [&] {
        form.HelpTovinDisplay->trigger();
        form.HelpForm->move(80, 60);
    });
    later(1200, [&] {
        failures += !grab(*form.HelpForm, pictures.filePath("tovin-help.png"));
        form.HelpForm->close();
        form.SpellCrossReference->trigger();
        form.CReferenceForm->move(80, 60);
    });
    later(2000, [&] {
        failures += !grab(*form.CReferenceForm, pictures.filePath("tovin-cross-reference.png"));
        form.CReferenceForm->close();
        form.document().setModified(false);
        // The class-name box is modal: it is pictured and cancelled from the event loop.
        later(700, [&] {
            failures += !grab(form, pictures.filePath("tovin-class-name.png"));
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        form.NewConsoleApplication1->trigger();
        form.document().setModified(false);
        form.close();
    });
    QApplication::exec();
    return failures == 0 ? 0 : 1;
}
