// The dialogs interface: the error guard, the scripted stand-in, filters, printing and the
// find and replace dialogs.
#include "dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include "printing.h"
#include "qt_dialogs.h"
#include "scripted_dialogs.h"
#include "search_dialog.h"
#include "text_files.h"

using namespace tovin;

// An exception leaves the callable at once, so the assignment after the throw is not reached and
// afterThrow stays false. The guard turns the exception into one Error box holding its text and
// reports false, so a caller can tell that the action was cut short.
TEST(Guard, showsAFileErrorAndLetsTheIdeGoOn) {
    ScriptedDialogs dialogs;
    bool afterThrow = false;
    const bool completed = guarded(dialogs, [&] {
        throw FileError("Cannot open file /x/Hello.java");
        afterThrow = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(afterThrow);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Error);
    EXPECT_EQ(dialogs.shown[0].text, "Cannot open file /x/Hello.java");

    // An action that returns normally gives true and adds no box, so the count is still the one
    // from the failure above.
    EXPECT_TRUE(guarded(dialogs, [] {}));
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST(Guard, showsAnyOtherStandardFailureToo) {
    ScriptedDialogs dialogs;
    // The box shows what() word for word, with nothing put before it.
    guarded(dialogs, [] { throw std::runtime_error("out of range"); });
    ASSERT_EQ(dialogs.texts(), std::vector<std::string>{"out of range"});
}

TEST(ScriptedDialogs, answersInOrderAndCountsEmptyQueuesAsClosedBoxes) {
    ScriptedDialogs dialogs;
    // Two answers are queued for four questions. The first two take them in order, and the last
    // two find the queue empty.
    dialogs.answers = {Answer::No, Answer::Yes};
    EXPECT_EQ(dialogs.confirmYesNoCancel("first?"), Answer::No);
    EXPECT_EQ(dialogs.confirmYesNo("second?"), Answer::Yes);
    EXPECT_EQ(dialogs.unanswered, 0);
    // With the queue empty, each box answers as if it had been closed: Cancel where the box offers
    // it, No where it does not. Each such answer adds one to unanswered, so a test can notice a
    // question it did not expect.
    EXPECT_EQ(dialogs.confirmYesNoCancel("third?"), Answer::Cancel);
    EXPECT_EQ(dialogs.confirmYesNo("fourth?"), Answer::No);
    EXPECT_EQ(dialogs.unanswered, 2);
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"first?", "second?", "third?", "fourth?"}));
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::YesNoCancel);
    EXPECT_EQ(dialogs.shown[1].kind, BoxKind::YesNo);
}

TEST(ScriptedDialogs, inputBoxKeepsAtMost255Characters) {
    ScriptedDialogs dialogs;
    // The scripted answer is longer than the box allows: of the 300 characters, 255 come back.
    dialogs.inputs = {{true, std::string(300, 'a')}};
    const InputAnswer answer = dialogs.input("New Class", "Class name:", "MyClass");
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.text.size(), 255u);
    EXPECT_EQ(dialogs.shown[0].caption, "New Class");
    EXPECT_EQ(dialogs.shown[0].text, "Class name:");
    EXPECT_EQ(dialogs.shown[0].defaultText, "MyClass");
    // A cancelled box gives back its default text, unaccepted.
    const InputAnswer cancelled = dialogs.input("New Class", "Class name:", "MyClass");
    // The only queued input was used by the first call, so this one counts as cancelled.
    EXPECT_FALSE(cancelled.accepted);
}

TEST(ScriptedDialogs, fileDialogsRememberTheChosenPathAsTheirFileName) {
    ScriptedDialogs dialogs;
    FileDialogState save{"Java files ( *.java )|*.java", "", "/home/u", "Hello.java"};
    // The first entry is a chosen path; nullopt stands for a dialog that was cancelled.
    dialogs.files = {std::string("/home/u/Other.java"), std::nullopt};
    EXPECT_TRUE(dialogs.executeSave(save));
    EXPECT_EQ(save.fileName, "/home/u/Other.java");
    EXPECT_FALSE(dialogs.executeOpen(save));
    // Cancelling leaves the state as it was, so the path chosen in the save dialog is still there.
    EXPECT_EQ(save.fileName, "/home/u/Other.java");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Save);
    // The record holds the file name as it was when the dialog opened, before the choice replaced
    // it. The open dialog below was given the same state and so starts from Other.java.
    EXPECT_EQ(dialogs.shown[0].text, "Hello.java");
    EXPECT_EQ(dialogs.shown[0].filter, "Java files ( *.java )|*.java");
    EXPECT_EQ(dialogs.shown[0].initialFolder, "/home/u");
    EXPECT_EQ(dialogs.shown[1].kind, BoxKind::Open);
    EXPECT_EQ(dialogs.shown[1].text, "/home/u/Other.java");
}

TEST(QtDialogs, aListBoxOffersOnlyItsItemsWithTheCurrentOneChosen) {
    QtDialogs dialogs;
    struct Seen {
        QStringList items;
        QString chosenAtFirst;
        bool editable = true;
    } seen;
    // The box is modal: what it shows is read, and another item chosen, while it is up.
    const auto answerWith = [&seen](int row) {
        // chooseFromList does not return while its box is up, so the answer has to be arranged
        // before the call. A timer of zero milliseconds fires once the box's own event loop runs,
        // when the box is the active modal widget.
        QTimer::singleShot(0, [&seen, row] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto* list = box->findChild<QListView*>();
            ASSERT_NE(list, nullptr) << "not a list";
            seen.items.clear();
            for (int i = 0; i < list->model()->rowCount(); ++i)
                seen.items << list->model()->index(i, 0).data().toString();
            // This must be read before setCurrentIndex below, which would replace the row the box
            // opened with.
            seen.chosenAtFirst = list->currentIndex().data().toString();
            seen.editable = box->isComboBoxEditable();
            // A negative row stands for cancelling the box.
            if (row < 0) {
                box->reject();
                return;
            }
            list->setCurrentIndex(list->model()->index(row, 0));
            box->accept();
        });
    };
    answerWith(0);
    InputAnswer answer = dialogs.chooseFromList("Main Class", "Which?", {"Game", "Main"}, "Main");
    EXPECT_EQ(seen.items, (QStringList{"Game", "Main"}));
    // Main is the second item, so this shows that the current item was looked up and not merely
    // the first row taken.
    EXPECT_EQ(seen.chosenAtFirst, "Main");
    EXPECT_FALSE(seen.editable);
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.text, "Game");

    answerWith(-1);
    answer = dialogs.chooseFromList("Main Class", "Which?", {"Game", "Main"}, "Gone");
    EXPECT_EQ(seen.chosenAtFirst, "Game") << "an unknown current item chooses the first";
    EXPECT_FALSE(answer.accepted);
}

TEST(NameFilter, turnsTextAndPatternPairsIntoQtFilters) {
    // A filter is a row of text and pattern pairs split by bars. Each pair becomes the text
    // followed by its patterns in brackets, semicolons between patterns become spaces, and pairs
    // are joined by two semicolons. So "Sources|*.java;*.jav|All|*" gives "Sources (*.java
    // *.jav);;All (*)". Brackets and double spaces already in the text are kept.
    const std::pair<std::string, std::string> cases[] = {
        {"Java  Files ( *.java )|*.java", "Java  Files ( *.java ) (*.java)"},
        {"exe files (.exe)|*.exe", "exe files (.exe) (*.exe)"},
        {"(txt)|*.txt", "(txt) (*.txt)"},
        {"Sources|*.java;*.jav|All|*", "Sources (*.java *.jav);;All (*)"},
        {"", ""},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(qtNameFilter(filter), expected) << filter;
}

TEST(Printing, printsUnderTheJobTitleOnlyWhenConfirmed) {
    QTemporaryDir folder;
    const std::string pdf = folder.filePath("out.pdf").toStdString();
    ScriptedDialogs dialogs;
    QTextEdit view;
    view.setPlainText("class Hello {}\n");

    // nullopt is a cancelled print dialog: the call reports false and no file is written.
    dialogs.printTargets = {std::nullopt};
    EXPECT_FALSE(printTextView(dialogs, view, "/w/Hello.java"));
    EXPECT_FALSE(fileExists(pdf));

    dialogs.printTargets = {pdf};
    EXPECT_TRUE(printTextView(dialogs, view, "/w/Hello.java"));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    // The cancelled dialog was recorded as well, at index 0, so the confirmed one is at index 1.
    EXPECT_EQ(dialogs.shown[1].kind, BoxKind::Print);
    EXPECT_EQ(dialogs.shown[1].caption, "/w/Hello.java");
    EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 0);
}

TEST(SearchDialog, raisesTheEventOfTheButtonPressed) {
    SearchDialog replace(SearchDialog::Kind::Replace, nullptr);
    QSignalSpy finds(&replace, &SearchDialog::findRequested);
    QSignalSpy replaces(&replace, &SearchDialog::replaceRequested);
    replace.setFindText("abc");
    replace.clickFindNext();
    EXPECT_EQ(finds.count(), 1);
    // Replace and Replace All raise the same signal, and replaceAllChosen tells them apart. It
    // reflects the latest click, so it is checked after each one; the two clicks together make the
    // count of 2.
    replace.clickReplaceAll();
    EXPECT_TRUE(replace.replaceAllChosen());
    replace.clickReplace();
    EXPECT_FALSE(replace.replaceAllChosen());
    EXPECT_EQ(replaces.count(), 2);
}

TEST(SearchDialog, keepsItsTextsAndOptionsBetweenUses) {
    SearchDialog replace(SearchDialog::Kind::Replace, nullptr);
    replace.showModeless();
    replace.setFindText("x");
    replace.setReplaceText("y");
    replace.setMatchCase(true);
    replace.setWholeWord(true);
    // The dialog is hidden and shown again as the same object, which is what carries the texts and
    // options over.
    replace.hide();
    replace.showModeless();
    EXPECT_EQ(replace.findText(), u"x");
    EXPECT_EQ(replace.replaceText(), u"y");
    EXPECT_TRUE(replace.matchCase());
    EXPECT_TRUE(replace.wholeWord());

    // A new dialog starts empty even while another one holds texts, so the values belong to each
    // dialog and not to the class.
    SearchDialog find(SearchDialog::Kind::Find, nullptr);
    EXPECT_EQ(find.findText(), u"");
    EXPECT_EQ(find.replaceText(), u"");
    EXPECT_FALSE(find.matchCase());
}
