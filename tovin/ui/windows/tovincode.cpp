#include "tovincode.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolTip>

#include "Aboutrtf.h"
#include "ChangeCaseDlgUnit.h"
#include "CrossRefForm.h"
#include "RichEditUtils.h"
#include "batch_compile.h"
#include "code_templates.h"
#include "compile_messages.h"
#include "console_transcript.h"
#include "dialog_folders.h"
#include "document_rules.h"
#include "editor_freeze.h"
#include "editor_loader.h"
#include "error_marks.h"
#include "find_replace.h"
#include "font_size.h"
#include "helpFormrtf.h"
#include "indent_code.h"
#include "indent_report.h"
#include "java_config.h"
#include "java_discovery.h"
#include "java_search_places.h"
#include "kelStrutils.h"
#include "linesContaining.h"
#include "load_steps.h"
#include "long_lines.h"
#include "message_hints.h"
#include "messages.h"
#include "new_program_window.h"
#include "paths.h"
#include "printing.h"
#include "program_checker.h"
#include "program_kind.h"
#include "run_and_wait.h"
#include "run_transcript_window.h"
#include "search_dialog.h"
#include "settings.h"
#include "templates.h"
#include "text_files.h"
#include "text_views.h"
#include "toolchain.h"
#include "unicode_forms.h"
#include "user_folder.h"
#include "wait_for_program.h"

using namespace tovin;

namespace {

constexpr PathFlavour kFlavour = nativeFlavour();
// The caret box is sized for these: a file of ten million lines, and a long line.
constexpr int kWidestCaretLine = 9'999'998;
constexpr int kWidestCaretColumn = 99'999;

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// Whether key, typed into a writable editor, would change its text.
bool wouldWriteText(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return true;
        default:
            return !key.text().isEmpty() && key.text().front().isPrint();
    }
}

/// The list's items are a fixed 15 pixels high.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(15);
        return size;
    }
};

/// The editor's text with "\n" between lines and every other character kept (the plain-text
/// export would turn non-breaking spaces into blanks), so positions are the editor's own.
QString editorRawText(const CodeEditor& editor) {
    QString text = editor.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

/// The editor's lines as the caret display asks for them: the document's blocks, which are
/// its lines since nothing wraps. Answered from the document's index, not from a copy of the text.
class DocumentLines : public EditorLines {
public:
    explicit DocumentLines(const QTextDocument& document) : document_(document) {}
    int lineCount() const override { return document_.blockCount(); }
    int textLength() const override { return document_.characterCount() - 1; }
    int lineOfEditorPos(int editorPos) const override {
        return document_.findBlock(editorPos).blockNumber();
    }
    int editorPosOfLine(int line) const override {
        return document_.findBlockByNumber(line).position();
    }

private:
    const QTextDocument& document_;
};

/// The editor's text as the search works on it.
std::u16string editorSearchText(const CodeEditor& editor) {
    return editorRawText(editor).toStdU16String();
}

}  // namespace

/// What the document rules need of the window, answered from its fields and widgets.
class TMainForm::Document : public DocumentHost {
public:
    explicit Document(TMainForm& form) : form_(form) {}
    std::string javaFileName() const override { return form_.javaFileName; }
    bool isModified() const override { return form_.isModified(); }
    Answer askYesNoCancel(const std::string& text) override {
        return form_.dialogs.confirmYesNoCancel(text);
    }
    std::optional<std::string> runSaveDialog(const std::string& presetName) override {
        if (!presetName.empty())
            form_.SaveDialog.fileName = presetName;
        if (!form_.dialogs.executeSave(form_.SaveDialog))
            return std::nullopt;
        form_.rememberDialogFolder(form_.SaveDialog.fileName);
        return form_.SaveDialog.fileName;
    }
    bool fileExists(const std::string& path) const override { return tovin::fileExists(path); }
    void setCurrentFile(const std::string& path) override { form_.setCurrentFile(path); }
    void saveCurrentFile() override { form_.saveCurrentFile(); }

private:
    TMainForm& form_;
};

TMainForm::TMainForm(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs(dialogs), document_(std::make_unique<Document>(*this)) {
    setObjectName("TMainForm");
    setFont(QFont("MS Sans Serif", 8));
    createMenus();
    createToolBar();
    createEditor();
    createSearchDialogs();
    createChecker();
    createHints();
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

TMainForm::~TMainForm() = default;

void TMainForm::createChecker() {
    ProgramChecker::Host host;
    host.toolchainState = [this] { return toolchainState(); };
    host.runRefusal = [this] { return currentRunRefusal(); };
    host.isApplet = [this] { return isApplet; };
    host.compile = [this] { runGuarded(&TMainForm::CompileButtonClick); };
    Checker = new ProgramChecker(dialogs, std::move(host), this);
}

void TMainForm::createHints() {
    Hints = new MessageHints(*errorListBox, kFlavour, this);
    ToolsMenu->addAction(Hints->showHintsAction());
}

// ---------------------------------------------------------------------------------------
// Building the window

void TMainForm::createMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    createFileMenu();
    createEditMenu();
    createToolsMenu();
    createHelpMenu();
}

namespace {

QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

QAction* addSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

/// A row without caption that does nothing.
QAction* addBlankRow(QMenu* menu, const char* name = "") {
    QAction* row = menu->addAction(QString());
    row->setObjectName(name);
    return row;
}

}  // namespace

void TMainForm::createFileMenu() {
    FileMenu = MainMenu1->addMenu("&File");
    FileMenu->setObjectName("FileMenu");
    NewSwingDraw = addItem(FileMenu, "NewSwingDraw", "New Swing Drawing Applic...");
    NewSwingText = addItem(FileMenu, "NewSwingText", "New Swing TextField Applic...");
    NewGUIApplication1 = addItem(FileMenu, "NewGUIApplication1", "New AWT Applic...");
    NewApplet1 = addItem(FileMenu, "NewApplet1", "New AWT Applet...");
    NewConsoleApplication1 =
        addItem(FileMenu, "NewConsoleApplication1", "New Console Application...");
    NewClass = addItem(FileMenu, "NewClass", "New Class...");
    OpenMenuItem = addItem(FileMenu, "OpenMenuItem", "&Open...", QKeySequence("Ctrl+O"));
    N1 = addSeparator(FileMenu, "N1");
    SaveMenuItem = addItem(FileMenu, "SaveMenuItem", "&Save", QKeySequence("Ctrl+S"));
    SaveAsMenuItem = addItem(FileMenu, "SaveAsMenuItem", "Save &As...");
    N2 = addSeparator(FileMenu, "N2");
    Print1 = addItem(FileMenu, "Print1", "Print...");
    N4 = addSeparator(FileMenu, "N4");
    ExitMenuItem = addItem(FileMenu, "ExitMenuItem", "E&xit");
}

void TMainForm::createEditMenu() {
    EditMenu = MainMenu1->addMenu("&Edit");
    EditMenu->setObjectName("EditMenu");
    // The keys are part of the captions; the editor handles them itself.
    CutMenuItem = addItem(EditMenu, "CutMenuItem", "Cu&t        Ctrl + X");
    CopyMenuItem = addItem(EditMenu, "CopyMenuItem", "&Copy     Ctrl + C");
    PasteMenuItem = addItem(EditMenu, "PasteMenuItem", "&Paste     Ctrl + V");
    N3 = addSeparator(EditMenu, "N3");
    FindMenuItem = addItem(EditMenu, "FindMenuItem", "&Find...", QKeySequence("Ctrl+F"));
    ReplaceMenuItem = addItem(EditMenu, "ReplaceMenuItem", "R&eplace...", QKeySequence("Ctrl+R"));
    UndoMenuItem = addItem(EditMenu, "UndoMenuItem", "&Undo");
    RedoMenuItem = addItem(EditMenu, "RedoMenuItem", "&Redo", QKeySequence("Ctrl+Y"));
    RedoMenuItem->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
}

void TMainForm::createToolsMenu() {
    ToolsMenu = MainMenu1->addMenu("&Tools");
    ToolsMenu->setObjectName("ToolsMenu");
    PrettyPrint1 = addItem(ToolsMenu, "PrettyPrint1", "Indent Code");
    addBlankRow(ToolsMenu);
    LinesContaining1 = addItem(ToolsMenu, "LinesContaining1", "Lines Containing...");
    CodeTemplates = addItem(ToolsMenu, "CodeTemplates", "Code Templates...");
    SpellCrossReference = addItem(ToolsMenu, "SpellCrossReference", "Spell/Cross Reference");
    PrettyPrint = addBlankRow(ToolsMenu, "PrettyPrint");
    PrettyPrint->setEnabled(false);
    ShowHtml1 = addItem(ToolsMenu, "ShowHtml1", "Show Html for Applet");
    ConfigureJava = addItem(ToolsMenu, "ConfigureJava", "Configure Java");
    CurrentjavaSystem1 = addItem(ToolsMenu, "CurrentjavaSystem1", "Current Java System");
    addBlankRow(ToolsMenu);
    HideDeprecatnormal1 = addItem(ToolsMenu, "HideDeprecatnormal1", "Hide XLint warnings (normal)");
    ShowDeprecations1 = addItem(ToolsMenu, "ShowDeprecations1", "Show XLint warnings");
    addBlankRow(ToolsMenu);
    CompileAbatch1 = addItem(ToolsMenu, "CompileAbatch1", "Compile A Batch of Files...");
    N5 = addSeparator(ToolsMenu, "N5");
    RunWithInput = addItem(ToolsMenu, "RunWithInput", "Run With Input...");
    LastRunOutput = addItem(ToolsMenu, "LastRunOutput", "Last Run Output");
}

void TMainForm::createHelpMenu() {
    HelpMenu = MainMenu1->addMenu("Help");
    HelpMenu->setObjectName("HelpMenu");
    HelpTovinDisplay = addItem(HelpMenu, "HelpTovinDisplay", "Help on Tovin...");
    AboutDisplay = addItem(HelpMenu, "AboutDisplay", "About...");
}

void TMainForm::createToolBar() {
    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setFixedHeight(33);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    const QFont buttonFont("MS Sans Serif", 10);

    CompileButton = new QPushButton(qs(msg::kCompileCaption), ToolBar1);
    CompileButton->setObjectName("CompileButton");
    CompileButton->setFixedSize(75, 22);
    CompileButton->setToolTip(qs(msg::kCompileHint));
    RunButton = new QPushButton(qs(msg::kRunCaption), ToolBar1);
    RunButton->setObjectName("RunButton");
    RunButton->setFixedSize(71, 22);
    RunButton->setToolTip(qs(msg::kRunHint));
    lineLabel = new QLabel(qs(msg::kLineLabelText), ToolBar1);
    lineLabel->setObjectName("lineLabel");
    lineCharLabel = new QLabel(ToolBar1);
    lineCharLabel->setObjectName("lineCharLabel");
    lineCharLabel->setAutoFillBackground(true);
    lineCharLabel->setBackgroundRole(QPalette::Midlight);
    for (QWidget* widget : {static_cast<QWidget*>(CompileButton), static_cast<QWidget*>(RunButton),
                            static_cast<QWidget*>(lineLabel), static_cast<QWidget*>(lineCharLabel)})
        widget->setFont(buttonFont);
    // Wide enough for a file of millions of lines, so the number is never cut, and never
    // narrower than the usual box; fixed, so the toolbar does not shift as the caret moves.
    const int widestText = lineCharLabel->fontMetrics().horizontalAdvance(
        qs(caretPositionText(kWidestCaretLine, kWidestCaretColumn)));
    lineCharLabel->setFixedWidth(std::max(142, widestText + 2 * lineCharLabel->margin() + 8));
    Label1 = new QLabel(qs(msg::kFontSizeLabelText), ToolBar1);
    Label1->setObjectName("Label1");
    FontSizeCombo = new QComboBox(ToolBar1);
    FontSizeCombo->setObjectName("FontSizeCombo");
    FontSizeCombo->setFixedWidth(46);
    FontSizeCombo->setFocusPolicy(Qt::ClickFocus);
    for (QLabel* label : {lineLabel, lineCharLabel, Label1})
        label->setTextFormat(Qt::PlainText);
    for (QWidget* widget : {static_cast<QWidget*>(CompileButton), static_cast<QWidget*>(RunButton),
                            static_cast<QWidget*>(lineLabel), static_cast<QWidget*>(lineCharLabel),
                            static_cast<QWidget*>(Label1), static_cast<QWidget*>(FontSizeCombo)})
        ToolBar1->addWidget(widget);
}

void TMainForm::createEditor() {
    EditWin = new CodeEditor(this);
    EditWin->setObjectName("EditWin");
    loader_ = new EditorLoader(*EditWin, this);
    // Plain text in and out (a plain-text edit pastes no formats); bold and sizes are only
    // ever set from the toolbar and keys.
    EditWin->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A scroll bar that comes and goes changes the view's width, and the plain-text layout
    // then lays out every line again: seconds for a large file.
    EditWin->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditWin->setTabChangesFocus(true);
    QFont editorFont("Courier New", 12);
    editorFont.setStyleHint(QFont::Monospace);
    EditWin->setFont(editorFont);
    EditWin->document()->setDefaultFont(editorFont);
    EditWin->installEventFilter(this);

    errorListBox = new QListWidget(this);
    errorListBox->setObjectName("errorListBox");
    QFont listFont("Courier New", 9);
    listFont.setStyleHint(QFont::Monospace);
    errorListBox->setFont(listFont);
    errorListBox->setItemDelegate(new FixedRowDelegate(errorListBox));
    // Every message is shown whole; a long one widens the list and brings its scroll bar.
    errorListBox->setTextElideMode(Qt::ElideNone);
    errorListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    errorListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    errorListBox->setToolTip(qs(msg::kErrorListHint));

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(9);
    Splitter1->addWidget(EditWin);
    Splitter1->addWidget(errorListBox);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({344, 200});
    setCentralWidget(Splitter1);
}

void TMainForm::createSearchDialogs() {
    FindDialog = new SearchDialog(SearchDialog::Kind::Find, this);
    FindDialog->setObjectName("FindDialog");
    ReplaceDialog = new SearchDialog(SearchDialog::Kind::Replace, this);
    ReplaceDialog->setObjectName("ReplaceDialog");
}

void TMainForm::runGuarded(void (TMainForm::*handler)()) {
    guarded(dialogs, [&] { (this->*handler)(); });
}

void TMainForm::onTriggered(QAction* item, void (TMainForm::*handler)()) {
    connect(item, &QAction::triggered, this, [this, handler] { runGuarded(handler); });
}

void TMainForm::connectEvents() {
    onTriggered(NewSwingDraw, &TMainForm::NewSwingDrawClick);
    onTriggered(NewSwingText, &TMainForm::NewSwingTextClick);
    onTriggered(NewGUIApplication1, &TMainForm::NewGUIApplication1Click);
    onTriggered(NewApplet1, &TMainForm::NewApplet1Click);
    onTriggered(NewConsoleApplication1, &TMainForm::NewConsoleApplication1Click);
    onTriggered(NewClass, &TMainForm::NewClassClick);
    onTriggered(RunWithInput, &TMainForm::RunWithInputClick);
    onTriggered(LastRunOutput, &TMainForm::LastRunOutputClick);
    onTriggered(OpenMenuItem, &TMainForm::OpenMenuItemClick);
    onTriggered(SaveMenuItem, &TMainForm::SaveMenuItemClick);
    onTriggered(SaveAsMenuItem, &TMainForm::SaveAsMenuItemClick);
    onTriggered(Print1, &TMainForm::Print1Click);
    onTriggered(ExitMenuItem, &TMainForm::ExitMenuItemClick);
    onTriggered(CutMenuItem, &TMainForm::CutMenuItemClick);
    onTriggered(CopyMenuItem, &TMainForm::CopyMenuItemClick);
    onTriggered(PasteMenuItem, &TMainForm::PasteMenuItemClick);
    onTriggered(FindMenuItem, &TMainForm::FindMenuItemClick);
    onTriggered(ReplaceMenuItem, &TMainForm::ReplaceMenuItemClick);
    onTriggered(UndoMenuItem, &TMainForm::UndoMenuItemClick);
    onTriggered(RedoMenuItem, &TMainForm::RedoMenuItemClick);
    onTriggered(PrettyPrint1, &TMainForm::PrettyPrint1Click);
    onTriggered(LinesContaining1, &TMainForm::LinesContaining1Click);
    onTriggered(CodeTemplates, &TMainForm::CodeTemplatesClick);
    onTriggered(SpellCrossReference, &TMainForm::SpellCrossReferenceClick);
    onTriggered(ShowHtml1, &TMainForm::ShowHtml1Click);
    onTriggered(ConfigureJava, &TMainForm::ConfigureJavaClick);
    onTriggered(CurrentjavaSystem1, &TMainForm::CurrentjavaSystem1Click);
    onTriggered(HideDeprecatnormal1, &TMainForm::HideDeprecatnormal1Click);
    onTriggered(ShowDeprecations1, &TMainForm::ShowDeprecations1Click);
    onTriggered(CompileAbatch1, &TMainForm::CompileAbatch1Click);
    onTriggered(HelpTovinDisplay, &TMainForm::HelpTovinDisplayClick);
    onTriggered(AboutDisplay, &TMainForm::AboutDisplayClick);
    connect(CompileButton, &QPushButton::clicked, this,
            [this] { runGuarded(&TMainForm::CompileButtonClick); });
    connect(RunButton, &QPushButton::clicked, this,
            [this] { runGuarded(&TMainForm::RunButtonClick); });
    connect(errorListBox, &QListWidget::itemClicked, this,
            [this] { runGuarded(&TMainForm::ErrorListBoxClick); });
    connect(FontSizeCombo, &QComboBox::activated, this,
            [this] { runGuarded(&TMainForm::FontSizeComboClick); });
    FontSizeCombo->installEventFilter(this);
    connect(EditWin, &QPlainTextEdit::cursorPositionChanged, this, &TMainForm::editorCursorMoved);
    connect(EditWin, &QPlainTextEdit::selectionChanged, this, &TMainForm::editorCursorMoved);
    connect(EditWin, &CodeEditor::errorMarkClicked, this,
            [this](int line) { guarded(dialogs, [&] { positionToLine(line); }); });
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
    clearDocument();
    // The editor keeps drawing its selection while another window has the focus, so a match
    // found from a search dialog stays visible without further settings.
    FontSizeCombo->setEditable(true);
    FontSizeCombo->setInsertPolicy(QComboBox::NoInsert);
    FontSizeCombo->lineEdit()->installEventFilter(this);
    for (int size : FontSizes)
        FontSizeCombo->addItem(qs(fontSizeText(size)));
    showFontSize();
    // The Insert key's toggle state has no counterpart here; nothing reads it.
    showCaretPosition();
    startDir = QDir::currentPath().toStdString();
    isApplet = false;
    javaFileName.clear();
    javaSystemDir.clear();

    QDir::setCurrent(qs(startDir));
    const std::string userFolder = userTovinFolderFromEnvironment();
    filePlaces =
        writePlaces(startDir, folderWritable(startDir), userFolder,
                    !userFolder.empty() && fileExists(settingsFilePath(userFolder, kFlavour)));
    const Settings settings = readSettingsFile(filePlaces.settingsToRead, kFlavour);
    // Without a configured Java system an installed JDK is used; nothing is written for it.
    const JavaSystemAtStart java = javaSystemAtStart(settings.javaSystemDir, jdkSearchPlaces());
    javaSystemDir = java.dir;
    javaSystemFound = java.found;
    networked = settings.networked;
    userDir = settings.userDir;
    OpenDialog.initialFolder = userDir;
    SaveDialog.initialFolder = userDir;
    rememberDialogFolder({});
    xlintOn = false;
    if (filePlaces.workFiles != startDir)
        makeUserFolder(filePlaces.workFiles);
    // The student's first keys are the program's text: the caret is in the editor.
    EditWin->setFocus();
}

// ---------------------------------------------------------------------------------------
// The document

void TMainForm::setCurrentFile(const std::string& path) {
    javaFileName = path;
    QString caption = qs(captionFor(path, kFlavour));
    // "[*]" in a window title is Qt's modified mark; doubled it shows literally.
    caption.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(caption);
}

void TMainForm::clearDocument() {
    setEditorText({});
    setModified(false);
    editorEncoding = TextEncoding::Utf8;
    setCurrentFile({});
}

Answer TMainForm::confirmFile(const std::string& path, std::string_view message) {
    return tovin::confirmFile(*document_, path, message, kFlavour);
}

bool TMainForm::okToDiscard() {
    return tovin::okToDiscard(*document_, kFlavour);
}

void TMainForm::saveCurrentFile() {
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

Answer TMainForm::saveAsDialog(const std::string& preset) {
    return tovin::saveAsDialog(*document_, preset, kFlavour);
}

Answer TMainForm::saveDocument() {
    return tovin::saveDocument(*document_, kFlavour);
}

std::string TMainForm::editorText() const {
    // Pieces of long lines are for the screen only; the file's own text is kept beside them.
    if (textShownInPieces_)
        return *textShownInPieces_;
    // While a large file goes in, the read-only editor will hold exactly the text loading.
    if (loader_->loading())
        return loader_->text();
    return editorRawText(*EditWin).toStdString();
}

void TMainForm::finishLoading() {
    loader_->finish();
}

void TMainForm::setEditorText(std::string utf8) {
    loader_->cancel();
    std::optional<LinePieces> pieces = cutLongLines(utf8);
    std::string& shown = pieces ? pieces->shown : utf8;
    // A large text shows its top at once; the rest follows a step at a time.
    const std::size_t shownNow =
        loadsInSteps(shown) ? endOfLoadStep(shown, 0, kFirstLoadStepLines, kFirstLoadStepBytes)
                            : shown.size();
    {
        // Loading is no move of the user's: it raises no selection event.
        const QSignalBlocker blocker(EditWin);
        // The new text would otherwise take the size and bold set at the old caret.
        EditWin->setCurrentCharFormat(QTextCharFormat());
        EditWin->prepareGutterForLines(1 + std::count(utf8.begin(), utf8.end(), '\n'));
        EditWin->setPlainText(qs(std::string_view(shown).substr(0, shownNow)));
    }
    // The loader takes the text shown over, and the pieces' true text is kept: a large file is
    // not copied again.
    loader_->loadRest(std::move(shown), shownNow);
    if (pieces)
        showInPieces(std::move(utf8), std::move(pieces->continuations));
    else
        showInPieces(std::nullopt, {});
    EditWin->clearErrorMarks();
    EditWin->document()->setModified(false);
    reportedAnchor_ = reportedPosition_ = 0;
    // No selection event came, so the toolbar is brought up to the new text here.
    showCaretPosition();
    showFontSize();
}

void TMainForm::showInPieces(std::optional<std::string> trueText, std::vector<int> continuations) {
    const bool inPieces = trueText.has_value();
    textShownInPieces_ = std::move(trueText);
    bytesShownInPieces_.clear();
    EditWin->setLinePieces(std::move(continuations));
    EditWin->setReadOnlyFor(CodeEditor::ReadOnlyReason::LongLines, inPieces);
    EditWin->setNote(inPieces ? qs(msg::kShownInPieces) : QString());
}

bool TMainForm::refusesChangeOfPieces() {
    if (!textShownInPieces_)
        return false;
    dialogs.message(std::string(msg::kShownInPieces));
    return true;
}

void TMainForm::loadEditorFromFile(const std::string& path) {
    std::string bytes = readFileBytes(path);
    EditorText loaded = editorTextFromFile(bytes);
    setEditorText(std::move(loaded.utf8));
    editorEncoding = loaded.encoding;
    // Nothing can change a file shown in pieces: Save writes back exactly what was read.
    if (textShownInPieces_)
        bytesShownInPieces_ = std::move(bytes);
    knownDiskCopy.remember(path);
}

void TMainForm::writeEditorToFile(const std::string& path) {
    if (knownDiskCopy.changeOf(path) == DiskChange::Changed) {
        switch (dialogs.confirmYesNoCancel(
            fileQuestionText(path, msg::kChangedOnDiskQuestion, kFlavour))) {
            case Answer::Yes:
                break;
            case Answer::No:
                // The editor now holds exactly the file, so there is nothing to save; Run
                // still waits for a compile, as the text differs from the one compiled.
                loadEditorFromFile(path);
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
    knownDiskCopy.remember(path);
}

bool TMainForm::isModified() const {
    return EditWin->document()->isModified();
}

void TMainForm::setModified(bool modified) {
    EditWin->document()->setModified(modified);
}

void TMainForm::OpenMenuItemClick() {
    if (!okToDiscard())
        return;
    if (!dialogs.executeOpen(OpenDialog))
        return;
    rememberDialogFolder(OpenDialog.fileName);
    openFile(OpenDialog.fileName);
}

void TMainForm::openFile(const std::string& path) {
    if (!fileExists(path)) {
        dialogs.information(cannotOpenText(path, kFlavour));
        return;
    }
    errorListBox->clear();
    loadEditorFromFile(path);
    setCurrentFile(path);
    EditWin->setFocus();
    // Loaded is not compiled: Run waits for a compile.
    setModified(true);
    showFontSize();
    // The load put the caret at the start without a selection event.
    showCaretPosition();
    CheckTypeOfFile();
}

void TMainForm::openStartupFile(const std::string& path) {
    // The file's folder is where the student works: the dialogs start there too.
    rememberDialogFolder(path);
    guarded(dialogs, [&] { openFile(path); });
}

void TMainForm::rememberDialogFolder(const std::string& chosenPath) {
    if (!chosenPath.empty())
        lastDialogFolder_ = folderPart(chosenPath, kFlavour);
    const std::string start =
        dialogStartFolder(userDir, lastDialogFolder_, QDir::homePath().toStdString(), kFlavour);
    OpenDialog.initialFolder = start;
    SaveDialog.initialFolder = start;
}

void TMainForm::SaveMenuItemClick() {
    saveDocument();
}

void TMainForm::SaveAsMenuItemClick() {
    dialogs.message(saveAsWarningText(javaFileName, kFlavour));
    saveAsDialog({});
    EditWin->setFocus();
}

void TMainForm::ExitMenuItemClick() {
    close();
}

void TMainForm::FormCloseQuery(bool& CanClose) {
    CanClose = okToDiscard();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A failed save inside the question keeps the window open.
    bool canClose = false;
    guarded(dialogs, [&] { FormCloseQuery(canClose); });
    if (canClose)
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------------------
// Editor services

void TMainForm::showCaretPosition() {
    int line = 0;
    int column = 0;
    if (EditWin->showsLinePieces()) {
        // The file's own line and column, not the piece's.
        const auto [fileLine, fileColumn] =
            EditWin->fileLineAndColumnAt(EditWin->textCursor().selectionStart());
        line = fileLine;
        column = fileColumn + 1;
    } else {
        GetCaretLineCol(DocumentLines(*EditWin->document()), EditWin->textCursor().selectionStart(),
                        line, column);
    }
    lineCharLabel->setText(qs(caretPositionText(line, column)));
}

void TMainForm::showFontSize() {
    double points = EditWin->currentCharFormat().fontPointSize();
    if (points <= 0)
        points = EditWin->unzoomedPointSize();
    FontSizeCombo->setEditText(qs(fontSizeText(qRound(points))));
}

void TMainForm::setBold(bool on) {
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    EditWin->mergeCurrentCharFormat(format);
}

void TMainForm::readModifierKeys(Qt::KeyboardModifiers modifiers) {
    ctrlDown = modifiers.testFlag(Qt::ControlModifier);
}

void TMainForm::EditWinSelectionChange() {
    showFontSize();
    showCaretPosition();
    if (needsOpenReminder(javaFileName))
        dialogs.message(std::string(msg::kOpenOrNewReminder));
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
        QTextCharFormat format;
        format.setFontPointSize(input.points);
        EditWin->mergeCurrentCharFormat(format);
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
    EditWin->cut();
}

void TMainForm::CopyMenuItemClick() {
    EditWin->copy();
}

void TMainForm::PasteMenuItemClick() {
    EditWin->paste();
}

void TMainForm::UndoMenuItemClick() {
    EditWin->undo();
}

void TMainForm::RedoMenuItemClick() {
    EditWin->redo();
}

void TMainForm::Print1Click() {
    finishLoading();
    // Zoom is for the screen only: the pages get the text's own sizes.
    const CodeEditor::ZoomPause unzoomed(*EditWin);
    // Lines out of view may not have their colours yet; the pages show every line.
    EditWin->colourWholeText();
    printTextView(dialogs, *PrintDialog, *EditWin, javaFileName);
}

// ---------------------------------------------------------------------------------------
// Key events, turned into the editor's and the font-size box's handlers

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditWin)
        return filterEditorKey(event);
    if (watched == FontSizeCombo || (FontSizeCombo && watched == FontSizeCombo->lineEdit()))
        return filterFontSizeBox(event);
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::filterEditorKey(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        // A key that goes past what is in of a large file takes the rest in first.
        if (loader_->keyNeedsTheRest(*keyEvent))
            finishLoading();
        if (wouldWriteText(*keyEvent))
            explainReadOnly();
        guarded(dialogs, [&] { EditWinKeyDown(key, keyEvent->modifiers()); });
        const QString text = keyEvent->text();
        if (text.size() == 1) {
            QChar typed = text.front();
            guarded(dialogs, [&] { EditWinKeyPress(typed); });
            if (typed.isNull())
                return true;
        }
        // Shift+Enter would put a line separator inside a line; the file knows only lines.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            keyEvent->modifiers().testFlag(Qt::ShiftModifier)) {
            // A read-only editor (Indent Code at work, a large file going in) takes no break.
            if (!EditWin->isReadOnly())
                EditWin->textCursor().insertBlock();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->isAutoRepeat())
            return false;
        int key = keyEvent->key();
        guarded(dialogs, [&] { EditWinKeyUp(key, keyEvent->modifiers()); });
    }
    return false;
}

void TMainForm::explainReadOnly() {
    // Say why the editor takes no typing rather than ignore the student. A file shown in pieces
    // stays so after it is all in, so that is the reason worth telling.
    std::string_view why;
    if (EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::LongLines))
        why = msg::kShownInPieces;
    else if (EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::Loading))
        why = msg::kStillOpening;
    else
        return;
    QToolTip::showText(EditWin->viewport()->mapToGlobal(EditWin->cursorRect().bottomLeft()),
                       qs(why), EditWin);
}

bool TMainForm::filterFontSizeBox(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
            QChar typed(13);
            guarded(dialogs, [&] { FontSizeComboKeyPress(typed); });
            return typed.isNull();
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        if (!keyEvent->isAutoRepeat())
            guarded(dialogs, [&] { FontSizeComboKeyUp(key, keyEvent->modifiers()); });
    } else if (event->type() == QEvent::FocusOut) {
        // Opening the drop-down list or switching to another application is no exit.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            runGuarded(&TMainForm::FontSizeComboExit);
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Find and replace

SearchOptions TMainForm::searchOptions(SearchDialog* dialog) {
    return {dialog->matchCase(), dialog->wholeWord()};
}

void TMainForm::selectInEditor(int start, int count) {
    QTextCursor cursor = EditWin->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + count, QTextCursor::KeepAnchor);
    EditWin->setTextCursor(cursor);
}

void TMainForm::findAndSelect(SearchDialog* dialog) {
    EditorBuffer buffer = editorBuffer();
    if (!tovin::findAndSelect(buffer, dialog->findText(), searchOptions(dialog))) {
        dialogs.information(std::string(msg::kNoMatchFound));
        return;
    }
    EditWin->setFocus();
    selectInEditor(buffer.selectionStart, buffer.selectionLength);
}

EditorBuffer TMainForm::editorBuffer() const {
    const QTextCursor cursor = EditWin->textCursor();
    return {editorSearchText(*EditWin), cursor.selectionStart(),
            cursor.selectionEnd() - cursor.selectionStart()};
}

ReplacementObserver TMainForm::mirrorReplacements(const QString& replacement) {
    // The search works on a copy of the text; each of its edits is made on the document too,
    // through a cursor of its own so that no selection event fires in between.
    return [this, replacement](int position, int length) {
        QTextCursor cursor(EditWin->document());
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.insertText(replacement);
    };
}

bool TMainForm::replaceNext(SearchDialog* dialog) {
    EditorBuffer buffer = editorBuffer();
    const std::u16string replacement = dialog->replaceText();
    if (!tovin::replaceNext(buffer, dialog->findText(), replacement, searchOptions(dialog),
                            mirrorReplacements(QString::fromStdU16String(replacement))))
        return false;
    EditWin->setFocus();
    selectInEditor(buffer.selectionStart, buffer.selectionLength);
    return true;
}

void TMainForm::FindMenuItemClick() {
    FindDialog->showModeless();
}

void TMainForm::ReplaceMenuItemClick() {
    ReplaceDialog->showModeless();
}

void TMainForm::FindDialogFind(SearchDialog* dialog) {
    finishLoading();
    findAndSelect(dialog);
}

void TMainForm::ReplaceDialogReplace(SearchDialog* dialog) {
    finishLoading();
    if (refusesChangeOfPieces())
        return;
    if (!dialog->replaceAllChosen()) {
        if (!replaceNext(dialog))
            dialogs.information(std::string(msg::kNoMatchFound));
        return;
    }
    EditorBuffer buffer = editorBuffer();
    const std::u16string replacement = dialog->replaceText();
    QTextCursor editBlock(EditWin->document());
    // One edit block, so that Undo takes back the whole Replace All.
    editBlock.beginEditBlock();
    const int count =
        tovin::replaceAll(buffer, dialog->findText(), replacement, searchOptions(dialog),
                          mirrorReplacements(QString::fromStdU16String(replacement)));
    editBlock.endEditBlock();
    if (count > 0) {
        EditWin->setFocus();
        selectInEditor(buffer.selectionStart, buffer.selectionLength);
    }
    dialogs.message(replaceAllMessage(count));
}

// ---- New programs, text tools, viewer windows, Indent Code ----

void TMainForm::NewSwingDrawClick() {
    startNewProgram(*this, NewProgramKind::SwingDraw);
}

void TMainForm::NewSwingTextClick() {
    startNewProgram(*this, NewProgramKind::SwingText);
}

void TMainForm::NewGUIApplication1Click() {
    startNewProgram(*this, NewProgramKind::AwtApplic);
}

void TMainForm::NewConsoleApplication1Click() {
    startNewProgram(*this, NewProgramKind::Console);
}

void TMainForm::NewClassClick() {
    startNewProgram(*this, NewProgramKind::ClassOnly);
}

void TMainForm::NewApplet1Click() {
    startNewApplet(*this);
}

void TMainForm::LinesContaining1Click() {
    if (javaFileName.empty())
        return;
    saveCurrentFile();
    LinesContForm = new TLinesContForm(this, dialogs, javaFileName);
    LinesContForm->show();
}

void TMainForm::SpellCrossReferenceClick() {
    if (javaFileName.empty())
        return;
    saveCurrentFile();
    CReferenceForm = new TCReferenceForm(this, dialogs, javaFileName);
    CReferenceForm->show();
}

void TMainForm::CodeTemplatesClick() {
    TemplateForm = new TTemplateForm(this);
    TemplateForm->show();
}

void TMainForm::HelpTovinDisplayClick() {
    HelpForm = new THelpForm(this, dialogs, helpFilePath(startDir, kFlavour));
    HelpForm->show();
}

void TMainForm::AboutDisplayClick() {
    AboutForm = new TAboutForm(this, aboutFilePath(startDir, kFlavour));
    AboutForm->show();
}

void TMainForm::PrettyPrint1Click() {
    finishLoading();
    if (javaFileName.empty())
        return;
    const std::string refusal = indentCodeRefusal(fileBytesFromEditor(editorText(), editorEncoding),
                                                  editorEncoding, javaFileName, kFlavour);
    if (!refusal.empty()) {
        dialogs.message(refusal);
        return;
    }
    saveCurrentFile();
    const IndentCodePlan plan = planIndentCode(javaFileName, startDir, kFlavour);
    if (!copySafeOriginal(javaFileName, plan.safeCopyPath))
        dialogs.message(std::string(msg::kSafeCopyFailed));
    const std::string indentedFile = javaFileName;
    const ProgramRun run = [&] {
        // The reload below replaces the editor's text, so nothing may be typed meanwhile.
        const EditorFreeze freeze(
            *EditWin, {CutMenuItem, PasteMenuItem, ReplaceMenuItem, UndoMenuItem, RedoMenuItem},
            {ReplaceDialog});
        return runProgramAndWait(plan.strell.program, plan.strell.arguments,
                                 plan.strell.workingFolder);
    }();
    dialogs.message(indentCodeReport(run.started, run.exitCode, run.output));
    errorListBox->clear();
    // strell leaves the file as it was when it fails: the editor already holds it, as saved.
    // A file opened during the wait is not replaced by the indented one.
    if (!run.started || run.exitCode != 0 || javaFileName != indentedFile)
        return;
    loadEditorFromFile(javaFileName);
    EditWin->setFocus();
    setModified(true);
}

void TMainForm::ChangeCase1Click() {
    finishLoading();
    if (refusesChangeOfPieces())
        return;
    if (ChangeCaseDlg == nullptr)
        ChangeCaseDlg = new TChangeCaseDlg(this);
    if (ChangeCaseDlg->exec() != QDialog::Accepted)
        return;
    const QString selected = selectionWithLineFeeds(EditWin->textCursor().selectedText());
    const auto converted = convertCase(ChangeCaseDlg->caseChoice(), selected.toStdString());
    if (!converted) {
        dialogs.message(std::string(msg::kUnknownFormatting));
        return;
    }
    replaceSelectionChars(*converted);
}

void TMainForm::replaceSelectionChars(const std::string& converted) {
    const std::vector<std::string> pieces = selectionPiecesToWrite(converted);
    if (pieces.empty())
        return;
    // Detached and unpainted while the characters change: no selection event per character.
    const QSignalBlocker blocker(EditWin);
    EditWin->setUpdatesEnabled(false);
    QTextCursor writer(EditWin->document());
    writer.beginEditBlock();
    int position = EditWin->textCursor().selectionStart();
    int afterLastWritten = position;
    for (const std::string& piece : pieces) {
        for (const QChar c : qs(piece)) {
            writer.setPosition(position);
            writer.setPosition(position + 1, QTextCursor::KeepAnchor);
            // Only changed letters are rewritten, each in its own format (bold stays bold).
            if (writer.selectedText() != QString(c))
                writer.insertText(QString(c), writer.charFormat());
            afterLastWritten = ++position;
        }
        ++position;  // the line break between two pieces stays as it is
    }
    writer.endEditBlock();
    QTextCursor caret = EditWin->textCursor();
    caret.setPosition(afterLastWritten);
    EditWin->setTextCursor(caret);
    EditWin->setUpdatesEnabled(true);
}

// =======================================================================================
// Compile, run, the Java system, the batch compile and the program kind
// =======================================================================================

ToolchainState TMainForm::toolchainState() const {
    ToolchainState state{javaFileName, javaSystemDir, startDir, networked, xlintOn, kFlavour};
    state.hasClassesArchive = javaSystemHasClassesArchive(javaSystemDir, kFlavour);
    state.workFilesDir = filePlaces.workFiles;
    return state;
}

void TMainForm::showListItems(const std::vector<std::string>& items) {
    errorListBox->clear();
    for (const auto& item : items)
        errorListBox->addItem(qs(item));
}

void TMainForm::CompileButtonClick() {
    if (const auto refusal = compileRefusal(toolchainState()); !refusal.empty()) {
        dialogs.message(std::string(refusal));
        return;
    }
    if (isUntitledDocument(javaFileName))
        saveCurrentFile();
    CompileApplic();
}

void TMainForm::CompileApplic() {
    // A path that would break the batch line is refused before anything is written.
    const auto plan = planCompile(toolchainState());
    if (!plan.ok()) {
        dialogs.message(plan.refusal());
        return;
    }
    // A compile that stops half way leaves no class that Run may trust.
    compiledSource_.reset();
    EditWin->clearErrorMarks();
    std::pair<std::string, std::string> compiling{javaFileName, editorText()};
    writeEditorToFile(javaFileName);
    setModified(false);
    makeFolderCurrent(plan->workingDir);
    writeCompileWorkFiles(plan.value(), kFlavour);
    makeFolderCurrent(plan->workingDir);
    runAndWait(plan->batchPath, {}, dialogs, this, plan->consoleTitle);
    makeFolderCurrent(plan->workingDir);
    LoadCompileErrors(std::string(kCompileErrorsName));
    compiledSource_ = std::move(compiling);
    if (const auto note =
            utf16CompileNote(editorEncoding, javaFileName, errorListBox->count() > 0, kFlavour))
        errorListBox->addItem(qs(*note));
    dialogs.message(std::string(msg::kCompilationFinished));
}

void TMainForm::LoadCompileErrors(const std::string& fileName) {
    finishLoading();
    // Read before the list is cleared: a missing file leaves the old messages.
    const std::vector<std::string> items =
        tovin::LoadCompileErrors(fileName, javaFileName, kFlavour);
    showListItems(items);
    EditWin->setErrorMarks(errorMarksFrom(items, javaFileName, kFlavour));
    Hints->addCompileHints(javaFileName);
}

void TMainForm::ErrorListBoxClick() {
    finishLoading();
    QTextCursor caret = EditWin->textCursor();
    caret.setPosition(caret.selectionStart());
    EditWin->setTextCursor(caret);
    const QListWidgetItem* item = errorListBox->currentItem();
    if (item == nullptr || !item->isSelected())
        return;
    int line = ErrorLineIn(item->text().toStdString(), javaFileName, kFlavour);
    if (line < 0)
        line = Hints->lineOf(*item, javaFileName);
    if (line <= 0)
        return;
    positionToLine(line);
    // The student goes on typing at the line; the list keeps its selected message.
    EditWin->setFocus();
}

void TMainForm::positionToLine(int n) {
    if (EditWin->showsLinePieces()) {
        // All pieces of the file's line n.
        const auto [start, end] = EditWin->rangeOfFileLine(std::max(n, 1) - 1);
        selectInEditor(start, end - start);
        return;
    }
    // The line's place is counted with CR LF breaks, then turned into the editor's positions.
    const std::u16string text = editorSearchText(*EditWin);
    const LineSelection line = tovin::positionToLine(text, n);
    const int start = editorPosOfCharPos(text, line.start);
    const int end = editorPosOfCharPos(text, line.start + line.length);
    selectInEditor(start, end - start);
}

bool TMainForm::compiledSinceChange() const {
    return compiledSource_ && compiledSource_->first == javaFileName &&
           compiledSource_->second == editorText();
}

std::string TMainForm::currentRunRefusal() const {
    return std::string(
        runRefusal(toolchainState(), isModified(), compiledSinceChange(), errorListBox->count()));
}

void TMainForm::RunButtonClick() {
    const auto refusal = currentRunRefusal();
    if (!refusal.empty()) {
        dialogs.message(std::string(refusal));
        return;
    }
    if (isApplet)
        runApplet();
    else
        runApplic(isGUIApplic);
}

void TMainForm::runApplic(bool windowed) {
    runPlanned(planRun(toolchainState(), false, windowed));
}

void TMainForm::runApplet() {
    runPlanned(planRun(toolchainState(), true, isGUIApplic));
}

void TMainForm::runPlanned(const Checked<RunPlan>& plan) {
    if (!plan.ok()) {
        dialogs.message(plan.refusal());
        return;
    }
    makeFolderCurrent(plan->workingDir);
    writeRunBatch(plan.value(), kFlavour);
    makeFolderCurrent(plan->workingDir);
    runAndWait(std::string(kRunBatchName), std::string(plan->waitMessage), dialogs, this,
               plan->consoleTitle, [this](const QString& line) { consoleLineClicked(line); });
    makeFolderCurrent(plan->workingDir);
    if (plan->showRunErrors)
        ShowRunErrors(std::string(kRunErrorsName));
    if (!plan->doneMessage.empty())
        dialogs.message(std::string(plan->doneMessage));
}

void TMainForm::ShowRunErrors(const std::string& fileName) {
    makeFolderCurrent(TovinWorkingDir(networked, javaFileName, filePlaces.workFiles, kFlavour));
    if (const auto items = loadRunErrors(fileName, kFlavour)) {
        showListItems(*items);
        Hints->addRunHints();
    }
}

void TMainForm::consoleLineClicked(const QString& line) {
    const int n = Hints->traceLineOf(line, javaFileName);
    if (n <= 0)
        return;
    positionToLine(n);
    raise();
    activateWindow();
}

void TMainForm::HideDeprecatnormal1Click() {
    xlintOn = false;
}

void TMainForm::ShowDeprecations1Click() {
    xlintOn = true;
}

void TMainForm::ConfigureJavaClick() {
    if (dialogs.confirmYesNo(std::string(msg::configureJavaQuestion(kFlavour))) != Answer::Yes)
        return;
    OpenDialogExe.fileName.clear();
    OpenDialogExe.title = msg::javaLauncherDialogTitle(kFlavour);
    OpenDialogExe.filter = msg::javaLauncherFilter(kFlavour);
    OpenDialogExe.initialFolder = javaLauncherStartFolder(javaSystemDir, kFlavour);
    OpenDialogExe.fileName = javaLauncherStartName(javaSystemFound, kFlavour);
    if (!dialogs.executeOpen(OpenDialogExe))
        return;
    const JavaConfiguration chosen = configureJavaFromLauncher(OpenDialogExe.fileName, kFlavour);
    if (!chosen.accepted) {
        dialogs.message(chosen.message);
        return;
    }
    javaSystemDir = chosen.javaSystemDir;
    javaSystemFound = false;
    dialogs.message(chosen.message);
    makeFolderCurrent(startDir);
    writeSettingsFile(filePlaces.settingsToWrite, {javaSystemDir, networked, userDir}, kFlavour);
}

void TMainForm::CurrentjavaSystem1Click() {
    dialogs.message(currentJavaSystemText(JavaSystemAtStart{javaSystemDir, javaSystemFound}));
}

void TMainForm::CompileAbatch1Click() {
    if (dialogs.confirmYesNo(std::string(msg::batchIntroQuestion(kFlavour))) == Answer::Yes)
        compileAll();
}

void TMainForm::compileAll() {
    OpenDialogBatch.fileName.clear();
    OpenDialogBatch.title = msg::kBatchListDialogTitle;
    if (!dialogs.executeOpen(OpenDialogBatch))
        return;
    const std::string listPath = OpenDialogBatch.fileName;
    if (!fileExists(listPath)) {
        dialogs.information(batchListMissingText(listPath, kFlavour));
        return;
    }
    bool first = true;
    for (const std::string& path : batchListEntries(readFileBytes(listPath), kFlavour)) {
        if (dialogs.confirmYesNo(batchQuestionText(path)) != Answer::Yes)
            break;
        // The first file replaces the document in the editor: its changes are offered for
        // saving once, and keeping them stops the batch.
        if (first && !okToDiscard())
            break;
        first = false;
        compileOneFromBatch(path);
    }
    dialogs.message(std::string(msg::kBatchCompleted));
}

void TMainForm::compileOneFromBatch(const std::string& path) {
    errorListBox->clear();
    loadEditorFromFile(path);
    // The caption names the file in the editor, so that it never names another one.
    setCurrentFile(path);
    EditWin->setFocus();
    setModified(true);
    showFontSize();
    CheckTypeOfFile();
    CompileApplic();
}

void TMainForm::RunWithInputClick() {
    Checker->chooseAndCheck();
}

void TMainForm::LastRunOutputClick() {
    const QTextDocument* transcript = lastTranscript();
    if (transcript == nullptr) {
        dialogs.message("No program has run in the console yet.");
        return;
    }
    auto* window = new RunTranscriptWindow(dialogs, *transcript, this);
    window->show();
}

void TMainForm::CheckTypeOfFile() {
    const TypeCheck check =
        tovin::CheckTypeOfFile(editorText(), javaFileName, isGUIApplic, kFlavour);
    isApplet = check.kind.isApplet;
    isGUIApplic = check.kind.isGUIApplic;
    if (check.pageToWrite) {
        dialogs.message(std::string(msg::kAppletPageWillBeCreated));
        writeFileBytes(check.pageToWrite->path, check.pageToWrite->bytes);
    }
}

void TMainForm::ShowHtml1Click() {
    if (const auto shown = showHtmlMessage(isApplet, javaFileName))
        dialogs.message(*shown);
}
