// The message list under the editor: how its items are shown, and what a click on one does to
// the editor's selection.
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>

#include "message_hints.h"

#include "main_form_fixture.h"

namespace {

const std::string kLongMessage =
    "Exception in thread \"main\" java.lang.NullPointerException: Cannot invoke "
    "\"String.length()\" because \"<local1>\" is null, and this part is still to be read";

}  // namespace

TEST_F(MainFormTest, aLongMessageIsShownWholeWithAHorizontalScrollBar) {
    TMainForm& form = startShown();
    // A short first item must not decide the width of the others.
    form.showListItems({"short", kLongMessage, "x"});
    QListWidget* list = form.errorListBox;
    QApplication::processEvents();
    const int needed = list->fontMetrics().horizontalAdvance(QString::fromStdString(kLongMessage));
    ASSERT_GT(needed, list->viewport()->width()) << "the message must be wider than the list";
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
    EXPECT_GE(list->visualItemRect(list->item(1)).width(), needed);
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->visualItemRect(list->item(1)).height(), 15);
}

TEST_F(MainFormTest, aClickOnAMessageCollapsesTheSelectionToItsStart) {
    TMainForm& form = start();
    form.document().javaFileName = "/w/A.java";
    setText("first line\nsecond line\nthird");
    form.showListItems({"a message that names no line", ".../A.java:3: error: x"});
    struct Case {
        int anchor, position, row;
        int caret, selectedLength;
    } cases[] = {
        {2, 15, 0, 2, 0},   // selected left to right
        {15, 2, 0, 2, 0},   // selected right to left
        {6, 6, 0, 6, 0},    // no selection: the caret stays
        {2, 15, 1, 23, 5},  // a navigable message selects its line
    };
    for (const Case& c : cases) {
        select(c.anchor, c.position);
        form.errorListBox->setCurrentRow(c.row);
        emit form.errorListBox->itemClicked(form.errorListBox->item(c.row));
        const QTextCursor cursor = form.EditWin->textCursor();
        EXPECT_EQ(cursor.selectionStart(), c.caret) << c.anchor << "-" << c.position;
        EXPECT_EQ(cursor.selectionEnd() - cursor.selectionStart(), c.selectedLength)
            << c.anchor << "-" << c.position;
    }
}

TEST_F(MainFormTest, aLongHintWrapsToTheListsWidthWhileMessagesKeepScrolling) {
    // The switch is read from the user's preferences: a folder of the test's own, where it is on.
    const QTemporaryDir config;
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    TMainForm& form = startShown();
    form.resize(420, 600);
    const std::string javaFileName = "/w/A.java";
    form.document().javaFileName = javaFileName;
    form.showListItems({".../A.java:4: error: cannot find symbol",
                        "        System.out.println(cuont); // " + kLongMessage,
                        "                           ^", "  symbol:   variable cuont",
                        "  location: class A", "1 error"});
    form.Hints->addCompileHints(javaFileName);
    qputenv("XDG_CONFIG_HOME", previousConfig);
    QListWidget* list = form.errorListBox;
    ASSERT_EQ(list->count(), 7);
    const QListWidgetItem* hint = list->item(5);
    ASSERT_TRUE(hint->data(MessageHints::kHintLineRole).isValid()) << "no hint under the message";
    QApplication::processEvents();

    const int lineHeight = QFontMetrics(hint->font()).lineSpacing();
    const int oneLineWidth = QFontMetrics(hint->font()).horizontalAdvance(hint->text());
    ASSERT_GT(oneLineWidth, 2 * list->viewport()->width()) << "the hint must be long for this list";
    const QRect narrow = list->visualItemRect(hint);
    EXPECT_GE(narrow.height(), 3 * lineHeight) << "the hint is not wrapped";
    EXPECT_EQ(hint->toolTip(), hint->text().trimmed()) << "pointing at it shows it whole";
    // The compiler's own lines keep one fixed row each and the scroll bar that reaches them.
    EXPECT_EQ(list->visualItemRect(list->item(1)).height(), 15);
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);

    form.resize(1200, 600);
    QApplication::processEvents();
    EXPECT_LT(list->visualItemRect(hint).height(), narrow.height())
        << "a wider list does not wrap the hint anew";
}
