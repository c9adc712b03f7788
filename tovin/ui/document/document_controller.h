#pragma once
// The document's life in the main window: which file is current (or Untitled, or none), how
// its bytes were decoded, what it was on disk when last read or written, the step loading of a
// large file, a file shown in pieces, and the questions before its changes are lost. Every
// command and the new-program wizards reach the document through this class.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "breakpoints.h"
#include "dialogs.h"
#include "disk_copy.h"
#include "text_files.h"

class CodeEditor;
class EditorLoader;
class QString;

class DocumentController : public QObject {
    Q_OBJECT
public:
    /// What the document asks of the window it lives in.
    struct Host {
        /// Shows the caption naming the current file.
        std::function<void(const QString& caption)> showCaption;
        /// Empties the message list: its messages belonged to the old text.
        std::function<void()> clearMessages;
        /// A new text is in the editor with the caret at its start: the toolbar shows it.
        std::function<void()> showNewText;
        /// Runs the Save dialog preset with a name (when not empty); the chosen path, or none.
        std::function<std::optional<std::string>(const std::string& presetName)> runSaveDialog;
    };

    DocumentController(CodeEditor& editor, tovin::Dialogs& dialogs, Host host,
                       QObject* parent = nullptr);
    ~DocumentController() override;

    // ---- The document's state ----

    /// Full path of the current file; empty while no program is open. Set by setCurrentFile
    /// (Open, Save As, the wizards, the batch compile).
    std::string javaFileName;
    /// The current program is a windowed application rather than a console one.
    bool isGUIApplic = false;
    /// The current program is an applet.
    bool isApplet = false;
    /// How the editor's file was decoded, so that saving gives back the same bytes.
    tovin::TextEncoding editorEncoding = tovin::TextEncoding::Utf8;

    tovin::Dialogs& dialogs() { return dialogs_; }
    CodeEditor& editor() { return editor_; }
    const CodeEditor& editor() const { return editor_; }

    // ---- The file ----
    void setCurrentFile(const std::string& path);
    /// No file and an empty, unmodified editor.
    void clearDocument();
    tovin::Answer confirmFile(const std::string& path, std::string_view message);
    /// Offers to save changes before they would be lost; false when the student cancels.
    bool okToDiscard();
    /// Writes the editor to the current file (Untitled asks for a name first; no name ends the
    /// command); nothing while no file is open.
    void saveCurrentFile();
    tovin::Answer saveAsDialog(const std::string& preset);
    tovin::Answer saveDocument();
    /// Opens path as Open does after its dialog: a missing file is reported, the file loaded
    /// and marked for compiling, its kind checked. False when it was not opened.
    bool openFile(const std::string& path);
    /// Makes the file at path the current one, loaded and marked for compiling, its kind
    /// checked; throws FileError when it cannot be read.
    void loadAsCurrent(const std::string& path);
    /// Shows a new program's text, decoded by encoding, unsaved and unmodified; the old
    /// messages go.
    void showNewProgram(const std::string& text, tovin::TextEncoding encoding);
    /// Sets isApplet and isGUIApplic from the text; writes an applet's page when it has none.
    void checkTypeOfFile();

    // ---- The editor's text ----
    /// The editor's text in UTF-8, lines separated by "\n", no break after the last.
    std::string editorText() const;
    /// Replaces the editor's text without raising selection events; leaves the modified flag
    /// clear and the caret at the start.
    void setEditorText(std::string utf8);
    /// Loads a file into the editor by the byte-exact encoding rule; throws FileError when
    /// it cannot be read, leaving the editor unchanged.
    void loadEditorFromFile(const std::string& path);
    /// Writes the editor to path with CR LF line ends in the file's own encoding. When another
    /// program changed the file since, asks first: keep mine writes, reload loads the file and
    /// ends the command, cancel ends it (CommandCancelled).
    void writeEditorToFile(const std::string& path);
    bool isModified() const;
    void setModified(bool modified);
    /// Whether the file the editor last loaded or wrote has been deleted on disk since: the
    /// editor then holds the text's only copy.
    bool fileIsGone() const;
    /// Whether closing the document asks first: it is modified, or its file is gone.
    bool needsSaveQuestion() const;
    /// Whether the editor's text differs from what the file held when last loaded or written
    /// (a file just opened counts as modified, for Run's rule, but has no unsaved edits).
    bool hasUnsavedEdits() const;

    /// Puts the rest of a large file that is still going in into the editor now: before a
    /// command that reads or changes the editor's document itself.
    void finishLoading();
    /// Whether key, pressed now, goes where the text of a large file is not in yet.
    bool keyNeedsTheRest(const class QKeyEvent& key) const;
    /// True, after saying why, when the editor shows a file in pieces, which no command changes.
    bool refusesChangeOfPieces();
    /// True, after saying why by the caret, while a debugged program runs: its stop line and
    /// breakpoints must keep matching the text the program was compiled from.
    bool refusesChangeWhileDebugging();
    /// The memory the document holds for its text beside the editor's own: the bytes of a file
    /// shown in pieces (no second copy of its text), and the rest of a large file going in.
    std::size_t keptTextBytes() const;

private:
    class Rules;

    /// Puts utf8 into the editor (setEditorText); fileBytes are the bytes of the file it was
    /// read from, kept only when the text is shown in pieces, empty for a text of no file.
    void showText(std::string utf8, std::string fileBytes);
    /// After a new text went into the editor: with trueText, the editor shows that text with its
    /// long lines in pieces and stays read-only, with its note; without, as it is. fileBytes,
    /// when not empty, are the bytes trueText was read from, and trueText is then left empty.
    void showInPieces(std::optional<std::string> trueText, std::string fileBytes,
                      std::vector<int> continuations);
    /// Files the editor's breakpoints to the file they belong to, before a new text drops them.
    void keepEditorBreakpoints();
    /// The editor's breakpoints now belong to path: carried over from the file they belonged
    /// to (Save As), or, after a new text, the ones path was left with.
    void giveBreakpointsTo(const std::string& path);

    CodeEditor& editor_;
    tovin::Dialogs& dialogs_;
    Host host_;
    /// The document rules' view of this document.
    std::unique_ptr<Rules> rules_;
    /// Puts large files into the editor a step at a time.
    EditorLoader* loader_ = nullptr;
    /// The file the editor last loaded or wrote, as it was on disk then.
    tovin::KnownDiskCopy knownDiskCopy_;
    /// A fingerprint of the text last loaded from or written to the file; none before either.
    std::optional<std::size_t> savedTextHash_;
    /// The true text of a text whose long lines the editor shows in pieces, which editorText()
    /// gives instead of the pieces; empty when the text came from a file, as it is then made
    /// from bytesShownInPieces_; nothing while the editor shows its text as it is.
    std::optional<std::string> textShownInPieces_;
    /// The bytes the file shown in pieces was read from, which Save writes back unchanged;
    /// empty when its text did not come from a file.
    std::string bytesShownInPieces_;
    /// The breakpoints of every file shown since Tovin started, by path; never saved.
    tovin::BreakpointBook breakpoints_;
    /// The file whose breakpoints the editor shows; none from a new text until its file is set.
    std::optional<std::string> breakpointsFile_;
};
