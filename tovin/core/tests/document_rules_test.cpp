/*
 * Pins down when a document may be thrown away, how it is saved and which texts the user sees,
 * without opening a real window. The rules under test call back into a DocumentHost; here that is
 * ScriptedWindow, whose fields are filled before the call and whose recorded questions, dialog
 * presets and saves are compared afterwards. okToDiscard leads into saving, and saving an untitled
 * document leads into the save dialog, so one call may use up several scripted answers in order.
 * The last tests check message wording and the round trip of line ends and encoding.
 */
#include "document_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace tovin {
namespace {

// The flavour is passed explicitly, so Windows and POSIX paths are both checked on whichever
// system runs the tests.
constexpr auto kWin = PathFlavour::Windows;
constexpr auto kPosix = PathFlavour::Posix;

/// A main window that answers from a script and records what it was asked to do.
class ScriptedWindow : public DocumentHost {
public:
    std::string currentFile;
    bool modified = false;
    std::set<std::string> existingFiles;
    std::deque<Answer> answers;
    // An empty optional plays a user who cancels the dialog.
    std::optional<std::string> dialogChoice;
    bool failWrites = false;

    std::vector<std::string> questions;
    std::vector<std::string> dialogPresets;
    std::vector<std::string> savedFiles;

    std::string javaFileName() const override { return currentFile; }
    bool isModified() const override { return modified; }
    Answer askYesNoCancel(const std::string& text) override {
        questions.push_back(text);
        // The queue must still hold an answer for each question the rules ask, since front() on an
        // empty deque is undefined. A new case therefore has to script its answers in the order of
        // the questions.
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> runSaveDialog(const std::string& presetName) override {
        dialogPresets.push_back(presetName);
        return dialogChoice;
    }
    bool fileExists(const std::string& path) const override {
        return existingFiles.count(path) != 0;
    }
    void setCurrentFile(const std::string& path) override { currentFile = path; }
    void saveCurrentFile() override {
        // With no name nothing is recorded and modified stays set, so a save can return normally
        // without having written anything.
        if (currentFile.empty())
            return;
        // Throwing before the two statements below keeps modified set and records no save, as a
        // write that failed must leave things.
        if (failWrites)
            throw FileError("Cannot create file " + currentFile);
        savedFiles.push_back(currentFile);
        modified = false;
    }
};

// The name part also starts after a bare drive colon: "C:Prog" has no backslash and still gives
// "Prog". An empty name keeps the brackets with nothing between them.
TEST(Caption, namesTheProgramAndTheCurrentFilesNamePart) {
    struct Case {
        std::string javaFileName;
        PathFlavour flavour;
        std::string caption;
    } cases[] = {
        {"C:\\work\\Hello.java", kWin, "Tovin : [Hello.java]"},
        {"H:\\javawork\\lab3\\Bank.java", kWin, "Tovin : [Bank.java]"},
        {"", kWin, "Tovin : []"},
        {"C:Prog", kWin, "Tovin : [Prog]"},
        {"/home/student/Hello.java", kPosix, "Tovin : [Hello.java]"},
        {"", kPosix, "Tovin : []"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captionFor(c.javaFileName, c.flavour), c.caption);
}

// A modified document without a file name is let go without a question. Yes saves first, No and
// Other let it go unsaved, and Cancel is the one answer in the table that forbids discarding.
TEST(OkToDiscard, asksOnlyForAModifiedDocumentWithAFileAndFollowsTheAnswer) {
    struct Case {
        std::string file;
        bool modified;
        std::vector<Answer> answers;
        bool allowed;
        std::vector<std::string> questions;
        std::vector<std::string> saved;
    } cases[] = {
        {"", true, {}, true, {}, {}},
        {"C:\\w\\Hello.java", false, {}, true, {}, {}},
        {"C:\\w\\Hello.java",
         true,
         {Answer::Yes},
         true,
         {"Save changes to Hello.java?"},
         {"C:\\w\\Hello.java"}},
        {"C:\\w\\Hello.java", true, {Answer::No}, true, {"Save changes to Hello.java?"}, {}},
        {"C:\\w\\Hello.java", true, {Answer::Cancel}, false, {"Save changes to Hello.java?"}, {}},
        {"C:\\w\\Hello.java", true, {Answer::Other}, true, {"Save changes to Hello.java?"}, {}},
    };
    for (const auto& c : cases) {
        ScriptedWindow window;
        window.currentFile = c.file;
        window.modified = c.modified;
        window.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(okToDiscard(window, kWin), c.allowed) << c.file;
        EXPECT_EQ(window.questions, c.questions);
        EXPECT_EQ(window.savedFiles, c.saved);
    }
}

TEST(OkToDiscard, anUntitledDocumentIsSavedThroughTheDialogAndCancellingKeepsIt) {
    ScriptedWindow window;
    window.currentFile = "/home/s/Untitled";
    window.modified = true;
    window.answers = {Answer::Yes};
    // Yes to the question leads to the dialog because the name part is "Untitled". dialogChoice is
    // still empty, so the dialog is cancelled, and that must count as not allowed although the
    // user agreed to save.
    EXPECT_FALSE(okToDiscard(window, kPosix));
    EXPECT_EQ(window.dialogPresets, std::vector<std::string>{""});
    EXPECT_TRUE(window.savedFiles.empty());

    // The cancelled round used up its answer but left the name and the modified flag as they were,
    // so the same window is asked again, this time with a file chosen.
    window.answers = {Answer::Yes};
    window.dialogChoice = "/home/s/Hello.java";
    EXPECT_TRUE(okToDiscard(window, kPosix));
    EXPECT_EQ(window.savedFiles, std::vector<std::string>{"/home/s/Hello.java"});
}

TEST(OkToDiscard, declinedOverwriteKeepsTheUnsavedDocument) {
    ScriptedWindow window;
    window.currentFile = "/home/s/Untitled";
    window.modified = true;
    window.dialogChoice = "/home/s/Other.java";
    window.existingFiles = {"/home/s/Other.java"};
    for (const Answer overwrite : {Answer::No, Answer::Cancel}) {
        // The first answer goes to the question about saving changes, the second to the one about
        // overwriting. No to overwriting must block discarding just as Cancel does, although No to
        // the first question would allow it.
        window.answers = {Answer::Yes, overwrite};
        EXPECT_FALSE(okToDiscard(window, kPosix));
        EXPECT_TRUE(window.savedFiles.empty());
        EXPECT_EQ(window.questions.back(), "Other.java already exists. OK to overwrite?");
    }
}

TEST(OkToDiscard, aFailedSaveEscapesSoNothingIsDiscarded) {
    ScriptedWindow window;
    window.currentFile = "/home/s/Hello.java";
    window.modified = true;
    window.failWrites = true;
    window.answers = {Answer::Yes};
    // The exception has to pass through okToDiscard: a caller that got true here would drop text
    // that never reached the disk.
    EXPECT_THROW(okToDiscard(window, kPosix), FileError);
    EXPECT_TRUE(window.modified);
}

// The match is on the whole name part and is case-sensitive, so "Untitled.java" and "untitled" are
// saved in place like any other file.
TEST(SaveDocument, savesInPlaceUnlessTheNamePartIsExactlyUntitled) {
    struct Case {
        std::string file;
        PathFlavour flavour;
        bool opensDialog;
    } cases[] = {
        {"C:\\work\\Untitled", kWin, true},    {"C:\\work\\Untitled.java", kWin, false},
        {"C:\\work\\untitled", kWin, false},   {"/home/s/Untitled", kPosix, true},
        {"/home/s/Hello.java", kPosix, false},
    };
    for (const auto& c : cases) {
        ScriptedWindow window;
        window.currentFile = c.file;
        window.modified = true;
        // No dialog choice is scripted, so a row that opens the dialog ends in Cancel with nothing
        // saved, while a row saved in place ends in Yes with one save. The answer thus shows which
        // way was taken.
        const Answer answer = saveDocument(window, c.flavour);
        EXPECT_EQ(needsSaveAsForSave(c.file, c.flavour), c.opensDialog) << c.file;
        EXPECT_EQ(window.dialogPresets.size(), c.opensDialog ? 1u : 0u) << c.file;
        EXPECT_EQ(answer, c.opensDialog ? Answer::Cancel : Answer::Yes) << c.file;
        EXPECT_EQ(window.savedFiles.size(), c.opensDialog ? 0u : 1u) << c.file;
    }
}

// Yes here means that nothing stopped the save, not that bytes were written; modified stays true,
// so a caller cannot take Yes as proof of a clean document.
TEST(SaveDocument, withNoCurrentFileWritesNothingAndAnswersYes) {
    ScriptedWindow window;
    window.modified = true;
    EXPECT_EQ(saveDocument(window, kWin), Answer::Yes);
    EXPECT_TRUE(window.savedFiles.empty());
    EXPECT_TRUE(window.modified);
}

// A refused overwrite hands back the user's own answer, No or Cancel, and keeps the old current
// name. A name typed without an extension, such as "Prog", is used as it is.
TEST(SaveAsDialog, savesUnderTheChosenNameAndAsksBeforeOverwriting) {
    struct Case {
        std::optional<std::string> choice;
        bool exists;
        std::vector<Answer> answers;
        Answer result;
        std::string currentAfter;
        std::vector<std::string> questions;
    } cases[] = {
        {std::nullopt, false, {}, Answer::Cancel, "C:\\w\\Old.java", {}},
        {"C:\\w\\New.java", false, {}, Answer::Yes, "C:\\w\\New.java", {}},
        {"C:\\w\\Prog", false, {}, Answer::Yes, "C:\\w\\Prog", {}},
        {"C:\\w\\Hello.java",
         true,
         {Answer::Yes},
         Answer::Yes,
         "C:\\w\\Hello.java",
         {"Hello.java already exists. OK to overwrite?"}},
        {"C:\\w\\Hello.java",
         true,
         {Answer::No},
         Answer::No,
         "C:\\w\\Old.java",
         {"Hello.java already exists. OK to overwrite?"}},
        {"C:\\w\\Hello.java",
         true,
         {Answer::Cancel},
         Answer::Cancel,
         "C:\\w\\Old.java",
         {"Hello.java already exists. OK to overwrite?"}},
    };
    for (const auto& c : cases) {
        ScriptedWindow window;
        window.currentFile = "C:\\w\\Old.java";
        window.modified = true;
        window.dialogChoice = c.choice;
        // Dereferencing choice relies on the table: a row with exists set must also name a file.
        if (c.exists)
            window.existingFiles.insert(*c.choice);
        window.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(saveAsDialog(window, "", kWin), c.result);
        EXPECT_EQ(window.currentFile, c.currentAfter);
        EXPECT_EQ(window.questions, c.questions);
        EXPECT_EQ(window.savedFiles.size(), c.result == Answer::Yes ? 1u : 0u);
        EXPECT_EQ(window.modified, c.result != Answer::Yes);
    }
}

// The new name has to become current before the write, because saveCurrentFile writes to
// currentFile, and here that starts out empty. The name is not put back when the write throws.
TEST(SaveAsDialog, passesThePresetAndLeavesTheNewNameCurrentWhenTheWriteFails) {
    ScriptedWindow window;
    window.dialogChoice = "/home/s/Demo.java";
    window.failWrites = true;
    EXPECT_THROW(saveAsDialog(window, "Demo.java", kPosix), FileError);
    EXPECT_EQ(window.dialogPresets, std::vector<std::string>{"Demo.java"});
    EXPECT_EQ(window.currentFile, "/home/s/Demo.java");
}

TEST(DocumentTexts, saveAsWarningAndCannotOpenNameTheFilePart) {
    const std::string head =
        "                                        WARNING\r\n\r\nIf you choose a new file name "
        "for this program:  ( ";
    const std::string tail =
        " )\r\nyou will have to modify each reference to the class name within the file. "
        "\r\n\r\n";
    EXPECT_EQ(saveAsWarningText("C:\\work\\Hello.java", kWin), head + "Hello.java" + tail);
    // An empty name leaves just the two blanks between the brackets, one from head and one from
    // tail.
    EXPECT_EQ(saveAsWarningText("", kWin), head + tail);
    EXPECT_EQ(cannotOpenText("C:\\work\\Gone.java", kWin), "Cannot open! Gone.java not found.");
    EXPECT_EQ(cannotOpenText("/home/s/Gone.java", kPosix), "Cannot open! Gone.java not found.");
}

// An empty text means that the path may be opened. A missing file is named by its name part, while
// the other refusals give the whole path.
TEST(DocumentTexts, openSaysWhatAPathIsWhenItIsNoFileAndKeepsNotFoundForNothing) {
    struct Case {
        FileKind kind;
        std::string text;
    };
    const Case cases[] = {
        {FileKind::PlainFile, ""},
        {FileKind::Missing, "Cannot open! Gone.java not found."},
        {FileKind::NamedPipe, "Cannot open! /home/s/Gone.java is a named pipe, not a file."},
        {FileKind::Device, "Cannot open! /home/s/Gone.java is a device, not a file."},
        {FileKind::Folder, "Cannot open! /home/s/Gone.java is a folder, not a file."},
        {FileKind::Socket, "Cannot open! /home/s/Gone.java is a socket, not a file."},
        {FileKind::Other, "Cannot open! /home/s/Gone.java is not a plain file."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openRefusalText("/home/s/Gone.java", c.kind, kPosix), c.text);
}

// CR LF, a lone LF and a lone CR each load as one line break, and the last break is dropped.
// Saving ends each line with CR LF, but empty text gives an empty file. So "\r\r\n\n" holds three
// breaks, loads as two and is saved as three CR LF pairs.
TEST(DocumentText, loadingAndSavingChangesNoByteButLineEnds) {
    struct Case {
        std::string fileBytes;
        std::string editorText;
        std::string savedBytes;
    } cases[] = {
        {"", "", ""},
        {"class A {\r\n}\r\n", "class A {\n}", "class A {\r\n}\r\n"},
        {"a\r\n\r\n", "a\n", "a\r\n\r\n"},
        {"\r\n", "", ""},
        {"a\nb", "a\nb", "a\r\nb\r\n"},
        {"a\rb\r\n", "a\nb", "a\r\nb\r\n"},
        {"x\r", "x", "x\r\n"},
        {"\r\r\n\n", "\n\n", "\r\n\r\n\r\n"},
        {"a\n\rb", "a\n\nb", "a\r\n\r\nb\r\n"},
        {"\n", "", ""},
        {"caf\xc3\xa9\r\n", "caf\xc3\xa9", "caf\xc3\xa9\r\n"},
        {"caf\xe9\r\n", "caf\xc3\xa9", "caf\xe9\r\n"},
    };
    for (const auto& c : cases) {
        const EditorText loaded = editorTextFromFile(c.fileBytes);
        EXPECT_EQ(loaded.utf8, c.editorText) << c.fileBytes;
        // The encoding found on loading must be handed back on saving. The lone byte E9 is not
        // valid UTF-8, so it loads as the two-byte é; without the encoding it would be saved as
        // two bytes instead of one.
        EXPECT_EQ(fileBytesFromEditor(loaded.utf8, loaded.encoding), c.savedBytes) << c.fileBytes;
    }
}

}  // namespace
}  // namespace tovin
