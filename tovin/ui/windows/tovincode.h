#pragma once
// The main window: editor, toolbar, message list and menus, the document state every
// command shares, and the handler of every menu item, button and editor event.

#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RichEditUtils.h"
#include "code_editor.h"
#include "dialogs.h"
#include "disk_copy.h"
#include "find_replace.h"
#include "text_files.h"
#include "toolchain.h"
#include "user_folder.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPrinter;
class QPushButton;
class QSplitter;
class QToolBar;

namespace tovin {
class SearchDialog;
}  // namespace tovin
class TAboutForm;
class TCReferenceForm;
class TChangeCaseDlg;
class THelpForm;
class TLinesContForm;
class TTemplateForm;
class ProgramChecker;
class MessageHints;

class EditorLoader;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    /// Builds the window and runs FormCreate; the process's current folder becomes startDir.
    /// Every box goes through dialogs, which must outlive the window.
    explicit TMainForm(tovin::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- Components, named as their object names ----
    QMenuBar* MainMenu1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QPushButton* CompileButton = nullptr;
    QPushButton* RunButton = nullptr;
    QLabel* lineLabel = nullptr;
    QLabel* lineCharLabel = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* FontSizeCombo = nullptr;
    /// The editor: a text edit with line numbers, colours and error marks.
    CodeEditor* EditWin = nullptr;
    QSplitter* Splitter1 = nullptr;
    QListWidget* errorListBox = nullptr;

    QMenu* FileMenu = nullptr;
    QAction* NewSwingDraw = nullptr;
    QAction* NewSwingText = nullptr;
    QAction* NewGUIApplication1 = nullptr;
    QAction* NewApplet1 = nullptr;
    QAction* NewConsoleApplication1 = nullptr;
    QAction* NewClass = nullptr;
    QAction* OpenMenuItem = nullptr;
    QAction* N1 = nullptr;
    QAction* SaveMenuItem = nullptr;
    QAction* SaveAsMenuItem = nullptr;
    QAction* N2 = nullptr;
    QAction* Print1 = nullptr;
    QAction* N4 = nullptr;
    QAction* ExitMenuItem = nullptr;

    QMenu* EditMenu = nullptr;
    QAction* CutMenuItem = nullptr;
    QAction* CopyMenuItem = nullptr;
    QAction* PasteMenuItem = nullptr;
    QAction* N3 = nullptr;
    QAction* FindMenuItem = nullptr;
    QAction* ReplaceMenuItem = nullptr;
    QAction* UndoMenuItem = nullptr;
    QAction* RedoMenuItem = nullptr;

    QMenu* ToolsMenu = nullptr;
    QAction* PrettyPrint1 = nullptr;
    QAction* LinesContaining1 = nullptr;
    QAction* CodeTemplates = nullptr;
    QAction* SpellCrossReference = nullptr;
    QAction* PrettyPrint = nullptr;
    QAction* ShowHtml1 = nullptr;
    QAction* ConfigureJava = nullptr;
    QAction* CurrentjavaSystem1 = nullptr;
    QAction* HideDeprecatnormal1 = nullptr;
    QAction* ShowDeprecations1 = nullptr;
    QAction* CompileAbatch1 = nullptr;
    QAction* N5 = nullptr;
    QAction* RunWithInput = nullptr;
    QAction* LastRunOutput = nullptr;

    QMenu* HelpMenu = nullptr;
    QAction* HelpTovinDisplay = nullptr;
    QAction* AboutDisplay = nullptr;

    /// File dialogs: each keeps its filter, initial folder and last name between uses.
    tovin::FileDialogState OpenDialog;
    tovin::FileDialogState SaveDialog;
    tovin::FileDialogState OpenDialogExe;
    tovin::FileDialogState OpenDialogBatch;
    /// Modeless search dialogs, created with the window and kept for its whole life.
    tovin::SearchDialog* FindDialog = nullptr;
    tovin::SearchDialog* ReplaceDialog = nullptr;
    /// The printer chosen last; the print dialog starts from it.
    std::unique_ptr<QPrinter> PrintDialog;

    // ---- Secondary windows, owned by this window: the one created last of each kind ----
    TLinesContForm* LinesContForm = nullptr;
    TCReferenceForm* CReferenceForm = nullptr;
    THelpForm* HelpForm = nullptr;
    TAboutForm* AboutForm = nullptr;
    /// Also the one created hidden at start-up.
    TTemplateForm* TemplateForm = nullptr;
    /// The Change Case dialog, created hidden at start-up and kept for the whole run; it
    /// remembers the last choice.
    TChangeCaseDlg* ChangeCaseDlg = nullptr;
    /// Checks the program against input and expected output (Run With Input); kept for the
    /// whole run, so it remembers what was asked per file.
    ProgramChecker* Checker = nullptr;
    /// The hints under messages and exceptions in errorListBox, and Tools > "Show Hints".
    MessageHints* Hints = nullptr;

    // ---- Document state shared by every command ----

    /// Full path of the current file; empty while no program is open. Set by setCurrentFile
    /// (Open, Save As, the wizards) and directly by the batch compile.
    std::string javaFileName;
    /// Folder of the configured Java system, ending with a separator; empty = unconfigured.
    std::string javaSystemDir;
    /// javaSystemDir was found on the machine at start, not configured; Configure Java clears it.
    bool javaSystemFound = false;
    /// The current program is a windowed application rather than a console one.
    bool isGUIApplic = false;
    /// The folder that was current at start; templates, help files, strell and the settings
    /// file live there. Fixed for the whole run.
    std::string startDir;
    /// The current program is an applet.
    bool isApplet = false;
    /// Work files go beside the source instead of into startDir (settings line 2).
    bool networked = false;
    /// Initial folder of the Open and Save dialogs (settings line 3).
    std::string userDir;
    /// Where "tovin.ini" is read and written and standalone work files go: startDir, or the
    /// user's own Tovin folder when startDir is not writable. Set once by FormCreate.
    tovin::WritePlaces filePlaces;
    /// Pass -Xlint to the compiler; lives for one run.
    bool xlintOn = false;
    /// Ctrl was held at the editor's last key-down or key-up event.
    bool ctrlDown = false;
    /// How the editor's file was decoded, so that saving gives back the same bytes.
    tovin::TextEncoding editorEncoding = tovin::TextEncoding::Utf8;
    /// The file the editor last loaded or wrote, as it was on disk then; set by
    /// loadEditorFromFile and writeEditorToFile.
    tovin::KnownDiskCopy knownDiskCopy;

    // ---- Document operations ----
    void setCurrentFile(const std::string& path);
    void clearDocument();
    tovin::Answer confirmFile(const std::string& path, std::string_view message);
    bool okToDiscard();
    void saveCurrentFile();
    tovin::Answer saveAsDialog(const std::string& preset);
    tovin::Answer saveDocument();

    // ---- Editor services ----
    void showCaretPosition();
    void showFontSize();
    void setBold(bool on);
    void readModifierKeys(Qt::KeyboardModifiers modifiers);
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

    // ---- Find and replace ----
    tovin::SearchOptions searchOptions(tovin::SearchDialog* dialog);
    void findAndSelect(tovin::SearchDialog* dialog);
    bool replaceNext(tovin::SearchDialog* dialog);

    // ---- Handlers ----
    void FormCreate();
    void FormCloseQuery(bool& CanClose);
    void FormResize();

    void OpenMenuItemClick();
    /// Opens path as Open does after its dialog: a missing file is reported, the file loaded,
    /// its kind checked.
    void openFile(const std::string& path);
    /// Opens the file named on the command line; a failure shows in an error box.
    void openStartupFile(const std::string& path);
    /// Notes the folder of a path chosen in the Open or Save dialog, where both dialogs start
    /// next (empty: just work the start folder out again).
    void rememberDialogFolder(const std::string& chosenPath);
    void SaveMenuItemClick();
    void SaveAsMenuItemClick();
    void Print1Click();
    void ExitMenuItemClick();

    void CutMenuItemClick();
    void CopyMenuItemClick();
    void PasteMenuItemClick();
    void FindMenuItemClick();
    void ReplaceMenuItemClick();
    void UndoMenuItemClick();
    void RedoMenuItemClick();
    void FindDialogFind(tovin::SearchDialog* dialog);
    void ReplaceDialogReplace(tovin::SearchDialog* dialog);

    void EditWinKeyDown(int& key, Qt::KeyboardModifiers shift);
    void EditWinKeyPress(QChar& key);
    void EditWinKeyUp(int& key, Qt::KeyboardModifiers shift);
    void EditWinSelectionChange();

    void FontSizeComboClick();
    void FontSizeComboExit();
    void FontSizeComboKeyPress(QChar& key);
    void FontSizeComboKeyUp(int& key, Qt::KeyboardModifiers shift);

    // Handlers of the toolchain, wizards and tools.
    void NewSwingDrawClick();
    void NewSwingTextClick();
    void NewGUIApplication1Click();
    void NewApplet1Click();
    void NewConsoleApplication1Click();
    void NewClassClick();
    void PrettyPrint1Click();
    void LinesContaining1Click();
    void CodeTemplatesClick();
    void SpellCrossReferenceClick();
    void ShowHtml1Click();
    void ConfigureJavaClick();
    void CurrentjavaSystem1Click();
    void HideDeprecatnormal1Click();
    void ShowDeprecations1Click();
    void CompileAbatch1Click();
    void RunWithInputClick();
    void LastRunOutputClick();
    void HelpTovinDisplayClick();
    void AboutDisplayClick();
    void CompileButtonClick();
    void RunButtonClick();
    void ErrorListBoxClick();
    void CheckTypeOfFile();
    /// Converts the editor's selection by a case chosen in the Change Case dialog; reached by
    /// no menu item or key.
    void ChangeCase1Click();

    // ---- Compile, run and the batch compile ----
    /// The window's state as the toolchain's builders read it.
    tovin::ToolchainState toolchainState() const;
    /// Replaces the message list by items.
    void showListItems(const std::vector<std::string>& items);
    void CompileApplic();
    /// Loads the compiler's message file, relative to the current folder, into the list.
    void LoadCompileErrors(const std::string& fileName);
    /// Selects line n (from 1) of the editor and scrolls it into view.
    void positionToLine(int n);
    void runApplic(bool windowed);
    void runApplet();
    /// Writes and runs doapplic.bat as planned, then loads and reports what the plan says.
    void runPlanned(const tovin::Checked<tovin::RunPlan>& plan);
    /// Loads a run's error file, relative to the working folder, when it exists.
    void ShowRunErrors(const std::string& fileName);
    void compileAll();
    void compileOneFromBatch(const std::string& path);

    tovin::Dialogs& dialogs;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Document;

    void createMenus();
    void createFileMenu();
    void createEditMenu();
    void createToolsMenu();
    void createHints();
    /// A click on a console line: a stack-trace line of the source selects its line here.
    void consoleLineClicked(const QString& line);
    void createHelpMenu();
    void createToolBar();
    void createEditor();
    void createSearchDialogs();
    void createChecker();
    void connectEvents();
    void onTriggered(QAction* item, void (TMainForm::*handler)());
    void runGuarded(void (TMainForm::*handler)());
    bool filterEditorKey(QEvent* event);
    bool filterFontSizeBox(QEvent* event);
    void editorCursorMoved();
    tovin::EditorBuffer editorBuffer() const;
    tovin::ReplacementObserver mirrorReplacements(const QString& replacement);
    /// Selects count characters from editor position start.
    void selectInEditor(int start, int count);
    /// Writes converted (the selection's text converted, line breaks in place) over the
    /// selection, character by character, keeping the line breaks and each character's format.
    void replaceSelectionChars(const std::string& converted);

    /// Puts the rest of a large file that is still going in into the editor now: before a
    /// command that reads or changes the editor's document itself.
    void finishLoading();
    /// Shows by the caret why the editor takes no typing now, if it is for a reason the
    /// student can do nothing about at once (a file going in, a file shown in pieces).
    void explainReadOnly();
    /// After a new text went into the editor: with trueText, the editor shows that text with its
    /// long lines in pieces (continuations as the editor takes them) and stays read-only, with
    /// its note; without, the editor shows the text as it is.
    void showInPieces(std::optional<std::string> trueText, std::vector<int> continuations);
    /// True, after saying why, when the editor shows a file in pieces, which no command changes.
    bool refusesChangeOfPieces();

    /// True while the editor holds, under the same file name, the text of the last compile
    /// that ran to its end.
    bool compiledSinceChange() const;
    /// The message that stops Run now, or empty.
    std::string currentRunRefusal() const;

    std::unique_ptr<Document> document_;
    /// Puts large files into the editor a step at a time; a child of this window.
    EditorLoader* loader_ = nullptr;
    /// The true text of a file whose long lines the editor shows in pieces, which editorText()
    /// gives instead of the pieces; nothing while the editor shows its text as it is. Set with
    /// each new text of the editor (showInPieces).
    std::optional<std::string> textShownInPieces_;
    /// The bytes the file shown in pieces was read from, which Save writes back unchanged;
    /// empty when its text did not come from a file.
    std::string bytesShownInPieces_;
    /// The file name and editor text of the last compile that ran to its end; set by
    /// CompileApplic, emptied when a compile starts. A save leaves it alone, so Run never
    /// starts a class older than the text in the editor.
    std::optional<std::pair<std::string, std::string>> compiledSource_;
    /// Folder of the file last chosen in the Open or Save dialog in this session; empty before.
    std::string lastDialogFolder_;
    /// Anchor and position last reported as a selection change, so that Qt's two signals
    /// for one move raise the event once.
    int reportedAnchor_ = 0;
    int reportedPosition_ = 0;
    /// Whether the B now down in the editor went down with Ctrl held.
    tovin::BoldChord boldChord_;
};
