// The Lines Containing and cross-reference windows, on real files in a temporary folder, with
// scripted boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <memory>

#include "../tools/linesContaining.h"
#include "CrossRefForm.h"
#include "scripted_dialogs.h"
#include "text_files.h"
#include "text_views.h"

using namespace tovin;

namespace {

// Runs the Lines Containing and cross-reference windows against real files small enough to be
// listed at once, so that a test can compare the listing as soon as a button is pressed or a
// window is built. Each test writes its bytes into dir, builds a form on that path with owner as
// parent, and reads the view back through listingText. Boxes go to dialogs, which records what was
// shown and hands out queued answers. The forms are locals of the tests, so they are gone before
// owner, dialogs and dir are destroyed.
class TextToolWindows : public ::testing::Test {
protected:
    // Returns the full path, which is what the forms take. A second call with the same name
    // replaces the file, which the table test relies on for P.java.
    std::string writeProgram(const std::string& name, std::string_view bytes) {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        writeFileBytes(path, bytes);
        return path;
    }

    // The listing is read right after the click without running the event loop. That holds for
    // small files only; one over the background limit would still be searching here.
    std::string search(TLinesContForm& form, const QString& text, bool containing) {
        form.FindText->setText(text);
        (containing ? form.ContainingButton : form.NotContainingButton)->click();
        return listingText(*form.FoundText);
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QWidget owner;
};

// One file and one search text with the listing expected from each of the two buttons.
struct LinesCase {
    const char* name;
    std::string file;
    QString search;
    std::string containing;
    std::string notContaining;
};

TEST_F(TextToolWindows, linesContainingListsTheChosenLinesVerbatim) {
    // An empty search text is contained in no line, so every line falls under Not. A last line
    // without a break is listed with CR LF, as "yb" becomes "yb\r\n". Byte 26 ends the reading: a2
    // before it is still listed, while a3 after it appears under neither button.
    const LinesCase cases[] = {
        {"emptySearch", "a\r\nb\r\n", "", "", "a\r\nb\r\n"},
        {"caseKept", "Class X\r\nclass y\r\n", "class", "class y\r\n", "Class X\r\n"},
        {"spacesKept", "\tint x;\r\nint  y;\r\n", " y", "int  y;\r\n", "\tint x;\r\n"},
        {"emptyLinesOnlyUnderNot", "a\r\n\r\nab\r\n", "a", "a\r\nab\r\n", "\r\n"},
        {"emptyFile", "", "x", "", ""},
        {"noFinalLineBreak", "xa\r\nyb", "b", "yb\r\n", "xa\r\n"},
        {"byte26EndsTheFile", "a1\r\na2\x1a\r\na3\r\n", "a", "a1\r\na2\r\n", ""},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new form, but both searches of a case share it, so the second
        // expectation also shows that the first listing was replaced.
        TLinesContForm form(&owner, dialogs, writeProgram("P.java", c.file));
        EXPECT_EQ(search(form, c.search, true), c.containing);
        EXPECT_EQ(search(form, c.search, false), c.notContaining);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TextToolWindows, linesContainingReadsTheFileAtEveryPressAndNeverDoublesTheListing) {
    const std::string path = writeProgram("Hello.java", "int a;\r\nint b;\r\n");
    TLinesContForm form(&owner, dialogs, path);
    EXPECT_EQ(form.windowTitle(), "Lines Containing");
    EXPECT_EQ(search(form, "int", true), "int a;\r\nint b;\r\n");
    EXPECT_EQ(search(form, "int", true), "int a;\r\nint b;\r\n");
    EXPECT_EQ(form.FoundText->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form.FoundText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // The window stays open while the file changes under it. Finding only "int c;" shows that the
    // lines are not kept from an earlier press.
    writeFileBytes(path, "int c;\r\n");
    EXPECT_EQ(search(form, "int", true), "int c;\r\n");
}

TEST_F(TextToolWindows, aFailedSearchShowsTheErrorAndKeepsTheListing) {
    const std::string path = writeProgram("Gone.java", "keep me\r\n");
    TLinesContForm form(&owner, dialogs, path);
    EXPECT_EQ(search(form, "keep", true), "keep me\r\n");
    // The first search has to succeed before the file goes, otherwise there would be no listing to
    // keep. The one box counted below therefore belongs to the second search.
    QFile::remove(QString::fromStdString(path));
    EXPECT_EQ(search(form, "x", false), "keep me\r\n");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Error);
    EXPECT_EQ(dialogs.shown[0].text, "File not found");
}

TEST_F(TextToolWindows, twoLinesContainingWindowsKeepTheirOwnTextAndListing) {
    const std::string path = writeProgram("Two.java", "alpha\r\nbeta\r\n");
    // Both forms use the same path, so any search text or listing they shared would show up in the
    // first one after the second has searched.
    TLinesContForm first(&owner, dialogs, path);
    TLinesContForm second(&owner, dialogs, path);
    EXPECT_EQ(search(first, "alpha", true), "alpha\r\n");
    EXPECT_EQ(search(second, "beta", true), "beta\r\n");
    EXPECT_EQ(first.FindText->text(), "alpha");
    EXPECT_EQ(listingText(*first.FoundText), "alpha\r\n");
}

TEST_F(TextToolWindows, copyPrintAndCloseWorkOnTheListing) {
    const std::string path = writeProgram("Copy.java", "one\r\ntwo\r\n");
    TLinesContForm form(&owner, dialogs, path);
    form.show();
    // Both lines contain "o", so the whole file is listed. The clipboard then holds plain LF
    // breaks, although listingText gives the same lines with CR LF.
    search(form, "o", true);
    form.FoundText->selectAll();
    form.CopyFoundButton->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "one\ntwo\n");

    // The targets are used up in order: the first press gets no target and writes nothing, the
    // second gets the PDF path. Both presses record a box, hence the size of 2 and the look at
    // entry 1.
    dialogs.printTargets.push_back(std::nullopt);  // the print dialog is cancelled
    const QString pdf = dir.filePath("listing.pdf");
    dialogs.printTargets.push_back(pdf.toStdString());
    form.PrintFoundButton->click();
    EXPECT_FALSE(QFile::exists(pdf));
    form.PrintFoundButton->click();
    EXPECT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, BoxKind::Print);
    EXPECT_EQ(dialogs.shown[1].caption, path);

    form.CloseFoundButton->click();
    EXPECT_TRUE(form.isHidden());
}

TEST_F(TextToolWindows, crossReferenceOfTheTwoLineProgram) {
    const std::string path = writeProgram("Count.java", "int count = 0;\r\ncount++; Count--;\r\n");
    TCReferenceForm form(&owner, dialogs, path);
    EXPECT_EQ(form.windowTitle(), "Cross-Reference");
    EXPECT_EQ(listingText(*form.CRefText), "Cross-reference of: " + path +
                                               ", with numbered code...\r\n\r\n"
                                               "0    1 \r\n"
                                               "count    1 , 2, 2\r\n"
                                               "int    1 \r\n"
                                               "\r\n\r\n****  Program Code    ****\r\n\r\n"
                                               "1  int count = 0;\r\n"
                                               "2  count++; Count--;\r\n");
    EXPECT_EQ(form.CRefText->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(form.CRefText->isReadOnly());
}

TEST_F(TextToolWindows, crossReferenceOfAnEmptyFileAndOfLongerPrograms) {
    const std::string empty = writeProgram("Empty.java", "");
    TCReferenceForm emptyForm(&owner, dialogs, empty);
    EXPECT_EQ(listingText(*emptyForm.CRefText),
              "Cross-reference of: " + empty +
                  ", with numbered code...\r\n\r\n\r\n\r\n****  Program Code    ****\r\n\r\n");

    // Nine lines of x with CR LF and a tenth ending in a lone LF, which is still listed with CR
    // LF. Ten lines are enough to show that line numbers are not padded: "9  x" is followed by "10
    // last".
    std::string program;
    for (int line = 1; line <= 10; ++line)
        program += line == 10 ? "last\n" : "x\r\n";
    const std::string path = writeProgram("Ten.java", program);
    TCReferenceForm form(&owner, dialogs, path);
    const std::string listing = listingText(*form.CRefText);
    EXPECT_NE(listing.find("last    10 \r\n"), std::string::npos);
    EXPECT_NE(listing.find("x    1 , 2, 3, 4, 5, 6, 7, 8, 9\r\n"), std::string::npos);
    EXPECT_NE(listing.find("\r\n9  x\r\n10  last\r\n"), std::string::npos);
}

TEST_F(TextToolWindows, crossReferenceOfAMissingFileRaisesCannotOpen) {
    const std::string path = dir.filePath("None.java").toStdString();
    try {
        // The constructor reads the file, so a missing one makes it throw. The QWidget part
        // already built is then destroyed and leaves its parent, which is why owner has no such
        // child afterwards.
        TCReferenceForm form(&owner, dialogs, path);
        FAIL() << "a window was built";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
    }
    EXPECT_TRUE(owner.findChildren<TCReferenceForm*>().isEmpty());
}

}  // namespace
