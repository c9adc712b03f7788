/*
 * Serves work by keyboard and screen reader: it speaks through an announcer in the status bar,
 * names the editor and the size entry, moves the focus between regions and error marks, and
 * switches the high contrast palette. The constructor adds the View items first, then restores the
 * saved contrast and watches the menus, so the form's MainMenu1 and ViewMenu must exist by then.
 * Steps that have to wait until Qt has moved the focus are put off with a timer of zero. For F6,
 * goToRegion picks the next region and focusRegion moves there.
 */
#include "reader_support.h"

#include <QAccessible>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include "accessibility.h"
#include "compile_hints.h"
#include "debug_pane.h"
#include "debug_session.h"
#include "editor_colours.h"
#include "folder_classes.h"
#include "font_size.h"
#include "message_hints.h"
#include "paths.h"
#include "qt_colours.h"
#include "tovincode.h"
#include "user_preferences.h"
#include "utf8_qstring.h"

using tovin::Region;

namespace {

// True when focused is region itself or lies inside it. Either may be null, which gives false:
// there may be no console shown, or no widget with the focus.
bool holds(const QWidget* region, const QWidget* focused) {
    return region != nullptr && focused != nullptr &&
           (region == focused || region->isAncestorOf(focused));
}

// Builds the palette from the page, text and link colours plus a few fixed greys. Setting a role
// without a group sets it for all groups, the disabled one included, so the greys for disabled
// text must come last or the text colour would replace them.
QPalette highContrastQtPalette() {
    const tovin::DesktopPalette colours = tovin::highContrastPalette();
    const QColor page = tovin::qColourOf(colours.page);
    const QColor text = tovin::qColourOf(colours.text);
    const QColor link = tovin::qColourOf(colours.link);
    QPalette palette(text, page);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
                      QPalette::ToolTipBase})
        palette.setColor(role, page);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                      QPalette::ToolTipText, QPalette::BrightText})
        palette.setColor(role, text);
    // Selected text is the page colour on the link colour, the reverse of a link on the page, so
    // both have the same contrast.
    palette.setColor(QPalette::Highlight, link);
    palette.setColor(QPalette::HighlightedText, page);
    palette.setColor(QPalette::Link, link);
    palette.setColor(QPalette::LinkVisited, link);
    palette.setColor(QPalette::PlaceholderText, QColor(0xc0, 0xc0, 0xc0));
    palette.setColor(QPalette::Midlight, QColor(0x30, 0x30, 0x30));
    // Greyed-out text still reads on black.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xa0, 0xa0, 0xa0));
    return palette;
}

}  // namespace

double desktopTextFactor() {
    return tovin::desktopTextFactor(QApplication::font().pointSizeF());
}

ReaderSupport::ReaderSupport(TMainForm& form) : QObject(&form), form_(form) {
    announcer_ = new tovin::Announcer(&form, "announcer");
    form.statusBar()->addWidget(announcer_, 1);
    addViewItems();
    // Checking the item sends toggled, which addViewItems has connected by now, so the palette
    // changes here as well. With no preference stored, the default of false leaves the desktop's
    // colours.
    if (tovin::readPreference(kHighContrastKey, false))
        highContrastItem->setChecked(true);
    for (QAction* item : form.MainMenu1->actions())
        if (item->menu() != nullptr)
            watchMenu(*item->menu());
    // Menus added after this one (by rooms made later) are watched as they come.
    form.MainMenu1->installEventFilter(this);
    form.installEventFilter(this);
}

void ReaderSupport::watchMenu(QMenu& menu) {
    // After the menu's item has run: a box it opened holds the focus by then.
    connect(&menu, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, &ReaderSupport::focusEditorIfFocusIsLost); });
}

// An open popup or modal box keeps its focus. Otherwise the focus counts as lost when no widget
// has it, when the menu bar still holds it, or when its widget is no longer visible. Focus in a
// visible widget, such as the message list, is left where it is.
void ReaderSupport::focusEditorIfFocusIsLost() {
    if (QApplication::activePopupWidget() != nullptr ||
        QApplication::activeModalWidget() != nullptr)
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused == form_.MainMenu1 || !focused->isVisible())
        form_.EditWin->setFocus(Qt::OtherFocusReason);
}

bool ReaderSupport::eventFilter(QObject* watched, QEvent* event) {
    // Pointers are only compared here: the form may be going, child by child.
    if (watched == form_.MainMenu1 && event->type() == QEvent::ActionAdded) {
        // An action added to the bar without a menu has nothing to watch.
        if (QMenu* menu = static_cast<QActionEvent*>(event)->action()->menu())
            watchMenu(*menu);
    } else if (watched == &form_ && event->type() == QEvent::WindowActivate) {
        tellFocusSoon();
    }
    return QObject::eventFilter(watched, event);
}

// Reports the focused widget to the reader again although the focus has not moved. The timer lets
// the current event finish first. If by then the focus is in another window, such as the console,
// nothing is told.
void ReaderSupport::tellFocusSoon() {
    QTimer::singleShot(0, this, [this] {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr || focused->window() != &form_)
            return;
        QAccessibleEvent told(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&told);
        emit focusTold(focused);
    });
}

// Only the file name goes into the label, so a reader does not have to speak the folders each
// time.
void ReaderSupport::nameEditor(QWidget& editor, const std::string& javaFileName) {
    tovin::nameForReaders(
        editor,
        tr("Editor, %1").arg(tovin::qs(tovin::fileNamePart(javaFileName, tovin::nativeFlavour()))));
}

// The box must be editable already: lineEdit() is null before that, and it is dereferenced here.
void ReaderSupport::nameFontSizeEntry() {
    tovin::nameForReaders(*form_.FontSizeCombo->lineEdit(), tr("Font size"));
}

void ReaderSupport::sayCaret() {
    announcer_->announce(form_.EditWin->spokenCaretText());
}

void ReaderSupport::addViewItems() {
    QMenu* view = form_.ViewMenu;
    view->addSeparator();
    // Each pair of rows shares one function and differs in the direction passed to it.
    const struct {
        QAction* ReaderSupport::*item;
        const char* name;
        const char* caption;
        const char* keys;
        void (ReaderSupport::*move)(bool);
        bool forward;
    } rows[] = {
        {&ReaderSupport::nextRegionItem, "NextRegionItem", "Next Region", "F6",
         &ReaderSupport::goToRegion, true},
        {&ReaderSupport::previousRegionItem, "PreviousRegionItem", "Previous Region", "Shift+F6",
         &ReaderSupport::goToRegion, false},
        {&ReaderSupport::nextErrorItem, "NextErrorItem", "Next Error Mark", "F8",
         &ReaderSupport::goToErrorMark, true},
        {&ReaderSupport::previousErrorItem, "PreviousErrorItem", "Previous Error Mark", "Shift+F8",
         &ReaderSupport::goToErrorMark, false},
    };
    for (const auto& row : rows) {
        QAction* item = view->addAction(tr(row.caption));
        item->setObjectName(row.name);
        item->setShortcut(QKeySequence(QString::fromLatin1(row.keys)));
        // The console is a window of its own: the keys go round from there too.
        item->setShortcutContext(Qt::ApplicationShortcut);
        // Copied out of the row because the rows end with this function while the connections live
        // on.
        const auto move = row.move;
        const bool forward = row.forward;
        connect(item, &QAction::triggered, this, [this, move, forward] { (this->*move)(forward); });
        this->*row.item = item;
    }
    view->addSeparator();
    highContrastItem = view->addAction(tr("High Contrast"));
    highContrastItem->setObjectName("HighContrastItem");
    highContrastItem->setCheckable(true);
    // toggled comes for a click and for setChecked alike, so the constructor's restoring takes
    // this same path and writes the value back unchanged.
    connect(highContrastItem, &QAction::toggled, this, [this](bool on) {
        tovin::writePreference(kHighContrastKey, on);
        setHighContrast(on);
    });
}

// Looks the console up by object name among the top-level windows on each call. A hidden console
// counts as none.
QWidget* ReaderSupport::shownConsole() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("ConsoleWindow") && window->isVisible())
            return window;
    return nullptr;
}

// The first region found to hold the focus wins. Whatever is left, such as the toolbar or no focus
// at all, counts as the editor, so F6 has a place to start from.
Region ReaderSupport::focusedRegion() const {
    const QWidget* focused = QApplication::focusWidget();
    // The panes beside the message list (Tests, ...) are its region too: one tab shows at a time.
    if (holds(form_.errorListBox, focused) ||
        holds(form_.findChild<QTabWidget*>("messageTabs"), focused))
        return Region::Messages;
    if (holds(shownConsole(), focused))
        return Region::Console;
    if (holds(&form_.debugger().pane(), focused))
        return Region::DebugPane;
    if (holds(form_.ClassesPane, focused))
        return Region::ClassList;
    return Region::Editor;
}

// Messages goes into the set without a test; the console, the debug pane and the class list go in
// only while visible. The choice of the next one is left to nextRegion.
void ReaderSupport::goToRegion(bool forward) {
    std::set<Region> shown{Region::Messages};
    if (shownConsole() != nullptr)
        shown.insert(Region::Console);
    if (form_.debugger().pane().isVisible())
        shown.insert(Region::DebugPane);
    if (form_.ClassesPane != nullptr && form_.ClassesPane->isVisible())
        shown.insert(Region::ClassList);
    focusRegion(tovin::nextRegion(focusedRegion(), shown, forward));
}

// Finds the widget in region that is to take the keys. If there is none, for instance because the
// console has closed, the editor gets the focus instead.
void ReaderSupport::focusRegion(Region region) {
    QWidget* target = nullptr;
    switch (region) {
        case Region::Editor:
            target = form_.EditWin;
            break;
        case Region::Messages:
            target = form_.errorListBox;
            // A pane shown in the list's place takes the keys where it says (its focus proxy).
            if (const auto* tabs = form_.findChild<QTabWidget*>("messageTabs");
                tabs != nullptr && tabs->currentWidget() != form_.errorListBox &&
                tabs->currentWidget() != nullptr &&
                tabs->currentWidget()->focusProxy() != nullptr) {
                // Setting the focus on this pane passes it to the pane's proxy. A pane without a
                // proxy does not get here, and the message list stays the target.
                target = tabs->currentWidget();
                break;
            }
            // The focus frame shows on a row: the first one, when none is current yet.
            if (form_.errorListBox->currentRow() < 0 && form_.errorListBox->count() > 0)
                form_.errorListBox->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            break;
        case Region::Console:
            if (QWidget* console = shownConsole())
                target = console->findChild<QLineEdit*>("consoleInput");
            break;
        case Region::DebugPane:
            target = form_.debugger().pane().variables;
            break;
        case Region::ClassList:
            // ClassesPane must not be null here; goToRegion adds this region only when the pane
            // exists and is visible.
            target = form_.ClassesPane->findChild<QListWidget*>("classList");
            break;
    }
    if (target == nullptr)
        target = form_.EditWin;
    // The console is a separate window, so the target's window is brought up first; a focus set in
    // an inactive window takes no keys until that window is active.
    target->window()->raise();
    target->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

void ReaderSupport::goToErrorMark(bool forward) {
    CodeEditor& editor = *form_.EditWin;
    const int line = editor.nextMarkedLine(forward);
    if (line == 0) {
        announcer_->announce(tr("No error marks in this file"));
        return;
    }
    // The cursor is made from the block, so the caret lands at the block's start with nothing
    // selected.
    QTextCursor caret(editor.document()->findBlock(editor.rangeOfFileLine(line - 1).first));
    editor.setTextCursor(caret);
    editor.centerCursor();
    editor.setFocus(Qt::OtherFocusReason);
    // The line's message and its hints from the list, as the list says them.
    QString said = editor.spokenCaretText();
    QListWidget& list = *form_.errorListBox;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem* item = list.item(row);
        const auto place =
            MessageHints::isHint(*item) ? std::nullopt : form_.java().placeOfMessage(*item);
        if (!place || place->line != line || place->path != form_.document().javaFileName)
            continue;
        // NoUpdate moves the current row and leaves the selection as it was.
        list.setCurrentRow(row, QItemSelectionModel::NoUpdate);
        // Its hints follow the source line and the caret that javac prints under it.
        for (int next = row + 1; next < list.count(); ++next) {
            // Hint rows are added to the spoken text and indented rows are passed over. A row that
            // is empty or starts without a space ends the message. After a message, its indented
            // source line, the caret and one hint, a following message at the left margin stops
            // the loop with that one hint added.
            const QListWidgetItem* below = list.item(next);
            if (MessageHints::isHint(*below))
                said += tr(". Hint: %1")
                            .arg(QString::fromStdString(
                                std::string(tovin::hintWords(below->text().toStdString()))));
            else if (below->text().isEmpty() || !below->text().front().isSpace())
                break;
        }
        // Only the first message found for the line is spoken. With no match at all, the text
        // about the caret is announced alone.
        break;
    }
    announcer_->announce(said);
    // The list's current row moved too: the reader is to stay with the editor.
    tellFocusSoon();
}

// The desktop's palette is saved once, before the first change, so switching on again cannot save
// the high contrast colours in its place. Switching off with nothing saved does nothing, as no
// palette was set here.
void ReaderSupport::setHighContrast(bool on) {
    if (on) {
        if (!desktopPalette_)
            desktopPalette_ = QApplication::palette();
        QApplication::setPalette(highContrastQtPalette());
    } else if (desktopPalette_) {
        QApplication::setPalette(*desktopPalette_);
    }
}
