/*
 * Builds Tovin's main window and turns its menu, button, key and window events into calls on the
 * objects that do the work. The constructor makes the menus, toolbar and editor area, createRooms
 * then makes the helpers for tabs, Java commands, text commands, debugging and reader support, and
 * FormCreate fills the settings and puts the caret in the editor. Menu and button handlers come in
 * through runGuarded. EditWin is set anew when the current tab changes, and helpers given a
 * function for the document or editor get the one that is current when they call it.
 */
#include "tovincode.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

#include "Aboutrtf.h"
#include "code_templates.h"
#include "debug_session.h"
#include "debug_session_rules.h"
#include "document_printing.h"
#include "document_tabs.h"
#include "editor_area.h"
#include "editor_text.h"
#include "file_dialogs.h"
#include "font_size_box.h"
#include "helpFormrtf.h"
#include "key_routing.h"
#include "message_hints.h"
#include "messages.h"
#include "new_program_window.h"
#include "program_menu.h"
#include "reader_support.h"
#include "search_dialog.h"
#include "shell_room.h"
#include "templates.h"
#include "text_commands.h"
#include "tool_windows.h"
#include "typing_check_wiring.h"
#include "utf8_qstring.h"
#include "window_place.h"

using namespace tovin;

static constexpr PathFlavour kFlavour = nativeFlavour();

// The order of the steps matters: createRooms uses the menus, the toolbar's buttons, the tabs, the
// message list and the replace dialog, so these come first. FormCreate runs last because it needs
// the first tab, keys_, java_ and readerSupport.
TMainForm::TMainForm(Dialogs& dialogs, QWidget* parent) : QMainWindow(parent), dialogs(dialogs) {
    setObjectName("TMainForm");
    QFont windowFont("MS Sans Serif", 8);
    // A desktop with large text makes the window's text large too.
    windowFont.setPointSizeF(8 * desktopTextFactor());
    setFont(windowFont);
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    buildMainMenus(*this, [this](QAction* item, MainFormHandler handler) {
        connect(item, &QAction::triggered, this, [this, handler] { runGuarded(handler); });
    });
    buildToolBar(*this, [this](QPushButton* button, MainFormHandler handler) {
        connect(button, &QPushButton::clicked, this, [this, handler] { runGuarded(handler); });
    });
    const EditorArea area = buildEditorArea(*this);
    editorTabs = area.editorTabs;
    errorListBox = area.messages;
    Splitter1 = area.splitter;
    // The two callbacks end in text_, which createRooms makes later; they use it when a search is
    // asked for, not here. The dialogs themselves must exist before createRooms, which hands
    // ReplaceDialog to TextCommands.
    const SearchDialogs search = createSearchDialogs(
        *this, dialogs, [this](SearchDialog* dialog) { FindDialogFind(dialog); },
        [this](SearchDialog* dialog) { ReplaceDialogReplace(dialog); });
    FindDialog = search.find;
    ReplaceDialog = search.replace;
    createRooms();
    OpenDialog.filter = msg::kOpenFilter;
    SaveDialog.filter = msg::kSaveFilter;
    OpenDialogExe.filter = "exe files (.exe)|*.exe";
    OpenDialogBatch.filter = "(txt)|*.txt";
    PrintDialog = std::make_unique<QPrinter>(QPrinter::HighResolution);
    resize(916, 638);
    // Centres the window on the part of the screen that panels leave free. With 1920 x 1040 free
    // from (0, 0), the centres are (959, 519) and (457, 318), so the window goes to (502, 201).
    // With no primary screen the window keeps its default place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    onMessageChosen(*errorListBox, *this, [this] { runGuarded(&TMainForm::ErrorListBoxClick); });
    // activated comes when the user picks an entry, even the one already shown, and not when code
    // changes the box, so showFontSize cannot set off this handler.
    connect(FontSizeCombo, &QComboBox::activated, this,
            [this] { runGuarded(&TMainForm::FontSizeComboClick); });
    runGuarded(&TMainForm::FormCreate);
}

// This body runs before the unique_ptr members are destroyed and before the base class deletes the
// child widgets, so documents and editors still exist at this point.
TMainForm::~TMainForm() {
    // The check follows the tabs' editors, which go with the documents below: it goes first.
    delete TypingCheck;
}

// Makes the helpers in the order in which they need one another: keys_ before the first editor,
// Hints before java_, and java_ before debug_ and the typing check. Moving a step up can hand a
// null pointer to a helper's host.
void TMainForm::createRooms() {
    keys_ = watchWindowKeys(*this);
    // Looks the document up at every call, so a helper that keeps this function follows the
    // student from tab to tab instead of holding on to the first document.
    const auto currentDocument = [this]() -> DocumentController& { return document(); };
    tabs_ = std::make_unique<DocumentTabs>(
        *this, *editorTabs, dialogs, OpenDialog, SaveDialog, settings,
        tabsHostOf(*this, *editorTabs, *errorListBox, currentDocument, [this] { showNewText(); }));
    documents_ = &tabs_->set();
    // Both signals are connected before openBlankTab, so that the first tab is treated like later
    // ones: wireEditor prepares its editor and currentTabChanged points EditWin at it. The
    // currentEditor function below dereferences EditWin.
    connect(documents_, &DocumentSet::editorAdded, this, &TMainForm::wireEditor);
    connect(documents_, &DocumentSet::currentChanged, this, &TMainForm::currentTabChanged);
    documents_->openBlankTab();
    const auto currentEditor = [this]() -> CodeEditor& { return *EditWin; };
    Hints = new MessageHints(*errorListBox, kFlavour, this);
    ToolsMenu->addAction(Hints->showHintsAction());
    java_ = std::make_unique<JavaCommands>(
        dialogs, JavaCommands::Host{
                     currentDocument, currentEditor, *errorListBox, *Hints, settings, OpenDialogExe,
                     OpenDialogBatch, *this, [this] { return documents_->documents(); },
                     [this](const std::string& path) { return documents_->open(path); }});
    Checker = java_->checker();
    text_ = std::make_unique<TextCommands>(TextCommands::Host{
        currentDocument,
        settings,
        *errorListBox,
        {CutMenuItem, PasteMenuItem, ReplaceMenuItem, UndoMenuItem, RedoMenuItem},
        {ReplaceDialog}});
    // The session takes *java_ and *Hints by dereferencing them here, so both must have been made.
    // It gets currentDocument and currentEditor as functions, as the current tab may change after
    // this.
    debug_ = std::make_unique<DebugSession>(
        DebugSession::Host{currentDocument, *errorListBox, *Hints, *java_, dialogs, *this,
                           currentEditor, [this] { return documents_->documents(); },
                           [this](const std::string& path) { return documents_->open(path); }},
        this);
    // The Debug button goes beside Run, before the caret box.
    debugControls = addDebugControls(*MainMenu1, *ToolBar1, ToolBar1->actions().value(2), *debug_,
                                     currentEditor, dialogs);
    // Comes after addDebugControls, which supplies the DebugItem that this menu takes.
    addProgramMenu(*MainMenu1, *CompileButton, *RunButton, *debugControls.DebugItem);
    // The blank tab was opened while debug_ was still null, so wireEditor passed over the debugger
    // for it. This loop catches up; editors added later are watched from wireEditor.
    for (DocumentController* open : documents_->documents())
        debug_->watchEditor(open->editor());
    tabs_->addTabKeys();
    // The View menu has to exist before the classes pane, the Java shell, the typing check and
    // ReaderSupport, which are handed it or add their items to it.
    ViewMenu = MainMenu1->addMenu("&View");
    ViewMenu->setObjectName("ViewMenu");
    ClassesPane = tabs_->addClassesPane(*ViewMenu);
    addJavaShell(*this, *ViewMenu, *java_, [this] { return document().javaFileName; });
    // The check's status goes beside the caret box, before the font size.
    TypingCheck = addTypingCheck(
        *documents_, *java_, [this] { return debug_->isActive(); },
        [this] { return settings.xlintOn; }, {*ToolBar1, Label1, *ViewMenu}, this);
    testRoom = addTestRoom(*this);
    // Made last, as ReaderSupport expects the form's menus and panes to be built.
    readerSupport = new ReaderSupport(*this);
}

void TMainForm::setSourceChecker(SourceChecker* checker) {
    TypingCheck->setChecker(checker);
}

void TMainForm::wireEditor(CodeEditor* editor) {
    keys_->watchEditor(*editor);
    // Every tab's editor takes the one editor's place right after Run; the hidden ones are
    // passed over, so Tab and Shift+Tab go between Run, the shown editor and the message list.
    QWidget::setTabOrder(RunButton, editor);
    if (debug_)
        debug_->watchEditor(*editor);
}

// EditWin must change first, because the calls below read the caret and font size from it. The
// anchor is passed before the position, which keeps the direction: a selection made backwards from
// 12 to 5 is reported as 12, 5.
void TMainForm::currentTabChanged() {
    EditWin = &documents_->currentEditor();
    const QTextCursor cursor = EditWin->textCursor();
    keys_->selectionIsShown(cursor.anchor(), cursor.position());
    showCaretPosition();
    showFontSize();
}

void TMainForm::closeCurrentTab() {
    documents_->closeTab(documents_->currentIndex());
}

// The common way in for handlers without parameters: guarded gets dialogs together with the call,
// so a handler connected here needs no error handling of its own. Connect new menu items and
// buttons through it too.
void TMainForm::runGuarded(void (TMainForm::*handler)()) {
    guarded(dialogs, [&] { (this->*handler)(); });
}

// ---------------------------------------------------------------------------------------
// Start-up

void TMainForm::FormCreate() {
    document().clearDocument();
    // The editor keeps drawing its selection while another window has the focus, so a match
    // found from a search dialog stays visible without further settings.
    setUpFontSizeBox(*FontSizeCombo);
    // The entry exists once the box is editable, so this has to follow setUpFontSizeBox.
    readerSupport->nameFontSizeEntry();
    keys_->watchFontSizeEntry();
    showFontSize();
    // The Insert key's toggle state has no counterpart here; nothing reads it.
    showCaretPosition();
    const std::string startDir = QDir::currentPath().toStdString();
    document().isApplet = false;
    QDir::setCurrent(qs(startDir));
    // Replaces the whole settings object, so the lines that read userDir and the start of the
    // resident compiler must come after it.
    settings = toolchainSettingsAtStart(startDir);
    OpenDialog.initialFolder = settings.userDir;
    SaveDialog.initialFolder = settings.userDir;
    tabs_->fileDialogs().rememberFolder({});
    // The Java system is known only now; its compiler comes up in the background.
    java_->startResidentCompiler();
    // The student's first keys are the program's text: the caret is in the editor.
    EditWin->setFocus();
}

// ---------------------------------------------------------------------------------------
// The file

void TMainForm::OpenMenuItemClick() {
    tabs_->openChosenFile();
}

void TMainForm::openStartupFile(const std::string& path) {
    tabs_->openStartupFile(path);
}

void TMainForm::keepOpenTabs() {
    tabs_->keepOpenTabs();
}

void TMainForm::reopenKeptTabs() {
    tabs_->reopenKeptTabs();
}

void TMainForm::SaveMenuItemClick() {
    document().saveDocument();
}

void TMainForm::SaveAsMenuItemClick() {
    // The warning is shown before the dialog on every Save As. The dialog's outcome is not looked
    // at: the editor gets the focus back after a cancel as well as after a save.
    dialogs.message(saveAsWarningText(document().javaFileName, kFlavour));
    document().saveAsDialog({});
    EditWin->setFocus();
}

// close() leads to closeEvent, so Exit asks the same question about unsaved work as the window's
// own close button.
void TMainForm::ExitMenuItemClick() {
    close();
}

void TMainForm::FormCloseQuery(bool& CanClose) {
    CanClose = documents_->okToCloseAll();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A failed save inside the question keeps the window open.
    bool canClose = false;
    guarded(dialogs, [&] { FormCloseQuery(canClose); });
    if (canClose) {
        // The tabs and the window's place are kept once closing is agreed, while the documents are
        // still open; a refused close leaves what was kept before as it is.
        keepOpenTabs();
        keepWindowPlace(*this);
        event->accept();
    } else {
        event->ignore();
    }
}

// ---------------------------------------------------------------------------------------
// Editor services

void TMainForm::showCaretPosition() {
    const auto [line, column] = caretLineAndColumn(*EditWin);
    lineCharLabel->setText(qs(caretPositionText(line, column)));
}

void TMainForm::showFontSize() {
    showFontSizeOf(*FontSizeCombo, *EditWin);
}

void TMainForm::setBold(bool on) {
    setTypingBold(*EditWin, on);
}

// ctrlDown is refreshed at each key down and key up, because EditWinKeyPress gets a character
// without its modifiers and has to rely on the last state stored here.
void TMainForm::readModifierKeys(Qt::KeyboardModifiers modifiers) {
    ctrlDown = modifiers.testFlag(Qt::ControlModifier);
}

void TMainForm::EditWinSelectionChange() {
    showFontSize();
    showCaretPosition();
    if (needsOpenReminder(document().javaFileName))
        dialogs.message(std::string(msg::kOpenOrNewReminder));
}

void TMainForm::showNewText() {
    keys_->selectionIsShown(0, 0);
    showCaretPosition();
    showFontSize();
}

void TMainForm::EditWinKeyDown(int& key, Qt::KeyboardModifiers shift) {
    boldChord_.keyDown(shift.testFlag(Qt::ControlModifier), key);
    readModifierKeys(shift);
}

// Sets key to the null character to tell the caller that the typed character is to be dropped;
// otherwise key is left as it came.
void TMainForm::EditWinKeyPress(QChar& key) {
    if (discardsTypedChar(ctrlDown, key.unicode()))
        key = QChar();
}

void TMainForm::EditWinKeyUp(int& key, Qt::KeyboardModifiers shift) {
    // Once keyUp reports the chord complete, bold is toggled by the weight at the caret: Normal or
    // lighter turns it on, anything heavier, such as DemiBold or Bold, turns it off.
    if (boldChord_.keyUp(shift.testFlag(Qt::ControlModifier), key))
        setBold(EditWin->currentCharFormat().fontWeight() <= QFont::Normal);
    readModifierKeys(shift);
}

void TMainForm::FormResize() {
    showCaretPosition();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    runGuarded(&TMainForm::FormResize);
}

void TMainForm::FontSizeComboClick() {
    // The entry is chosen while its list still holds the focus; the box's focus-out comes
    // only when the list has closed, as a popup's, which is no exit. So the exit, which
    // applies the size and gives the editor the focus, is made here.
    FontSizeComboExit();
}

void TMainForm::FontSizeComboExit() {
    applyFontSizeBox(*FontSizeCombo, *EditWin, dialogs);
}

void TMainForm::FontSizeComboKeyPress(QChar& key) {
    swallowFontSizeEnter(key);
}

void TMainForm::FontSizeComboKeyUp(int& key, Qt::KeyboardModifiers /*shift*/) {
    focusEditorOnEnter(key, *EditWin);
}

// Commands that change the text first ask the document, which refuses during debugging. Copy
// changes nothing and so goes ahead without asking.
void TMainForm::CutMenuItemClick() {
    if (!document().refusesChangeWhileDebugging())
        EditWin->cut();
}

void TMainForm::CopyMenuItemClick() {
    EditWin->copy();
}

void TMainForm::PasteMenuItemClick() {
    if (!document().refusesChangeWhileDebugging())
        EditWin->paste();
}

void TMainForm::UndoMenuItemClick() {
    // A read-only editor still takes undo() from its menu.
    if (!document().refusesChangeWhileDebugging())
        EditWin->undo();
}

void TMainForm::RedoMenuItemClick() {
    if (!document().refusesChangeWhileDebugging())
        EditWin->redo();
}

void TMainForm::Print1Click() {
    printDocument(dialogs, *PrintDialog, document(), *EditWin);
}

// ---------------------------------------------------------------------------------------
// Find and replace, new programs, text tools, viewer windows

void TMainForm::FindMenuItemClick() {
    FindDialog->showModeless();
}

void TMainForm::ReplaceMenuItemClick() {
    ReplaceDialog->showModeless();
}

void TMainForm::FindDialogFind(SearchDialog* dialog) {
    text_->find(*dialog);
}

void TMainForm::ReplaceDialogReplace(SearchDialog* dialog) {
    text_->replace(*dialog);
}

void TMainForm::NewSwingDrawClick() {
    startNewProgram(*documents_, NewProgramKind::SwingDraw, settings.startDir);
}

void TMainForm::NewSwingTextClick() {
    startNewProgram(*documents_, NewProgramKind::SwingText, settings.startDir);
}

void TMainForm::NewGUIApplication1Click() {
    startNewProgram(*documents_, NewProgramKind::AwtApplic, settings.startDir);
}

void TMainForm::NewConsoleApplication1Click() {
    startNewProgram(*documents_, NewProgramKind::Console, settings.startDir);
}

void TMainForm::NewClassClick() {
    startNewProgram(*documents_, NewProgramKind::ClassOnly, settings.startDir);
}

void TMainForm::NewClassInFolderClick() {
    newClassInFolder(*documents_, settings.startDir);
}

void TMainForm::NewApplet1Click() {
    startNewApplet(*documents_, settings.startDir);
}

void TMainForm::LinesContaining1Click() {
    showLinesContaining(*this, dialogs, document(), LinesContForm);
}

void TMainForm::SpellCrossReferenceClick() {
    showCrossReference(*this, dialogs, document(), CReferenceForm);
}

void TMainForm::CodeTemplatesClick() {
    TemplateForm = new TTemplateForm(this);
    TemplateForm->show();
}

void TMainForm::HelpTovinDisplayClick() {
    HelpForm = new THelpForm(this, dialogs, helpFilePath(settings.startDir, kFlavour));
    HelpForm->show();
}

void TMainForm::AboutDisplayClick() {
    AboutForm = new TAboutForm(this, aboutFilePath(settings.startDir, kFlavour));
    AboutForm->show();
}

void TMainForm::PrettyPrint1Click() {
    text_->indentCode();
}

void TMainForm::ChangeCase1Click() {
    text_->changeCase(changeCaseDialog(*this, ChangeCaseDlg));
}

void TMainForm::LastRunOutputClick() {
    java_->showLastRunOutput();
}

// ---------------------------------------------------------------------------------------
// The message list, compile, run and the Java system

void TMainForm::showListItems(const std::vector<std::string>& items) {
    java_->showListItems(items);
}

void TMainForm::LoadCompileErrors(const std::string& fileName) {
    java_->loadCompileErrors(fileName);
}

// The caret's line is said only if the chosen message led to a place in a program; for other rows
// the reader is not told of a caret that did not move.
void TMainForm::ErrorListBoxClick() {
    if (java_->goToSelectedMessage())
        readerSupport->sayCaret();
}

void TMainForm::positionToLine(int n) {
    selectFileLine(*EditWin, n);
}

void TMainForm::CheckTypeOfFile() {
    document().checkTypeOfFile();
}

// refuses is asked first, so java_ is not reached while a debugging session forbids compiling. The
// batch, run and HTML commands follow the same pattern, each with the reason that fits it.
void TMainForm::CompileButtonClick() {
    if (!debug_->refuses(debug::kNoCompileWhileDebugging))
        java_->compile();
}

void TMainForm::RunButtonClick() {
    if (!debug_->refuses(debug::kNoRunWhileDebugging))
        java_->run();
}

void TMainForm::ShowHtml1Click() {
    if (!debug_->refuses(debug::kNoRunWhileDebugging))
        java_->showHtml();
}

void TMainForm::ConfigureJavaClick() {
    java_->configureJava();
}

void TMainForm::CurrentjavaSystem1Click() {
    java_->showCurrentJavaSystem();
}

void TMainForm::HideDeprecatnormal1Click() {
    settings.xlintOn = false;
}

// The typing check reads this flag through the function given to it in createRooms, so a change
// here reaches it the next time it asks, with no further call.
void TMainForm::ShowDeprecations1Click() {
    settings.xlintOn = true;
}

void TMainForm::CompileAbatch1Click() {
    if (!debug_->refuses(debug::kNoCompileWhileDebugging))
        java_->compileBatch();
}

void TMainForm::MainClassClick() {
    java_->chooseMainClass();
}

void TMainForm::RunWithInputClick() {
    if (!debug_->refuses(debug::kNoRunWhileDebugging))
        java_->runWithInput();
}
