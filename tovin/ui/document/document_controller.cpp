#include "document_controller.h"

#include <QTextDocument>
#include <algorithm>

#include "code_editor.h"
#include "document_rules.h"
#include "editor_loader.h"
#include "editor_text.h"
#include "load_steps.h"
#include "long_lines.h"
#include "messages.h"
#include "paths.h"
#include "program_kind.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {

constexpr PathFlavour kFlavour = nativeFlavour();

/// Makes lines the breakpoints of path in book.
void replaceBreakpoints(BreakpointBook& book, const std::string& path,
                        const std::vector<int>& lines) {
    for (const int line : book.linesOf(path))
        book.toggle(path, line);
    for (const int line : lines)
        book.toggle(path, line);
}

}  // namespace

/// What the document rules need to know and do, answered from the controller.
class DocumentController::Rules : public DocumentHost {
public:
    explicit Rules(DocumentController& document) : document_(document) {}
    std::string javaFileName() const override { return document_.javaFileName; }
    // A file deleted on disk has its only copy in the editor: it is asked about as a changed
    // one is.
    bool isModified() const override { return document_.needsSaveQuestion(); }
    Answer askYesNoCancel(const std::string& text) override {
        return document_.dialogs_.confirmYesNoCancel(text);
    }
    std::optional<std::string> runSaveDialog(const std::string& presetName) override {
        return document_.host_.runSaveDialog(presetName);
    }
    bool fileExists(const std::string& path) const override { return tovin::fileExists(path); }
    void setCurrentFile(const std::string& path) override { document_.setCurrentFile(path); }
    void saveCurrentFile() override { document_.saveCurrentFile(); }

private:
    DocumentController& document_;
};

DocumentController::DocumentController(CodeEditor& editor, Dialogs& dialogs, Host host,
                                       QObject* parent)
    : QObject(parent),
      editor_(editor),
      dialogs_(dialogs),
      host_(std::move(host)),
      rules_(std::make_unique<Rules>(*this)),
      loader_(new EditorLoader(editor, this)) {}

DocumentController::~DocumentController() = default;

void DocumentController::setCurrentFile(const std::string& path) {
    giveBreakpointsTo(path);
    javaFileName = path;
    QString caption = qs(captionFor(path, kFlavour));
    // "[*]" in a window title is Qt's modified mark; doubled it shows literally.
    caption.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    host_.showCaption(caption);
}

void DocumentController::keepEditorBreakpoints() {
    // An untitled program's dots live only while it is open: the next one starts without.
    if (breakpointsFile_ && !breakpointsFile_->empty() && !isUntitledDocument(*breakpointsFile_))
        replaceBreakpoints(breakpoints_, *breakpointsFile_, editor_.breakpointLines());
    breakpointsFile_.reset();
}

void DocumentController::giveBreakpointsTo(const std::string& path) {
    if (breakpointsFile_) {
        // The same text under a new name keeps its dots.
        if (*breakpointsFile_ != path) {
            replaceBreakpoints(breakpoints_, *breakpointsFile_, editor_.breakpointLines());
            breakpoints_.renameFile(*breakpointsFile_, path);
        }
    } else {
        const std::set<int> lines = breakpoints_.linesOf(path);
        editor_.setBreakpointLines({lines.begin(), lines.end()});
    }
    breakpointsFile_ = path;
}

void DocumentController::clearDocument() {
    setEditorText({});
    setModified(false);
    editorEncoding = TextEncoding::Utf8;
    setCurrentFile({});
}

Answer DocumentController::confirmFile(const std::string& path, std::string_view message) {
    return tovin::confirmFile(*rules_, path, message, kFlavour);
}

bool DocumentController::okToDiscard() {
    return tovin::okToDiscard(*rules_, kFlavour);
}

void DocumentController::saveCurrentFile() {
    if (javaFileName.empty())
        return;
    // An unsaved new program gets its name first; without one the command that saves ends.
    if (isUntitledDocument(javaFileName)) {
        if (saveAsDialog({}) != Answer::Yes)
            throw CommandCancelled();
        return;
    }
    writeEditorToFile(javaFileName);
    setModified(false);
}

Answer DocumentController::saveAsDialog(const std::string& preset) {
    return tovin::saveAsDialog(*rules_, preset, kFlavour);
}

Answer DocumentController::saveDocument() {
    return tovin::saveDocument(*rules_, kFlavour);
}

bool DocumentController::openFile(const std::string& path) {
    // Looked at without opening it: opening a named pipe would wait for a writer.
    if (const std::string refused = openRefusalText(path, fileKindOf(path), kFlavour);
        !refused.empty()) {
        dialogs_.information(refused);
        return false;
    }
    loadAsCurrent(path);
    return true;
}

void DocumentController::loadAsCurrent(const std::string& path) {
    host_.clearMessages();
    loadEditorFromFile(path);
    setCurrentFile(path);
    editor_.setFocus();
    // Loaded is not compiled: Run waits for a compile.
    setModified(true);
    host_.showNewText();
    checkTypeOfFile();
}

void DocumentController::showNewProgram(const std::string& text, TextEncoding encoding) {
    host_.clearMessages();
    setEditorText(text);
    editorEncoding = encoding;
    setModified(false);
    host_.showNewText();
}

void DocumentController::checkTypeOfFile() {
    const TypeCheck check =
        tovin::CheckTypeOfFile(editorText(), javaFileName, isGUIApplic, kFlavour);
    isApplet = check.kind.isApplet;
    isGUIApplic = check.kind.isGUIApplic;
    if (check.pageToWrite) {
        dialogs_.message(std::string(msg::kAppletPageWillBeCreated));
        writeFileBytes(check.pageToWrite->path, check.pageToWrite->bytes);
    }
}

std::string DocumentController::editorText() const {
    // Pieces of long lines are for the screen only; the file's own text is kept beside them,
    // or, for a file, made again from its bytes, which are kept anyway.
    if (textShownInPieces_)
        return bytesShownInPieces_.empty() ? *textShownInPieces_
                                           : editorTextFromFile(bytesShownInPieces_).utf8;
    // While a large file goes in, the read-only editor will hold exactly the text loading.
    std::string text = editorRawText(editor_).toStdString();
    if (loader_->loading())
        text += loader_->restOfText();
    return text;
}

void DocumentController::setEditorText(std::string utf8) {
    showText(std::move(utf8), {});
}

void DocumentController::showText(std::string utf8, std::string fileBytes) {
    loader_->cancel();
    keepEditorBreakpoints();
    std::optional<LinePieces> pieces = cutLongLines(utf8);
    std::string& shown = pieces ? pieces->shown : utf8;
    const std::size_t lines = 1 + std::count(utf8.begin(), utf8.end(), '\n');
    // Of a file in pieces only its bytes are kept, and the text is made from them when asked
    // for: one copy of a file of hundreds of megabytes is all the editor's own copy can bear.
    // They go as soon as they are not wanted, before the loader takes its steps.
    // (Assigning an empty string keeps the room; a swap hands it to one that lets go of it.)
    if (!pieces)
        std::string().swap(fileBytes);
    else if (!fileBytes.empty())
        std::string().swap(utf8);
    // A large text shows its top at once; the rest follows a step at a time.
    const std::size_t shownNow =
        loadsInSteps(shown) ? endOfLoadStep(shown, 0, kFirstLoadStepLines, kFirstLoadStepBytes)
                            : shown.size();
    {
        // Loading is no move of the user's: it raises no selection event.
        const QSignalBlocker blocker(editor_);
        // The new text would otherwise take the size and bold set at the old caret.
        editor_.setCurrentCharFormat(QTextCharFormat());
        editor_.prepareGutterForLines(lines);
        editor_.setPlainText(qs(std::string_view(shown).substr(0, shownNow)));
    }
    // The loader takes the text shown over, and the pieces' true text is kept: a large file is
    // not copied again.
    loader_->loadRest(std::move(shown), shownNow);
    if (pieces)
        showInPieces(std::move(utf8), std::move(fileBytes), std::move(pieces->continuations));
    else
        showInPieces(std::nullopt, {}, {});
    editor_.clearErrorMarks();
    editor_.document()->setModified(false);
    // No selection event came, so the toolbar is brought up to the new text here.
    host_.showNewText();
}

void DocumentController::showInPieces(std::optional<std::string> trueText, std::string fileBytes,
                                      std::vector<int> continuations) {
    const bool inPieces = trueText.has_value();
    textShownInPieces_ = std::move(trueText);
    bytesShownInPieces_ = std::move(fileBytes);
    editor_.setLinePieces(std::move(continuations));
    editor_.setReadOnlyFor(CodeEditor::ReadOnlyReason::LongLines, inPieces);
    editor_.setNote(inPieces ? qs(msg::kShownInPieces) : QString());
}

bool DocumentController::refusesChangeOfPieces() {
    if (!textShownInPieces_)
        return false;
    dialogs_.message(std::string(msg::kShownInPieces));
    return true;
}

bool DocumentController::refusesChangeWhileDebugging() {
    if (!editor_.isReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging))
        return false;
    editor_.showNoteByCaret(qs(msg::kPausedForDebugging));
    return true;
}

std::size_t DocumentController::keptTextBytes() const {
    return (textShownInPieces_ ? textShownInPieces_->capacity() : 0) +
           bytesShownInPieces_.capacity() + loader_->heldBytes();
}

void DocumentController::finishLoading() {
    loader_->finish();
}

bool DocumentController::keyNeedsTheRest(const QKeyEvent& key) const {
    return loader_->keyNeedsTheRest(key);
}

void DocumentController::loadEditorFromFile(const std::string& path) {
    // Never waits on a named pipe, even one put at path since it was looked at.
    std::string bytes = readPlainFileBytes(path, "file");
    EditorText loaded = editorTextFromFile(bytes);
    // Nothing can change a file shown in pieces: Save writes back exactly what was read.
    showText(std::move(loaded.utf8), std::move(bytes));
    editorEncoding = loaded.encoding;
    knownDiskCopy_.remember(path);
    savedTextHash_ = std::hash<std::string>{}(editorText());
}

void DocumentController::writeEditorToFile(const std::string& path) {
    if (knownDiskCopy_.changeOf(path) == DiskChange::Changed) {
        switch (dialogs_.confirmYesNoCancel(
            fileQuestionText(path, msg::kChangedOnDiskQuestion, kFlavour))) {
            case Answer::Yes:
                break;
            case Answer::No:
                if (refusesChangeWhileDebugging())
                    throw CommandCancelled();
                // The editor now holds exactly the file, so there is nothing to save; Run
                // still waits for a compile, as the text differs from the one compiled.
                loadEditorFromFile(path);
                giveBreakpointsTo(path);
                setModified(false);
                throw CommandCancelled();
            case Answer::Cancel:
            case Answer::Other:
                throw CommandCancelled();
        }
    }
    if (textShownInPieces_ && !bytesShownInPieces_.empty())
        writeFileBytes(path, bytesShownInPieces_);
    else
        writeFileBytes(path, fileBytesFromEditor(editorText(), editorEncoding));
    knownDiskCopy_.remember(path);
    savedTextHash_ = std::hash<std::string>{}(editorText());
}

bool DocumentController::hasUnsavedEdits() const {
    if (!isModified())
        return false;
    return !savedTextHash_ || *savedTextHash_ != std::hash<std::string>{}(editorText());
}

bool DocumentController::fileIsGone() const {
    return !javaFileName.empty() && knownDiskCopy_.changeOf(javaFileName) == DiskChange::Gone;
}

bool DocumentController::needsSaveQuestion() const {
    return isModified() || fileIsGone();
}

bool DocumentController::isModified() const {
    return editor_.document()->isModified();
}

void DocumentController::setModified(bool modified) {
    editor_.document()->setModified(modified);
}
