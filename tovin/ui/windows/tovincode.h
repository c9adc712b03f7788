#pragma once
// The main window: editor, toolbar, message list and menus, and the handler of every menu
// item, button and editor event. The handlers hand their work on: the document's life to the
// document controller, the commands that run Java to JavaCommands, the text commands to
// TextCommands; the window keeps the toolbar's boxes and routes the keys.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RichEditUtils.h"
#include "code_editor.h"
#include "debug_controls.h"
#include "dialogs.h"
#include "document_controller.h"
#include "document_set.h"
#include "java_commands.h"
#include "test_room.h"
#include "toolchain_settings.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPrinter;
class QPushButton;
class QSplitter;
class QTabWidget;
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
class CheckWhileTyping;
namespace tovin {
class SourceChecker;
}  // namespace tovin

class DocumentTabs;
class TextCommands;
class DebugSession;
class MainWindowKeys;
class FolderClassesPane;
class ReaderSupport;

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
    /// The current tab's editor: a text edit with line numbers, colours and error marks. Each
    /// open file has an editor of its own; this names the one shown.
    CodeEditor* EditWin = nullptr;
    /// The open files, one tab each, above the message list.
    QTabWidget* editorTabs = nullptr;
    QSplitter* Splitter1 = nullptr;
    QListWidget* errorListBox = nullptr;

    QMenu* FileMenu = nullptr;
    QAction* NewSwingDraw = nullptr;
    QAction* NewSwingText = nullptr;
    QAction* NewGUIApplication1 = nullptr;
    QAction* NewApplet1 = nullptr;
    QAction* NewConsoleApplication1 = nullptr;
    QAction* NewClass = nullptr;
    /// Makes a class of the plain template in the current program's folder, in a new tab.
    QAction* NewClassInFolder = nullptr;
    QAction* OpenMenuItem = nullptr;
    QAction* N1 = nullptr;
    QAction* SaveMenuItem = nullptr;
    QAction* SaveAsMenuItem = nullptr;
    QAction* CloseTabItem = nullptr;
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
    /// Which class Run starts when the open class has no main method.
    QAction* MainClass = nullptr;
    QAction* LastRunOutput = nullptr;

    /// The debugger's button beside Run and its menu after Help, made by the debug room.
    DebugControls debugControls;
    /// Test beside Debug, the Tests pane beside the messages and New Test Class: the tests' room.
    TestRoom testRoom;

    QMenu* HelpMenu = nullptr;
    QAction* HelpTovinDisplay = nullptr;
    QAction* AboutDisplay = nullptr;

    /// View: the side list of the program's folder, shown or hidden.
    QMenu* ViewMenu = nullptr;
    /// The ".java" files of the current program's folder; a click opens one.
    FolderClassesPane* ClassesPane = nullptr;
    /// The announcer line, F6 round the regions, F8 to the error marks, View > High Contrast.
    ReaderSupport* readerSupport = nullptr;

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
    /// Checks the current tab's text while the student types, marks what it finds in the
    /// editor and counts it beside the caret box; View > "Check While Typing".
    CheckWhileTyping* TypingCheck = nullptr;

    // ---- The document, the settings and the commands that run Java ----

    /// The current tab's file, its text and its saving; every command reaches the document here.
    DocumentController& document() { return documents_->current(); }
    const DocumentController& document() const { return documents_->current(); }
    /// Every open file's document, one tab each.
    DocumentSet& documents() { return *documents_; }
    /// Compile, Run, Configure Java, the batch compile and Run With Input.
    JavaCommands& java() { return *java_; }
    /// The debugging session and its pane.
    DebugSession& debugger() { return *debug_; }
    /// The one place the checker of the check while typing is given (not owned; none checks
    /// nothing): the resident compiler of java() from the start, a scripted one in tests.
    void setSourceChecker(tovin::SourceChecker* checker);
    /// The start folder, the Java system, the lines of "tovin.ini" and the Xlint switch.
    ToolchainSettings settings;
    /// Ctrl was held at the editor's last key-down or key-up event.
    bool ctrlDown = false;

    // ---- Editor services ----
    void showCaretPosition();
    void showFontSize();
    void setBold(bool on);
    void readModifierKeys(Qt::KeyboardModifiers modifiers);
    /// Replaces the message list by items.
    void showListItems(const std::vector<std::string>& items);
    /// Loads the compiler's message file, relative to the current folder, into the list.
    void LoadCompileErrors(const std::string& fileName);
    /// Selects line n (from 1) of the editor and scrolls it into view.
    void positionToLine(int n);

    // ---- Handlers ----
    void FormCreate();
    void FormCloseQuery(bool& CanClose);
    void FormResize();

    void OpenMenuItemClick();
    /// Opens the file named on the command line; a failure shows in an error box.
    void openStartupFile(const std::string& path);
    /// At a start without a file named: opens again the tabs open when Tovin last closed (a file
    /// gone since is skipped without a word), the current one current, each caret on its line.
    void reopenKeptTabs();
    /// Notes the open tabs in the user's preferences, for the next start.
    void keepOpenTabs();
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
    void NewClassInFolderClick();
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
    void MainClassClick();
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
    /// Ctrl+W: closes the current tab, asking first when its file has changes.
    void closeCurrentTab();

    tovin::Dialogs& dialogs;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createRooms();
    void runGuarded(void (TMainForm::*handler)());
    /// Connects a tab's new editor to the window's handlers; only the current tab's raise them.
    void wireEditor(CodeEditor* editor);
    /// Another tab is current: EditWin names its editor, the toolbar shows its caret and size.
    void currentTabChanged();
    /// A new text is in the editor, the caret at its start: the toolbar shows it.
    void showNewText();

    /// The tabs, their dialogs and keys, the side list and the tabs kept between runs.
    std::unique_ptr<DocumentTabs> tabs_;
    /// The tabs' set, owned by tabs_.
    DocumentSet* documents_ = nullptr;
    /// Turns the editors' and the font-size box's key events, and the shown editor's caret moves
    /// and mark clicks, into the window's handlers.
    MainWindowKeys* keys_ = nullptr;
    std::unique_ptr<JavaCommands> java_;
    std::unique_ptr<TextCommands> text_;
    std::unique_ptr<DebugSession> debug_;
    /// Whether the B now down in the editor went down with Ctrl held.
    tovin::BoldChord boldChord_;
};

/// A handler of the main window, run when its menu item or button is chosen.
using MainFormHandler = void (TMainForm::*)();

/// Builds every menu of the menu table (menus_and_toolbar.cpp) into form's menu bar, keeps each
/// item where its row says, and hands each item with a handler to connect.
void buildMainMenus(TMainForm& form, const std::function<void(QAction*, MainFormHandler)>& connect);

/// Builds form's toolbar: the buttons of the button table, each handed with its handler to
/// connect, then the caret box and the font-size box.
void buildToolBar(TMainForm& form,
                  const std::function<void(QPushButton*, MainFormHandler)>& connect);
