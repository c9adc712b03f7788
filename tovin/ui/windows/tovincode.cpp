#include "tovincode.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>

#include "Aboutrtf.h"
#include "ChangeCaseDlgUnit.h"
#include "CrossRefForm.h"
#include "code_templates.h"
#include "debug_session.h"
#include "debug_session_rules.h"
#include "editor_area.h"
#include "editor_text.h"
#include "document_tabs.h"
#include "file_dialogs.h"
#include "font_size.h"
#include "helpFormrtf.h"
#include "key_routing.h"
#include "linesContaining.h"
#include "message_hints.h"
#include "messages.h"
#include "new_program_window.h"
#include "user_preferences.h"
#include "printing.h"
#include "program_menu.h"
#include "reader_support.h"
#include "search_dialog.h"
#include "settings.h"
#include "templates.h"
#include "text_commands.h"
#include "typing_check_wiring.h"
#include "utf8_qstring.h"
#include "window_place.h"

using namespace tovin;

namespace {

constexpr PathFlavour kFlavour = nativeFlavour();

}  // namespace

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
    createSearchDialogs();
    createRooms();
    OpenDialog.filter = msg::kOpenFilter;
    SaveDialog.filter = msg::kSaveFilter;
    OpenDialogExe.filter = "exe files (.exe)|*.exe";
    OpenDialogBatch.filter = "(txt)|*.txt";
    PrintDialog = std::make_unique<QPrinter>(QPrinter::HighResolution);
    resize(916, 638);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connectEvents();
    runGuarded(&TMainForm::FormCreate);
}

TMainForm::~TMainForm() {
    // The check follows the tabs' editors, which go with the documents below: it goes first.
    delete TypingCheck;
}

void TMainForm::createSearchDialogs() {
    FindDialog = new SearchDialog(SearchDialog::Kind::Find, this);
    FindDialog->setObjectName("FindDialog");
    ReplaceDialog = new SearchDialog(SearchDialog::Kind::Replace, this);
    ReplaceDialog->setObjectName("ReplaceDialog");
}

void TMainForm::createRooms() {
    using Key = Qt::KeyboardModifiers;
    keys_ = new MainWindowKeys({*FontSizeCombo, [this]() -> DocumentController& { return document(); },
                                dialogs,
                                [this](int& key, Key shift) { EditWinKeyDown(key, shift); },
                                [this](QChar& key) { EditWinKeyPress(key); },
                                [this](int& key, Key shift) { EditWinKeyUp(key, shift); },
                                [this](QChar& key) { FontSizeComboKeyPress(key); },
                                [this](int& key, Key shift) { FontSizeComboKeyUp(key, shift); },
                                [this] { FontSizeComboExit(); }},
                               this);
    DocumentSet::Host tabsHost;
    tabsHost.makeEditor = [this] { return makeEditorWidget(*editorTabs); };
    tabsHost.showCaption = [this](const QString& caption) {
        setWindowTitle(caption);
        ReaderSupport::nameEditor(document().editor(), document().javaFileName);
    };
    tabsHost.clearMessages = [this] { errorListBox->clear(); };
    tabsHost.showNewText = [this] { showNewText(); };
    tabs_ = std::make_unique<DocumentTabs>(*this, *editorTabs, dialogs, OpenDialog, SaveDialog,
                                           settings, std::move(tabsHost));
    documents_ = &tabs_->set();
    connect(documents_, &DocumentSet::editorAdded, this, &TMainForm::wireEditor);
    connect(documents_, &DocumentSet::currentChanged, this, &TMainForm::currentTabChanged);
    documents_->openBlankTab();
    const auto currentDocument = [this]() -> DocumentController& { return document(); };
    const auto currentEditor = [this]() -> CodeEditor& { return *EditWin; };
    Hints = new MessageHints(*errorListBox, kFlavour, this);
    ToolsMenu->addAction(Hints->showHintsAction());
    java_ = std::make_unique<JavaCommands>(
        dialogs, JavaCommands::Host{currentDocument, currentEditor, *errorListBox, *Hints,
                                    settings, OpenDialogExe, OpenDialogBatch, *this,
                                    [this] { return documents_->documents(); },
                                    [this](const std::string& path) {
                                        return documents_->open(path);
                                    }});
    Checker = java_->checker();
    text_ = std::make_unique<TextCommands>(TextCommands::Host{
        currentDocument,
        settings,
        *errorListBox,
        {CutMenuItem, PasteMenuItem, ReplaceMenuItem, UndoMenuItem, RedoMenuItem},
        {ReplaceDialog}});
    debug_ = std::make_unique<DebugSession>(
        DebugSession::Host{currentDocument, *errorListBox, *Hints, *java_, dialogs, *this,
                           currentEditor, [this] { return documents_->documents(); },
                           [this](const std::string& path) { return documents_->open(path); }},
        this);
    // The Debug button goes beside Run, before the caret box.
    debugControls = addDebugControls(*MainMenu1, *ToolBar1, ToolBar1->actions().value(2), *debug_,
                                     currentEditor, dialogs);
    addProgramMenu(*MainMenu1, *CompileButton, *RunButton, *debugControls.DebugItem);
    for (DocumentController* open : documents_->documents())
        debug_->watchEditor(open->editor());
    tabs_->addTabKeys();
    ViewMenu = MainMenu1->addMenu("&View");
    ViewMenu->setObjectName("ViewMenu");
    ClassesPane = tabs_->addClassesPane(*ViewMenu);
    createTypingCheck();
    testRoom = addTestRoom(*this);
    readerSupport = new ReaderSupport(*this);
}

void TMainForm::createTypingCheck() {
    // Beside the caret box, before the font size.
    TypingCheck = addTypingCheck(
        *documents_, *java_, [this] { return debug_->isActive(); },
        [this] { return settings.xlintOn; }, {*ToolBar1, Label1, *ViewMenu}, this);
}

void TMainForm::setSourceChecker(SourceChecker* checker) {
    TypingCheck->setChecker(checker);
}

void TMainForm::wireEditor(CodeEditor* editor) {
    const auto whenCurrent = [this, editor](auto handler) {
        return [this, editor, handler] {
            if (editor == EditWin)
                handler();
        };
    };
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this,
            whenCurrent([this] { editorCursorMoved(); }));
    connect(editor, &QPlainTextEdit::selectionChanged, this,
            whenCurrent([this] { editorCursorMoved(); }));
    connect(editor, &CodeEditor::errorMarkClicked, this, [this, editor](int line) {
        if (editor == EditWin)
            guarded(dialogs, [&] { positionToLine(line); });
    });
    keys_->watchEditor(*editor);
    // Every tab's editor takes the one editor's place right after Run; the hidden ones are
    // passed over, so Tab and Shift+Tab go between Run, the shown editor and the message list.
    QWidget::setTabOrder(RunButton, editor);
    if (debug_)
        debug_->watchEditor(*editor);
}

void TMainForm::currentTabChanged() {
    EditWin = &documents_->currentEditor();
    const QTextCursor cursor = EditWin->textCursor();
    reportedAnchor_ = cursor.anchor();
    reportedPosition_ = cursor.position();
    showCaretPosition();
    showFontSize();
}

void TMainForm::closeCurrentTab() {
    documents_->closeTab(documents_->currentIndex());
}

void TMainForm::runGuarded(void (TMainForm::*handler)()) {
    guarded(dialogs, [&] { (this->*handler)(); });
}

void TMainForm::connectEvents() {
    connect(errorListBox, &QListWidget::itemClicked, this,
            [this] { runGuarded(&TMainForm::ErrorListBoxClick); });
    // Enter on a message does what a click does, for the keyboard alone.
    connect(errorListBox, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        item->setSelected(true);
        runGuarded(&TMainForm::ErrorListBoxClick);
    });
    connect(FontSizeCombo, &QComboBox::activated, this,
            [this] { runGuarded(&TMainForm::FontSizeComboClick); });
    for (SearchDialog* dialog : {FindDialog, ReplaceDialog})
        connect(dialog, &SearchDialog::findRequested, this, [this](SearchDialog* raised) {
            guarded(dialogs, [&] { FindDialogFind(raised); });
        });
    connect(ReplaceDialog, &SearchDialog::replaceRequested, this, [this](SearchDialog* raised) {
        guarded(dialogs, [&] { ReplaceDialogReplace(raised); });
    });
}

// ---------------------------------------------------------------------------------------
// Start-up

void TMainForm::FormCreate() {
    document().clearDocument();
    // The editor keeps drawing its selection while another window has the focus, so a match
    // found from a search dialog stays visible without further settings.
    FontSizeCombo->setEditable(true);
    FontSizeCombo->setInsertPolicy(QComboBox::NoInsert);
    readerSupport->nameFontSizeEntry();
    keys_->watchFontSizeEntry();
    for (int size : FontSizes)
        FontSizeCombo->addItem(qs(fontSizeText(size)));
    showFontSize();
    // The Insert key's toggle state has no counterpart here; nothing reads it.
    showCaretPosition();
    const std::string startDir = QDir::currentPath().toStdString();
    document().isApplet = false;
    QDir::setCurrent(qs(startDir));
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
    dialogs.message(saveAsWarningText(document().javaFileName, kFlavour));
    document().saveAsDialog({});
    EditWin->setFocus();
}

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
    FontSizeCombo->setEditText(qs(fontSizeText(shownPointSize(*EditWin))));
}

void TMainForm::setBold(bool on) {
    setTypingBold(*EditWin, on);
}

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
    reportedAnchor_ = reportedPosition_ = 0;
    showCaretPosition();
    showFontSize();
}

void TMainForm::editorCursorMoved() {
    const QTextCursor cursor = EditWin->textCursor();
    if (cursor.anchor() == reportedAnchor_ && cursor.position() == reportedPosition_)
        return;
    reportedAnchor_ = cursor.anchor();
    reportedPosition_ = cursor.position();
    runGuarded(&TMainForm::EditWinSelectionChange);
}

void TMainForm::EditWinKeyDown(int& key, Qt::KeyboardModifiers shift) {
    boldChord_.keyDown(shift.testFlag(Qt::ControlModifier), key);
    readModifierKeys(shift);
}

void TMainForm::EditWinKeyPress(QChar& key) {
    if (discardsTypedChar(ctrlDown, key.unicode()))
        key = QChar();
}

void TMainForm::EditWinKeyUp(int& key, Qt::KeyboardModifiers shift) {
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
    const FontSizeInput input = parseFontSize(FontSizeCombo->currentText().toStdString());
    if (input.valid) {
        setTypingPointSize(*EditWin, input.points);
        EditWin->setFocus();
    } else {
        dialogs.information(input.message);
        showFontSize();
    }
}

void TMainForm::FontSizeComboKeyPress(QChar& key) {
    // Enter only moves on; swallowed here, it neither beeps nor edits the list.
    if (key == QChar(13))
        key = QChar();
}

void TMainForm::FontSizeComboKeyUp(int& key, Qt::KeyboardModifiers /*shift*/) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        EditWin->setFocus();
}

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
    document().finishLoading();
    // Zoom is for the screen only: the pages get the text's own sizes.
    const CodeEditor::ZoomPause unzoomed(*EditWin);
    // Lines out of view may not have their colours yet; the pages show every line.
    EditWin->colourWholeText();
    printTextView(dialogs, *PrintDialog, *EditWin, document().javaFileName);
}

// ---------------------------------------------------------------------------------------
// Key events, turned into the editor's and the font-size box's handlers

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
    if (document().javaFileName.empty())
        return;
    document().saveCurrentFile();
    LinesContForm = new TLinesContForm(this, dialogs, document().javaFileName);
    LinesContForm->show();
}

void TMainForm::SpellCrossReferenceClick() {
    if (document().javaFileName.empty())
        return;
    document().saveCurrentFile();
    CReferenceForm = new TCReferenceForm(this, dialogs, document().javaFileName);
    CReferenceForm->show();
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
    if (ChangeCaseDlg == nullptr)
        ChangeCaseDlg = new TChangeCaseDlg(this);
    text_->changeCase(*ChangeCaseDlg);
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

void TMainForm::ErrorListBoxClick() {
    document().finishLoading();
    QTextCursor caret = EditWin->textCursor();
    caret.setPosition(caret.selectionStart());
    EditWin->setTextCursor(caret);
    const QListWidgetItem* item = errorListBox->currentItem();
    if (item == nullptr || !item->isSelected())
        return;
    // A message about another file of the program leads to that file's tab.
    const auto place = java_->placeOfMessage(*item);
    if (!place || !java_->showPlace(*place))
        return;
    // The student goes on typing at the line; the list keeps its selected message.
    EditWin->setFocus();
    readerSupport->sayCaret();
}

void TMainForm::positionToLine(int n) {
    selectFileLine(*EditWin, n);
}

void TMainForm::CheckTypeOfFile() {
    document().checkTypeOfFile();
}

bool TMainForm::refusedWhileDebugging(std::string_view why) {
    if (!debug_->isActive())
        return false;
    dialogs.message(std::string(why));
    return true;
}

void TMainForm::CompileButtonClick() {
    if (!refusedWhileDebugging(debug::kNoCompileWhileDebugging))
        java_->compile();
}

void TMainForm::RunButtonClick() {
    if (!refusedWhileDebugging(debug::kNoRunWhileDebugging))
        java_->run();
}

void TMainForm::ShowHtml1Click() {
    if (!refusedWhileDebugging(debug::kNoRunWhileDebugging))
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

void TMainForm::ShowDeprecations1Click() {
    settings.xlintOn = true;
}

void TMainForm::CompileAbatch1Click() {
    if (!refusedWhileDebugging(debug::kNoCompileWhileDebugging))
        java_->compileBatch();
}

void TMainForm::MainClassClick() {
    java_->chooseMainClass();
}

void TMainForm::RunWithInputClick() {
    if (!refusedWhileDebugging(debug::kNoRunWhileDebugging))
        java_->runWithInput();
}
