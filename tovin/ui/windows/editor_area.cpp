#include "editor_area.h"

#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>

#include "accessibility.h"
#include "code_editor.h"
#include "document_controller.h"
#include "messages.h"
#include "reader_support.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {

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

}  // namespace

CodeEditor* makeEditorWidget(QWidget& parent) {
    auto* EditWin = new CodeEditor(&parent);
    EditWin->setObjectName("EditWin");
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
    // Large desktop text zooms the editor, which leaves the text's own sizes as they are.
    EditWin->zoomInSteps(int(std::lround(12 * (desktopTextFactor() - 1))));
    tovin::nameForReaders(*EditWin, QObject::tr("Editor"));
    tovin::drawFocusFrame(*EditWin);
    return EditWin;
}

EditorArea buildEditorArea(QMainWindow& window) {
    // One tab per open file; each tab's page is that file's editor.
    auto* editorTabs = new QTabWidget(&window);
    editorTabs->setObjectName("editorTabs");
    editorTabs->setDocumentMode(true);
    editorTabs->setTabsClosable(true);
    editorTabs->setMovable(true);
    editorTabs->setUsesScrollButtons(true);
    editorTabs->setElideMode(Qt::ElideNone);
    // The tab keys move between tabs, not into the tab bar: Tab and Shift+Tab go from the
    // toolbar's buttons straight to the editor, as they did before there were tabs.
    editorTabs->setFocusPolicy(Qt::NoFocus);
    editorTabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    tovin::nameForReaders(
        *editorTabs, QObject::tr("Open files"),
        QObject::tr("Ctrl+Tab and Ctrl+Shift+Tab go to the next and previous file"));

    auto* errorListBox = new QListWidget(&window);
    errorListBox->setObjectName("errorListBox");
    QFont listFont("Courier New", 9);
    listFont.setPointSizeF(9 * desktopTextFactor());
    listFont.setStyleHint(QFont::Monospace);
    errorListBox->setFont(listFont);
    errorListBox->setItemDelegate(new FixedRowDelegate(errorListBox));
    // Every message is shown whole; a long one widens the list and brings its scroll bar.
    errorListBox->setTextElideMode(Qt::ElideNone);
    errorListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    errorListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    errorListBox->setToolTip(qs(msg::kErrorListHint));
    tovin::nameForReaders(
        *errorListBox, QObject::tr("Messages"),
        QObject::tr("The compiler's messages and hints. Enter goes to the line."));
    tovin::drawFocusFrame(*errorListBox);

    auto* Splitter1 = new QSplitter(Qt::Vertical, &window);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(9);
    auto* messageTabs = new QTabWidget(&window);
    messageTabs->setObjectName("messageTabs");
    messageTabs->setDocumentMode(true);
    messageTabs->setFocusPolicy(Qt::NoFocus);
    messageTabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    tovin::nameForReaders(*messageTabs, QObject::tr("Messages and panes"),
                          QObject::tr("The compiler's messages and the panes beside them"));
    messageTabs->addTab(errorListBox, QObject::tr("Messages"));
    Splitter1->addWidget(editorTabs);
    Splitter1->addWidget(messageTabs);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({344, 200});
    window.setCentralWidget(Splitter1);
    return {editorTabs, errorListBox, Splitter1, messageTabs};
}

DocumentSet::Host tabsHostOf(QMainWindow& window, QTabWidget& tabs, QListWidget& messages,
                             std::function<DocumentController&()> document,
                             std::function<void()> showNewText) {
    DocumentSet::Host tabsHost;
    tabsHost.makeEditor = [&tabs] { return makeEditorWidget(tabs); };
    tabsHost.showCaption = [&window, document](const QString& caption) {
        window.setWindowTitle(caption);
        ReaderSupport::nameEditor(document().editor(), document().javaFileName);
    };
    tabsHost.clearMessages = [&messages] { messages.clear(); };
    tabsHost.showNewText = std::move(showNewText);
    return tabsHost;
}

void onMessageChosen(QListWidget& messages, QObject& context, std::function<void()> chosen) {
    QObject::connect(&messages, &QListWidget::itemClicked, &context, [chosen] { chosen(); });
    // Enter on a message does what a click does, for the keyboard alone.
    QObject::connect(&messages, &QListWidget::itemActivated, &context,
                     [chosen](QListWidgetItem* item) {
                         item->setSelected(true);
                         chosen();
                     });
}
