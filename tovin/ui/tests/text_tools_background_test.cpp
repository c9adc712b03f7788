// The cross-reference and Lines Containing windows on a file large enough to be listed in the
// background: the listing shown is the one the small-file way shows, Cancel shows nothing
// half made, and closing a window or the main window while the work runs is safe.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <memory>

#include "../../core/tools/linesContaining.h"
#include "../../core/tests/same_text.h"
#include "../tools/linesContaining.h"
#include "CrossRef.h"
#include "CrossRefForm.h"
#include "background_listing.h"
#include "main_window_fixture.h"
#include "scripted_dialogs.h"
#include "text_files.h"
#include "text_views.h"
#include "work_progress_panel.h"

using namespace tovin;
using tovin::testing::sameText;

namespace {

/// A program just over the size that is listed in the background, with CR LF, lone CR and
/// lone LF line ends and a Latin-1 byte.
std::string largeProgram() {
    std::string text = "// caf\xe9\r\nclass Large {\r\n";
    for (int i = 0; text.size() <= kBackgroundListingFrom; ++i)
        text += "    int f" + std::to_string(i % 500) + " = g(" + std::to_string(i) + ");" +
                (i % 7 == 0    ? "\r"
                 : i % 11 == 0 ? "\n"
                               : "\r\n");
    return text + "}";
}

/// What a view shows of listing when it is filled the way a small file's listing is.
std::string shownTheSmallFileWay(const std::string& listing) {
    QPlainTextEdit view;
    view.setPlainText(viewText(listing));
    return listingText(view);
}

/// Runs the event loop until the job of window has ended; false after 20 s.
bool jobEnded(QWidget& window) {
    return QTest::qWaitFor([&] { return window.findChild<BackgroundListing*>() == nullptr; },
                           20000);
}

class LargeFileTools : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath("Large.java").toStdString();
        writeFileBytes(path, largeProgram());
    }

    QTemporaryDir dir;
    std::string path;
    ScriptedDialogs dialogs;
    QWidget owner;
};

TEST_F(LargeFileTools, crossReferenceIsMadeInTheBackgroundAndShowsTheWholeListing) {
    TCReferenceForm form(&owner, dialogs, path);
    EXPECT_TRUE(form.isListing());
    EXPECT_FALSE(form.ProgressPanel->isHidden());
    EXPECT_EQ(form.ProgressPanel->ProgressLabel->text(), "Making the cross-reference...");
    EXPECT_TRUE(form.CRefText->document()->isEmpty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isListing(); }, 20000));
    EXPECT_TRUE(form.ProgressPanel->isHidden());
    EXPECT_TRUE(sameText(listingText(*form.CRefText),
                         shownTheSmallFileWay(crossReferenceListingOfFile(path))));
    EXPECT_EQ(form.CRefText->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(form.CRefText->isReadOnly());
    EXPECT_TRUE(jobEnded(form));
    EXPECT_TRUE(dialogs.shown.empty());

    // Copy gives the lines as they were listed, whatever block they share in the view.
    form.CRefText->selectAll();
    form.CopyCRefButton->click();
    QString copied = QApplication::clipboard()->text();
    copied.replace("\n", "\r\n");
    EXPECT_TRUE(sameText(copied.toStdString(), crossReferenceListingOfFile(path)));
}

TEST_F(LargeFileTools, cancelStopsTheCrossReferenceAndShowsNothingOfIt) {
    TCReferenceForm form(&owner, dialogs, path);
    form.show();
    form.ProgressPanel->CancelWorkButton->click();
    EXPECT_FALSE(form.isListing());
    EXPECT_EQ(form.ProgressPanel->ProgressLabel->text(), "Cancelled. No cross-reference was made.");
    EXPECT_TRUE(form.ProgressPanel->ProgressBar->isHidden());
    EXPECT_TRUE(form.ProgressPanel->CancelWorkButton->isHidden());
    EXPECT_TRUE(jobEnded(form));
    QTest::qWait(50);
    EXPECT_TRUE(form.CRefText->document()->isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LargeFileTools, closingOrDeletingAWindowWhileItWorksStopsTheWork) {
    auto* closed = new TCReferenceForm(&owner, dialogs, path);
    closed->show();
    closed->CRefCloseButton->click();
    EXPECT_FALSE(closed->isListing());
    EXPECT_TRUE(jobEnded(*closed));
    EXPECT_TRUE(closed->CRefText->document()->isEmpty());

    // Deleted with its work running: the window waits for its thread, and nothing arrives late.
    QPointer<TCReferenceForm> deleted = new TCReferenceForm(&owner, dialogs, path);
    QPointer<TLinesContForm> searching = new TLinesContForm(&owner, dialogs, path);
    searching->FindText->setText("int");
    searching->ContainingButton->click();
    EXPECT_TRUE(deleted->isListing());
    EXPECT_TRUE(searching->isSearching());
    delete deleted;
    delete searching;
    QTest::qWait(100);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LargeFileTools, linesContainingSearchesInTheBackgroundAndListsTheSameLines) {
    TLinesContForm form(&owner, dialogs, path);
    for (const bool containing : {true, false}) {
        SCOPED_TRACE(containing);
        form.FindText->setText("f3 ");
        (containing ? form.ContainingButton : form.NotContainingButton)->click();
        EXPECT_TRUE(form.isSearching());
        EXPECT_EQ(form.ProgressPanel->ProgressLabel->text(), "Looking through the lines...");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isSearching(); }, 20000));
        EXPECT_TRUE(form.ProgressPanel->isHidden());
        EXPECT_TRUE(sameText(listingText(*form.FoundText),
                             shownTheSmallFileWay(linesContainingInFile(path, "f3 ", containing))));
    }
    EXPECT_TRUE(jobEnded(form));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LargeFileTools, aCancelledSearchKeepsTheListingBeforeAndANewSearchReplacesARunningOne) {
    TLinesContForm form(&owner, dialogs, path);
    form.FindText->setText("f7 ");
    form.ContainingButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isSearching(); }, 20000));
    const std::string before = listingText(*form.FoundText);

    form.FindText->setText("f9 ");
    form.ContainingButton->click();
    form.ProgressPanel->CancelWorkButton->click();
    EXPECT_EQ(form.ProgressPanel->ProgressLabel->text(),
              "Cancelled. The lines shown are from the search before.");
    EXPECT_TRUE(jobEnded(form));
    EXPECT_TRUE(sameText(listingText(*form.FoundText), before));

    // Only the last of two searches is shown.
    form.FindText->setText("f1 ");
    form.ContainingButton->click();
    form.FindText->setText("f2 ");
    form.NotContainingButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isSearching(); }, 20000));
    EXPECT_TRUE(jobEnded(form));
    EXPECT_TRUE(sameText(listingText(*form.FoundText),
                         shownTheSmallFileWay(linesContainingInFile(path, "f2 ", false))));
}

TEST_F(LargeFileTools, theScrollBarSpansEveryLineAndASmallFileAfterwardsShowsAsBefore) {
    TLinesContForm form(&owner, dialogs, path);
    form.resize(700, 400);
    form.show();
    form.FindText->setText("g(");
    form.ContainingButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isSearching(); }, 20000));
    // One line per line listed, the empty one after the last line break included, once the
    // view has settled.
    const int lines =
        static_cast<int>(QString::fromStdString(listingText(*form.FoundText)).count("\r\n")) + 1;
    QTextDocument& document = *form.FoundText->document();
    EXPECT_TRUE(QTest::qWaitFor([&] { return document.lineCount() == lines; }, 1000));
    QScrollBar* bar = form.FoundText->verticalScrollBar();
    EXPECT_GE(bar->maximum() + bar->pageStep(), lines);
    // The view lays its document out afresh when it is resized.
    form.resize(600, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return document.lineCount() == lines; }, 1000));
    EXPECT_GE(bar->maximum() + bar->pageStep(), lines);

    writeFileBytes(path, "int a;\r\nint b;\rx\r\n");
    form.FindText->setText("int");
    form.ContainingButton->click();
    EXPECT_FALSE(form.isSearching());
    EXPECT_EQ(listingText(*form.FoundText), "int a;\r\nint b;\r\n");
    form.resize(700, 400);
    QTest::qWait(20);
    EXPECT_EQ(form.FoundText->document()->lineCount(), 3);
}

class LargeFileToolsInTheMainWindow : public StartedMainWindow {};

TEST_F(LargeFileToolsInTheMainWindow, theMainWindowGoingWhileBothToolsWorkIsSafe) {
    write("Large.java", largeProgram());
    start();
    open("Large.java");
    form->SpellCrossReference->trigger();
    form->LinesContaining1->trigger();
    ASSERT_NE(form->CReferenceForm, nullptr);
    ASSERT_NE(form->LinesContForm, nullptr);
    EXPECT_TRUE(form->CReferenceForm->isListing());
    form->LinesContForm->FindText->setText("g(");
    form->LinesContForm->ContainingButton->click();
    EXPECT_TRUE(form->LinesContForm->isSearching());
    form->document().setModified(false);
    form.reset();
    QTest::qWait(100);
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
