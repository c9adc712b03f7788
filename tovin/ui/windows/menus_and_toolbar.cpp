/*
 * Holds the main window's menus and its Compile and Run buttons as constant tables, and walks them
 * to create the actions and widgets. Each row names a field of the form by member pointer, and the
 * builders store what they create there. Handlers are not connected here but passed to the connect
 * function that the caller supplies. The order of the rows is the order on screen. form.MainMenu1
 * must exist before buildMainMenus runs, while buildToolBar makes its own bar.
 */
#include "menus_and_toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "RichEditUtils.h"
#include "accessibility.h"
#include "messages.h"
#include "tovincode.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {

using Kind = MenuItemRow::Kind;
using F = TMainForm;

// Each row gives kind, member, object name, caption, keys and handler, in that order. The
// separators have a null handler but do name a member, so the form keeps them like the other
// items. An ampersand in a caption marks the letter that picks the item from the open menu.
constexpr MenuItemRow kFileItems[] = {
    {Kind::Item, &F::NewSwingDraw, "NewSwingDraw", "New Swing Drawing Applic...", "",
     &F::NewSwingDrawClick},
    {Kind::Item, &F::NewSwingText, "NewSwingText", "New Swing TextField Applic...", "",
     &F::NewSwingTextClick},
    {Kind::Item, &F::NewGUIApplication1, "NewGUIApplication1", "New AWT Applic...", "",
     &F::NewGUIApplication1Click},
    {Kind::Item, &F::NewApplet1, "NewApplet1", "New AWT Applet...", "", &F::NewApplet1Click},
    {Kind::Item, &F::NewConsoleApplication1, "NewConsoleApplication1", "New Console Application...",
     "", &F::NewConsoleApplication1Click},
    {Kind::Item, &F::NewClass, "NewClass", "New Class...", "", &F::NewClassClick},
    {Kind::Item, &F::NewClassInFolder, "NewClassInFolder", "New Class in This Folder...", "",
     &F::NewClassInFolderClick},
    {Kind::Item, &F::OpenMenuItem, "OpenMenuItem", "&Open...", "Ctrl+O", &F::OpenMenuItemClick},
    {Kind::Separator, &F::N1, "N1", "", "", nullptr},
    {Kind::Item, &F::SaveMenuItem, "SaveMenuItem", "&Save", "Ctrl+S", &F::SaveMenuItemClick},
    {Kind::Item, &F::SaveAsMenuItem, "SaveAsMenuItem", "Save &As...", "", &F::SaveAsMenuItemClick},
    {Kind::Item, &F::CloseTabItem, "CloseTabItem", "Close Tab", "Ctrl+W", &F::closeCurrentTab},
    {Kind::Separator, &F::N2, "N2", "", "", nullptr},
    {Kind::Item, &F::Print1, "Print1", "Print...", "", &F::Print1Click},
    {Kind::Separator, &F::N4, "N4", "", "", nullptr},
    {Kind::Item, &F::ExitMenuItem, "ExitMenuItem", "E&xit", "", &F::ExitMenuItemClick},
};

// The keys of Cut, Copy and Paste are part of their captions; the editor handles them itself.
constexpr MenuItemRow kEditItems[] = {
    {Kind::Item, &F::CutMenuItem, "CutMenuItem", "Cu&t        Ctrl + X", "", &F::CutMenuItemClick},
    {Kind::Item, &F::CopyMenuItem, "CopyMenuItem", "&Copy     Ctrl + C", "", &F::CopyMenuItemClick},
    {Kind::Item, &F::PasteMenuItem, "PasteMenuItem", "&Paste     Ctrl + V", "",
     &F::PasteMenuItemClick},
    {Kind::Separator, &F::N3, "N3", "", "", nullptr},
    {Kind::Item, &F::FindMenuItem, "FindMenuItem", "&Find...", "Ctrl+F", &F::FindMenuItemClick},
    {Kind::Item, &F::ReplaceMenuItem, "ReplaceMenuItem", "R&eplace...", "Ctrl+R",
     &F::ReplaceMenuItemClick},
    {Kind::Item, &F::UndoMenuItem, "UndoMenuItem", "&Undo", "Ctrl+Z", &F::UndoMenuItemClick},
    {Kind::Item, &F::RedoMenuItem, "RedoMenuItem", "&Redo", "Ctrl+Y; Ctrl+Shift+Z",
     &F::RedoMenuItemClick},
};

// A blank row is an ordinary action with an empty caption, not a dividing line. The plain ones
// have neither member nor name, so the form keeps no pointer to them. The disabled one is kept as
// PrettyPrint and is greyed out; the command that indents code is PrettyPrint1.
constexpr MenuItemRow kToolsItems[] = {
    {Kind::Item, &F::PrettyPrint1, "PrettyPrint1", "Indent Code", "", &F::PrettyPrint1Click},
    {Kind::BlankRow, nullptr, "", "", "", nullptr},
    {Kind::Item, &F::LinesContaining1, "LinesContaining1", "Lines Containing...", "",
     &F::LinesContaining1Click},
    {Kind::Item, &F::CodeTemplates, "CodeTemplates", "Code Templates...", "",
     &F::CodeTemplatesClick},
    {Kind::Item, &F::SpellCrossReference, "SpellCrossReference", "Spell/Cross Reference", "",
     &F::SpellCrossReferenceClick},
    {Kind::DisabledBlankRow, &F::PrettyPrint, "PrettyPrint", "", "", nullptr},
    {Kind::Item, &F::ShowHtml1, "ShowHtml1", "Show Html for Applet", "", &F::ShowHtml1Click},
    {Kind::Item, &F::ConfigureJava, "ConfigureJava", "Configure Java", "", &F::ConfigureJavaClick},
    {Kind::Item, &F::CurrentjavaSystem1, "CurrentjavaSystem1", "Current Java System", "",
     &F::CurrentjavaSystem1Click},
    {Kind::BlankRow, nullptr, "", "", "", nullptr},
    {Kind::Item, &F::HideDeprecatnormal1, "HideDeprecatnormal1", "Hide XLint warnings (normal)", "",
     &F::HideDeprecatnormal1Click},
    {Kind::Item, &F::ShowDeprecations1, "ShowDeprecations1", "Show XLint warnings", "",
     &F::ShowDeprecations1Click},
    {Kind::BlankRow, nullptr, "", "", "", nullptr},
    {Kind::Item, &F::CompileAbatch1, "CompileAbatch1", "Compile A Batch of Files...", "",
     &F::CompileAbatch1Click},
    {Kind::Separator, &F::N5, "N5", "", "", nullptr},
    {Kind::Item, &F::RunWithInput, "RunWithInput", "Run With Input...", "", &F::RunWithInputClick},
    {Kind::Item, &F::MainClass, "MainClass", "Main Class...", "", &F::MainClassClick},
    {Kind::Item, &F::LastRunOutput, "LastRunOutput", "Last Run Output", "", &F::LastRunOutputClick},
};

// The trailing dots are part of the captions, and neither item has a key of its own.
constexpr MenuItemRow kHelpItems[] = {
    {Kind::Item, &F::HelpTovinDisplay, "HelpTovinDisplay", "Help on Tovin...", "",
     &F::HelpTovinDisplayClick},
    {Kind::Item, &F::AboutDisplay, "AboutDisplay", "About...", "", &F::AboutDisplayClick},
};

// The items column is a span made from the whole array, so its length comes along and a row added
// to a table above needs no count changed here.
constexpr MenuRow kMenus[] = {
    {&F::FileMenu, "FileMenu", "&File", kFileItems},
    {&F::EditMenu, "EditMenu", "&Edit", kEditItems},
    {&F::ToolsMenu, "ToolsMenu", "&Tools", kToolsItems},
    {&F::HelpMenu, "HelpMenu", "Help", kHelpItems},
};

// The width is in pixels and belongs to the row, since the button gets a fixed size and does not
// grow with its caption. The hint becomes the tooltip and the last text the accessible
// description.
constexpr ToolButtonRow kToolButtons[] = {
    {&F::CompileButton, "CompileButton", tovin::msg::kCompileCaption, tovin::msg::kCompileHint, 75,
     &F::CompileButtonClick, "Compile the program before running it."},
    // The tooltip keeps its own words; a reader hears these.
    {&F::RunButton, "RunButton", tovin::msg::kRunCaption, tovin::msg::kRunHint, 71,
     &F::RunButtonClick, "Run the program or applet."},
};

// The caret box is sized for these: a file of ten million lines, and a long line.
constexpr int kWidestCaretLine = 9'999'998;
// Both numbers serve only to measure the caret box; they limit neither files nor lines.
constexpr int kWidestCaretColumn = 99'999;

// Makes one action, which the menu owns. Storing it in the form and connecting its handler are
// left to buildMainMenus.
QAction* addRow(QMenu& menu, const MenuItemRow& row) {
    QAction* item = row.kind == Kind::Separator ? menu.addSeparator() : menu.addAction(row.caption);
    item->setObjectName(row.name);
    // The list form allows several keys for one item: "Ctrl+Y; Ctrl+Shift+Z" gives Redo two
    // shortcuts. An empty string is passed over, so the item gets none.
    if (*row.keys != '\0')
        item->setShortcuts(QKeySequence::listFromString(row.keys));
    // Only this kind is greyed out; a plain BlankRow stays enabled although it does nothing.
    if (row.kind == Kind::DisabledBlankRow)
        item->setEnabled(false);
    return item;
}

}  // namespace

// The span points into a table that lives as long as the program, so callers may keep it.
std::span<const MenuRow> mainMenuRows() {
    return kMenus;
}

std::span<const ToolButtonRow> toolButtonRows() {
    return kToolButtons;
}

// Goes through the menus and their rows once. Calling it again would add a second set of menus and
// point the form's fields at the new ones.
void buildMainMenus(TMainForm& form,
                    const std::function<void(QAction*, MainFormHandler)>& connect) {
    for (const MenuRow& menuRow : mainMenuRows()) {
        QMenu* menu = form.MainMenu1->addMenu(menuRow.caption);
        menu->setObjectName(menuRow.name);
        // The dot binds tighter than the pointer-to-member operator, so this sets the field of
        // form that menuRow.member names.
        form.*menuRow.member = menu;
        for (const MenuItemRow& row : menuRow.items) {
            QAction* item = addRow(*menu, row);
            // Stored before connect is called, so the caller's function may already read the field
            // for this item.
            if (row.member != nullptr)
                form.*row.member = item;
            if (row.handler != nullptr)
                connect(item, row.handler);
        }
    }
}

// Lays out the bar from left to right: the table's buttons, the line label, the caret box, the
// size label and the size box. The widgets are children of the bar and are deleted with it. The
// size box is left empty and not editable here; setUpFontSizeBox does that part.
void buildToolBar(TMainForm& form,
                  const std::function<void(QPushButton*, MainFormHandler)>& connect) {
    // A reference to the form's own pointer, like those further down, so the assignment fills the
    // form's field and not a local copy.
    QToolBar*& ToolBar1 = form.ToolBar1;
    // A reader says the bar by its title, not by the object name tools find it by, and adds
    // "tool bar" itself: a title of "Tool bar" was heard twice.
    ToolBar1 = form.addToolBar(QObject::tr("Compile and run"));
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setFixedHeight(33);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    const QFont buttonFont("MS Sans Serif", 10);
    for (const ToolButtonRow& row : toolButtonRows()) {
        auto* button = new QPushButton(qs(row.caption), ToolBar1);
        button->setObjectName(row.name);
        button->setFixedSize(row.width, 22);
        button->setToolTip(qs(row.hint));
        button->setAccessibleDescription(qs(row.description));
        button->setFont(buttonFont);
        // The form's field for this button is set two lines later, so connect must work with the
        // button it is handed.
        connect(button, row.handler);
        ToolBar1->addWidget(button);
        form.*row.member = button;
    }
    QLabel*& lineLabel = form.lineLabel;
    QLabel*& lineCharLabel = form.lineCharLabel;
    QLabel*& Label1 = form.Label1;
    QComboBox*& FontSizeCombo = form.FontSizeCombo;
    lineLabel = new QLabel(qs(msg::kLineLabelText), ToolBar1);
    lineLabel->setObjectName("lineLabel");
    lineCharLabel = new QLabel(ToolBar1);
    lineCharLabel->setObjectName("lineCharLabel");
    // A label paints no background of its own unless told to. Midlight is a role that the high
    // contrast palette sets too, so the box changes with it.
    lineCharLabel->setAutoFillBackground(true);
    lineCharLabel->setBackgroundRole(QPalette::Midlight);
    // The font must be set before the width is worked out below, because the measuring uses the
    // label's own font metrics.
    for (QLabel* label : {lineLabel, lineCharLabel})
        label->setFont(buttonFont);
    // Wide enough for a file of millions of lines, so the number is never cut, and never
    // narrower than the usual box; fixed, so the toolbar does not shift as the caret moves.
    const int widestText = lineCharLabel->fontMetrics().horizontalAdvance(
        qs(caretPositionText(kWidestCaretLine, kWidestCaretColumn)));
    // With a margin of 0, a widest text of 180 pixels gives max(142, 188) = 188, and one of 100
    // pixels gives max(142, 108) = 142.
    lineCharLabel->setFixedWidth(std::max(142, widestText + 2 * lineCharLabel->margin() + 8));
    Label1 = new QLabel(qs(msg::kFontSizeLabelText), ToolBar1);
    Label1->setObjectName("Label1");
    FontSizeCombo = new QComboBox(ToolBar1);
    FontSizeCombo->setObjectName("FontSizeCombo");
    FontSizeCombo->setFixedWidth(46);
    // A click gives the box the focus, but Tab passes it by.
    FontSizeCombo->setFocusPolicy(Qt::ClickFocus);
    for (QLabel* label : {lineLabel, lineCharLabel, Label1}) {
        // Under the default format a label shows text that looks like markup as rich text.
        label->setTextFormat(Qt::PlainText);
        ToolBar1->addWidget(label);
    }
    ToolBar1->addWidget(FontSizeCombo);
    // As high as the bar's row, and fixed: the new text of every caret move then lays out
    // nothing of the window again.
    int rowHeight = 0;
    // Must come after the last addWidget, since actions() lists only what the bar holds by now.
    // Size hints of 22, 16 and 24 would give a row height of 24.
    for (QAction* item : ToolBar1->actions())
        if (const QWidget* widget = ToolBar1->widgetForAction(item))
            rowHeight = std::max(rowHeight, widget->sizeHint().height());
    lineCharLabel->setFixedHeight(rowHeight);
    // The bar's own button for what a narrow window cannot show has no name of its own.
    if (auto* more = ToolBar1->findChild<QToolButton*>("qt_toolbar_ext_button"))
        more->setAccessibleName(QObject::tr("More of the tool bar"));
    // A reader names the box by its label; the box's value is the size.
    Label1->setBuddy(FontSizeCombo);
}
