// The help, about, code templates and Change Case windows on their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include "Aboutrtf.h"
#include "ChangeCaseDlgUnit.h"
#include "helpFormrtf.h"
#include "scripted_dialogs.h"
#include "templates.h"
#include "text_files.h"

using namespace tovin;

namespace {

// Builds the small windows directly, each with a bare QWidget as owner and no main window, then
// presses their buttons in code and checks text, clipboard and visibility. The help window also
// gets a ScriptedDialogs: a test queues what the user would choose, and afterwards reads from its
// shown list which boxes came up. Files a test needs are written to a temporary folder, except the
// shipped help and about texts. The Change Case dialog is run modally through runDialog, because
// its result only exists once exec returns.
const std::string kHelpFile = TOVIN_RESOURCES_DIR "/helpfile.rtf";
const std::string kAboutFile = TOVIN_RESOURCES_DIR "/aboutfile.rtf";

TEST(HelpWindow, showsTheShippedHelpFormattedUnderItsCaption) {
    ScriptedDialogs dialogs;
    QWidget owner;
    THelpForm form(&owner, dialogs, kHelpFile);
    EXPECT_EQ(form.windowTitle(), "Tovin Help");
    // helpFileName can be read outside the form and must equal the path the constructor was given.
    EXPECT_EQ(helpFileName, kHelpFile);
    EXPECT_TRUE(form.HelpText->isReadOnly());
    EXPECT_TRUE(form.HelpText->toPlainText().startsWith("Tovin Help"));
    EXPECT_EQ(form.HelpText->textCursor().position(), 0) << "the help opens at its top";
    // Qt writes bold as font-weight:700 in its HTML, so finding it shows that the RTF became real
    // formatting rather than raw text.
    EXPECT_TRUE(form.HelpText->toHtml().contains("font-weight:700"));
    EXPECT_EQ(form.Button1->text(), "Close");
    EXPECT_EQ(form.CopyHelpButton->text(), "Copy Selection");
    EXPECT_EQ(form.PrintButton->text(), "Print");
}

TEST(HelpWindow, aMissingHelpFileRaisesCannotOpenWithItsPath) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("helpfile.rtf").toStdString();
    ScriptedDialogs dialogs;
    QWidget owner;
    // The inner catch checks the message and rethrows, so that EXPECT_THROW still sees the
    // exception and checks its type.
    EXPECT_THROW(
        {
            try {
                THelpForm form(&owner, dialogs, path);
            } catch (const FileError& error) {
                EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
                throw;
            }
        },
        FileError);
    // A constructor that throws destroys its QWidget base, which takes the form off the owner's
    // list of children.
    EXPECT_TRUE(owner.findChildren<THelpForm*>().isEmpty());
}

TEST(HelpWindow, aPlainTextHelpFileIsShownAsPlainText) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("helpfile.rtf").toStdString();
    // The text does not start with an RTF header, so its braces and \b must come through
    // literally. CR LF turns into one line break, and the last one adds no empty line.
    writeFileBytes(path, "Just words,\r\n{\\b not} formatted.\r\n");
    ScriptedDialogs dialogs;
    QWidget owner;
    THelpForm form(&owner, dialogs, path);
    EXPECT_EQ(form.HelpText->toPlainText(), "Just words,\n{\\b not} formatted.");
}

TEST(HelpWindow, copiesItsSelectionAndPrintsUnderTheHelpFileName) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("helpfile.rtf").toStdString();
    writeFileBytes(path, "{\\rtf1 First\\par Second\\par}");
    ScriptedDialogs dialogs;
    QWidget owner;
    THelpForm form(&owner, dialogs, path);
    form.HelpText->selectAll();
    form.CopyHelpButton->click();
    // Qt separates selected paragraphs with U+2029, so the plain line feed here shows that the
    // selection was converted on its way to the clipboard. The closing \par adds no third line.
    EXPECT_EQ(QApplication::clipboard()->text(), "First\nSecond");

    const QString pdf = dir.filePath("help.pdf");
    dialogs.printTargets.push_back(pdf.toStdString());
    form.PrintButton->click();
    // Copying shows no box, so the single entry is the print dialog, captioned with the path of
    // the help file.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, path);
    EXPECT_TRUE(QFile::exists(pdf));
    // A window that was never shown already counts as hidden. Showing it first makes the click the
    // reason for the later isHidden.
    form.show();
    form.Button1->click();
    EXPECT_TRUE(form.isHidden());
}

TEST(AboutWindow, showsTheAboutTextOnLightYellow) {
    QWidget owner;
    TAboutForm form(&owner, kAboutFile);
    EXPECT_EQ(form.windowTitle(), "About Tovin");
    EXPECT_EQ(form.shownFile(), kAboutFile);
    EXPECT_TRUE(form.AboutText->toPlainText().startsWith("Tovin"));
    EXPECT_EQ(form.AboutText->textCursor().position(), 0);
    EXPECT_TRUE(form.AboutText->isReadOnly());
    // Base is the palette role Qt paints behind the text of an edit field.
    EXPECT_EQ(form.AboutText->palette().color(QPalette::Base), QColor(255, 255, 128));
    EXPECT_EQ(form.AboutOKButton->text(), "OK");
    form.show();
    form.AboutOKButton->click();
    EXPECT_TRUE(form.isHidden());
}

TEST(AboutWindow, aMissingAboutFileRaisesCannotOpen) {
    QWidget owner;
    EXPECT_THROW(TAboutForm(&owner, "/nonexistent/aboutfile.rtf"), FileError);
}

TEST(CodeTemplatesWindow, startsWithTheElevenSnippetLines) {
    QWidget owner;
    TTemplateForm form(&owner);
    EXPECT_EQ(form.windowTitle(), "Code Templates To Copy and Paste");
    EXPECT_FALSE(form.templateText->isReadOnly());
    // The comparison is exact: eleven lines, two of them blank, and no line break after the last.
    // Unlike the help text, this text can be edited.
    EXPECT_EQ(form.templateText->toPlainText(),
              "// option pane   -  display a message:\n"
              "JOptionPane.showMessageDialog(null, \"whatever...\");\n"
              "\n"
              "//  option pane  -  input a string:\n"
              "String s;\n"
              "s = JOptionPane.showInputDialog(\"prompt...\");\n"
              "\n"
              "// option pane  -  input an integer:\n"
              "s = JOptionPane.showInputDialog(\"prompt...\");\n"
              "int n;\n"
              "n = Integer.parseInt(s);");
}

TEST(CodeTemplatesWindow, twoWindowsAreIndependentAndCopyTheirSelection) {
    QWidget owner;
    TTemplateForm first(&owner);
    TTemplateForm second(&owner);
    first.templateText->appendPlainText("typed here");
    EXPECT_TRUE(first.templateText->toPlainText().endsWith("typed here"));
    EXPECT_FALSE(second.templateText->toPlainText().contains("typed here"));

    // textCursor returns a copy, so moving it changes nothing on screen until setTextCursor hands
    // it back. Start and Down reach the second line, and KeepAnchor then selects to its end.
    QTextCursor line = second.templateText->textCursor();
    line.movePosition(QTextCursor::Start);
    line.movePosition(QTextCursor::Down);
    line.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    second.templateText->setTextCursor(line);
    second.Button2->click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "JOptionPane.showMessageDialog(null, \"whatever...\");");
    second.show();
    second.Button3->click();
    EXPECT_TRUE(second.isHidden());
    EXPECT_FALSE(first.isHidden() && first.isVisible());
}

// Runs the dialog modally and lets act press its buttons once it is up.
int runDialog(TChangeCaseDlg& dialog, const std::function<void()>& act) {
    // exec blocks until the dialog closes, so the act is queued beforehand. The event loop that
    // exec starts then runs it.
    QTimer::singleShot(0, &dialog, act);
    return dialog.exec();
}

TEST(ChangeCaseDialog, okStoresTheChoiceAndTheDialogKeepsItForTheNextRun) {
    QWidget owner;
    TChangeCaseDlg dialog(&owner);
    EXPECT_EQ(dialog.windowTitle(), "Change Case");
    EXPECT_EQ(dialog.RadioGroup->title(), " Change Case ");
    EXPECT_EQ(dialog.RadioItems[4]->text(), "&Inital Caps");
    EXPECT_EQ(dialog.selectedIndex(), 0);

    EXPECT_EQ(runDialog(dialog,
                        [&] {
                            dialog.RadioItems[3]->setChecked(true);
                            dialog.OKBtn->click();
                        }),
              QDialog::Accepted);
    // The fourth item has index 3, which stands for Title.
    EXPECT_EQ(dialog.caseChoice(), CaseChoice::Title);
    // Cancel in the second run must leave both the stored choice and the checked item from the
    // first run as they were.
    EXPECT_EQ(runDialog(dialog, [&] { dialog.CancelBtn->click(); }), QDialog::Rejected);
    EXPECT_EQ(dialog.caseChoice(), CaseChoice::Title);
    EXPECT_EQ(dialog.selectedIndex(), 3);
}

}  // namespace
