// JavaCommands' message list: what compiles and runs put into it, the marks its messages give
// the open files, and where a message or a console line leads in the source.

#include <QListWidget>
#include <QWidget>

#include "accessibility.h"
#include "code_editor.h"
#include "compile_messages.h"
#include "document_controller.h"
#include "editor_text.h"
#include "error_marks.h"
#include "java_commands.h"
#include "message_hints.h"
#include "paths.h"
#include "run_and_wait.h"
#include "spoken_texts.h"
#include "text_files.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {

// Fills the message list and turns its lines back into places in source files. The shared state is
// messagesFolder_: showListItems sets it with the list, and markMessagesIn and placeOfMessage
// later look for files there. Loading a compile's messages goes from list to folder to marks to
// hints. A click in the list goes through placeOfMessage to showPlace, where a console click also
// ends.
constexpr PathFlavour kFlavour = nativeFlavour();

}  // namespace

// The folder is taken from the current tab, so a caller loading messages for another document must
// set messagesFolder_ again afterwards. Clearing deletes the old items, so no pointer to one may
// be used after this call.
void JavaCommands::showListItems(const std::vector<std::string>& items) {
    messagesFolder_ = folderPart(host_.document().javaFileName, kFlavour);
    host_.messages.clear();
    for (const auto& item : items)
        host_.messages.addItem(qs(item));
}

// Reads the result back from the list, so the list must already hold this compile's messages.
void JavaCommands::announceCompileResult() {
    std::vector<std::string> shown;
    for (int row = 0; row < host_.messages.count(); ++row)
        shown.push_back(host_.messages.item(row)->text().toStdString());
    tovin::announceIn(host_.window, qs(tovin::spokenCompileResult(shown)));
}

void JavaCommands::loadCompileErrors(const std::string& fileName) {
    loadCompileErrorsOf(fileName, host_.document());
}

void JavaCommands::loadCompileErrorsOf(const std::string& fileName, DocumentController& document) {
    const std::string& source = document.javaFileName;
    document.finishLoading();
    // Read before the list is cleared: a missing file leaves the old messages.
    const std::vector<std::string> items = tovin::LoadCompileErrors(fileName, source, kFlavour);
    showListItems(items);
    // showListItems has just stored the current tab's folder, but document may be another tab.
    // This must come before the loop below, because markMessagesIn skips files outside
    // messagesFolder_.
    messagesFolder_ = folderPart(source, kFlavour);
    document.editor().setErrorMarks(errorMarksFrom(items, source, kFlavour));
    // The other open files of the program show the marks of their own messages.
    for (DocumentController* open : host_.documents())
        if (open != &document)
            markMessagesIn(*open);
    host_.hints.addCompileHints(source);
}

// A document without a name or from another folder keeps the marks it has. Otherwise setErrorMarks
// is called even when no message matched.
void JavaCommands::markMessagesIn(DocumentController& document) {
    if (document.javaFileName.empty() || messagesFolder_.empty() ||
        folderPart(document.javaFileName, kFlavour) != messagesFolder_)
        return;
    // Only the messages that lead to this very file: a file of the same name elsewhere is
    // another file.
    const auto exists = [](const std::string& path) { return tovin::fileExists(path); };
    std::vector<std::string> items;
    for (int row = 0; row < host_.messages.count(); ++row) {
        const std::string text = host_.messages.item(row)->text().toStdString();
        const auto place = compilerMessagePlace(text, messagesFolder_, kFlavour, exists);
        if (place && place->path == document.javaFileName)
            items.push_back(text);
    }
    document.editor().setErrorMarks(errorMarksFrom(items, document.javaFileName, kFlavour));
}

// The order decides: a hint about another file, then a line of the current file, then a compiler
// message, then a stack-trace line.
std::optional<SourcePlace> JavaCommands::placeOfMessage(const QListWidgetItem& item) const {
    const std::string& current = host_.document().javaFileName;
    const std::string folder =
        messagesFolder_.empty() ? folderPart(current, kFlavour) : messagesFolder_;
    const auto exists = [](const std::string& path) { return tovin::fileExists(path); };
    const QVariant hintFile = item.data(MessageHints::kHintFileRole);
    if (hintFile.isValid() &&
        hintFile.toString().toStdString() != fileNamePart(current, kFlavour)) {
        // A hint about a frame of another file of the program.
        const int line = item.data(MessageHints::kHintLineRole).toInt();
        const std::string path = pathInFolder(folder, hintFile.toString().toStdString(), kFlavour);
        // A hint without a stored line gives 0 from toInt and so leads nowhere.
        if (line <= 0 || folder.empty() || !exists(path))
            return std::nullopt;
        return SourcePlace{path, line};
    }
    if (const int line = lineOfMessage(item); line > 0)
        return SourcePlace{current, line};
    // A hint that found no line above stops here, so its wording is not parsed as a compiler
    // message.
    if (host_.hints.isHint(item))
        return std::nullopt;
    const std::string text = item.text().toStdString();
    if (auto place = compilerMessagePlace(text, folder, kFlavour, exists))
        return place;
    return traceLinePlace(text, folder, kFlavour, exists);
}

bool JavaCommands::showPlace(const SourcePlace& place) {
    if (place.path != host_.document().javaFileName && !host_.showFile(place.path))
        return false;
    // A file that showFile has just opened was not among the open documents when the messages were
    // loaded, so it gets its marks now.
    markMessagesIn(host_.document());
    host_.document().finishLoading();
    selectFileLine(host_.editor(), place.line);
    return true;
}

// A negative result from ErrorLineIn passes the question to the hints; 0 is returned as it is, and
// placeOfMessage accepts only lines above 0.
int JavaCommands::lineOfMessage(const QListWidgetItem& item) const {
    const std::string& source = host_.document().javaFileName;
    const int line = ErrorLineIn(item.text().toStdString(), source, kFlavour);
    return line < 0 ? host_.hints.lineOf(item, source) : line;
}

void JavaCommands::showRunErrors(const std::string& fileName) {
    const ToolchainSettings& settings = host_.settings;
    // fileName is relative, so the working folder must be current before the load.
    makeFolderCurrent(TovinWorkingDir(settings.networked, host_.document().javaFileName,
                                      settings.filePlaces.workFiles, kFlavour));
    // Without a result the list, its folder and its hints stay as they were.
    if (const auto items = loadRunErrors(fileName, kFlavour)) {
        showListItems(*items);
        host_.hints.addRunHints();
    }
}

// Other files are sought in programFolder, not messagesFolder_, since the list may have been
// refilled from another folder.
void JavaCommands::consoleLineClicked(const QString& line, const std::string& programFolder) {
    std::optional<SourcePlace> place;
    if (const int n = host_.hints.traceLineOf(line, host_.document().javaFileName); n > 0)
        place = SourcePlace{host_.document().javaFileName, n};
    else
        place = traceLinePlace(line.toStdString(), programFolder, kFlavour,
                               [](const std::string& path) { return tovin::fileExists(path); });
    if (!place || !showPlace(*place))
        return;
    host_.window.raise();
    host_.window.activateWindow();
}

bool JavaCommands::goToSelectedMessage() {
    host_.document().finishLoading();
    // This is the editor of the tab shown now. showPlace may switch tabs, so the focus call at the
    // end asks the host again.
    CodeEditor& editor = host_.editor();
    QTextCursor caret = editor.textCursor();
    // Moves the anchor too: a selection from 10 to 25 becomes a bare caret at 10, even when no
    // message is followed.
    caret.setPosition(caret.selectionStart());
    editor.setTextCursor(caret);
    const QListWidgetItem* item = host_.messages.currentItem();
    // A list can have a current item that is not selected, so both are checked.
    if (item == nullptr || !item->isSelected())
        return false;
    // A message about another file of the program leads to that file's tab.
    const auto place = placeOfMessage(*item);
    if (!place || !showPlace(*place))
        return false;
    // The student goes on typing at the line; the list keeps its selected message.
    host_.editor().setFocus();
    return true;
}
