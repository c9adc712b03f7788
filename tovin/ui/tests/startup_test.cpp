// Start-up: settings, the window's parts and their first state.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <algorithm>
#include <map>

#include "main_form_fixture.h"
#include "test_session.h"

namespace {

// One tovin.ini and what the window must make of it: fileBytes is written to disk before the
// start, and the three fields after it are compared with form.settings.
struct SettingsCase {
    // Becomes the end of the test's name, so it must be unique and hold just letters, digits and
    // underscores, as gtest demands.
    const char* name;
    // The file exactly as written, line breaks included, since the kind of break and a missing
    // last one are among the things tested.
    std::string fileBytes;
    std::string javaSystemDir;
    // True just for a second line that reads "networked" in small letters once trimmed;
    // "Networked", "NETWORKED" and an empty line give false.
    bool networked;
    // Empty when the third line is blank or absent; the dialogs are then expected to start in the
    // home folder.
    std::string userDir;
};

// MainFormTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SettingsFileTest : public MainFormTest, public ::testing::WithParamInterface<SettingsCase> {};

}  // namespace

TEST_F(MainFormTest, startsUnconfiguredWithoutSettingsFile) {
    TMainForm& form = start();
    // The brackets hold the file's name and stay in the title when there is none.
    EXPECT_EQ(form.windowTitle(), "Tovin : []");
    EXPECT_EQ(form.lineCharLabel->text(), "Line: 1  Char: 1");
    EXPECT_EQ(form.FontSizeCombo->currentText(), "12");
    EXPECT_EQ(form.settings.startDir, startDir_);
    EXPECT_EQ(form.document().javaFileName, "");
    EXPECT_EQ(form.settings.javaSystemDir, "");
    EXPECT_EQ(form.settings.userDir, "");
    EXPECT_FALSE(form.settings.networked);
    EXPECT_FALSE(form.settings.xlintOn);
    EXPECT_FALSE(form.document().isApplet);
    EXPECT_FALSE(form.document().isGUIApplic);
    EXPECT_FALSE(form.document().isModified());
    // A missing settings file is an ordinary first start: no box appears, and the start does not
    // create the file either.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(tovin::fileExists(path("tovin.ini")));
}

TEST_F(MainFormTest, fontSizeListHoldsTheFifteenSizesWithoutFourteen) {
    TMainForm& form = start();
    QStringList sizes;
    for (int i = 0; i < form.FontSizeCombo->count(); ++i)
        sizes << form.FontSizeCombo->itemText(i);
    EXPECT_EQ(sizes, QStringList({"8", "9", "10", "11", "12", "16", "18", "20", "22", "24", "26",
                                  "28", "36", "48", "72"}));
    // Being editable, the box also takes a size that is not in the list, such as 14.
    EXPECT_TRUE(form.FontSizeCombo->isEditable());
}

TEST_P(SettingsFileTest, readsTheThreeLinesTrimmed) {
    const SettingsCase& c = GetParam();
    // The file has to be there before start(), because the settings are read while the window
    // starts.
    write("tovin.ini", c.fileBytes);
    TMainForm& form = start();
    EXPECT_EQ(form.settings.javaSystemDir, c.javaSystemDir);
    EXPECT_EQ(form.settings.networked, c.networked);
    EXPECT_EQ(form.settings.userDir, c.userDir);
    // Without a user folder the dialogs start at home, never in the install folder.
    const std::string startFolder = c.userDir.empty() ? QDir::homePath().toStdString() : c.userDir;
    EXPECT_EQ(form.OpenDialog.initialFolder, startFolder);
    EXPECT_EQ(form.SaveDialog.initialFolder, startFolder);
    EXPECT_FALSE(form.settings.xlintOn);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The lines count by position, so a blank one keeps its place: in "emptySecond" the second line is
// empty and "/u" is still the third, the user's folder. "extraLines" shows that a fourth line is
// ignored, "lfOnly" that a bare line feed ends a line too, and "noFinalBreak" that the last line
// needs no break. "trimmed" has spaces and tabs on both sides of its values and expects
// "/opt/jdk/" and "/w". The lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Variants, SettingsFileTest,
    ::testing::Values(
        SettingsCase{"full", "/usr/lib/jvm/java-17/\r\nstandalone\r\n/home/s/java\r\n",
                     "/usr/lib/jvm/java-17/", false, "/home/s/java"},
        SettingsCase{"trimmed", " \t/opt/jdk/ \t\r\n  networked \r\n\t/w \r\n", "/opt/jdk/", true,
                     "/w"},
        SettingsCase{"blankFolder", "    \r\nnetworked\r\n\r\n", "", true, ""},
        SettingsCase{"capitalised", "/j/\r\nNetworked\r\n", "/j/", false, ""},
        SettingsCase{"upperCase", "/j/\r\nNETWORKED\r\n", "/j/", false, ""},
        SettingsCase{"emptySecond", "/j/\r\n\r\n/u\r\n", "/j/", false, "/u"},
        SettingsCase{"oneLine", "/j/\r\n", "/j/", false, ""},
        SettingsCase{"noFinalBreak", "/j/\r\nnetworked\r\n/u", "/j/", true, "/u"},
        SettingsCase{"extraLines", "/j/\r\nstandalone\r\n/u\r\nmore\r\n", "/j/", false, "/u"},
        SettingsCase{"lfOnly", "/j/\nnetworked\n/u\n", "/j/", true, "/u"},
        SettingsCase{"empty", "", "", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFormTest, makesTheStartFolderCurrentAndRemembersIt) {
    const QString sub = QString::fromStdString(path("install"));
    ASSERT_TRUE(QDir().mkpath(sub));
    // The change of folder must come before start(), as the form takes its startDir from the
    // folder that is current then.
    ASSERT_TRUE(QDir::setCurrent(sub));
    TMainForm& form = start();
    EXPECT_EQ(form.settings.startDir, path("install"));
    EXPECT_EQ(QDir::currentPath().toStdString(), path("install"));
}

TEST_F(MainFormTest, windowHasItsSizeFontsAndParts) {
    TMainForm& form = start();
    // Sizes and captions are compared exactly, so the spaces that pad the two labels count as
    // well.
    EXPECT_EQ(form.size(), QSize(916, 638));
    EXPECT_EQ(form.EditWin->font().family(), "Courier New");
    EXPECT_EQ(form.EditWin->font().pointSize(), 12);
    EXPECT_EQ(form.errorListBox->font().family(), "Courier New");
    EXPECT_EQ(form.errorListBox->font().pointSize(), 9);
    EXPECT_EQ(form.ToolBar1->height(), 33);
    EXPECT_EQ(form.CompileButton->size(), QSize(75, 22));
    EXPECT_EQ(form.RunButton->size(), QSize(71, 22));
    EXPECT_EQ(form.CompileButton->text(), "Compile");
    EXPECT_EQ(form.CompileButton->toolTip(), "Compile before running");
    EXPECT_EQ(form.RunButton->toolTip(), "Run program ot applet");
    EXPECT_EQ(form.lineLabel->text(), "               Line / Char pos'n:  ");
    EXPECT_EQ(form.Label1->text(), "                Font size:  ");
    // The box keeps its usual width at the least and shows a seven-digit line number whole.
    EXPECT_GE(form.lineCharLabel->width(), 142);
    // contentsRect leaves out the label's frame and margins, so the text is measured against the
    // room it really has.
    EXPECT_LE(form.lineCharLabel->fontMetrics().horizontalAdvance("Line: 1234567  Char: 12345"),
              form.lineCharLabel->contentsRect().width());
    EXPECT_EQ(form.errorListBox->toolTip(),
              "Errors:  click on a line of the form  . . . \\    to go to the line");
    EXPECT_EQ(form.Splitter1->handleWidth(), 9);
    // The keyboard run in reader_focus_test.cpp goes from the editor to Run with one Shift+Tab;
    // another Tab stop between the two would break it. Focus by a click is not ruled out here.
    EXPECT_EQ(form.FontSizeCombo->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(form.EditWin->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Looked up as plain QObjects, because the names belong to widgets, a menu bar and dialogs
    // alike.
    for (const char* name : {"ToolBar1", "CompileButton", "RunButton", "lineLabel", "lineCharLabel",
                             "Label1", "FontSizeCombo", "EditWin", "Splitter1", "errorListBox",
                             "MainMenu1", "FindDialog", "ReplaceDialog"})
        EXPECT_NE(form.findChild<QObject*>(name), nullptr) << name;
}

TEST_F(MainFormTest, menusListTheirItemsInOrderWithCaptionsAndShortcuts) {
    TMainForm& form = start();
    // Writes an item as "name|text", then "-" for a separator, its first shortcut and "disabled"
    // where they apply. So "N1||-" is a separator named N1 without text, "PrettyPrint||disabled" a
    // disabled item without text, and a lone "|" an enabled item that has neither name nor text
    // and is no separator.
    auto rows = [](QMenu* menu) {
        QStringList result;
        for (QAction* item : menu->actions()) {
            QString row = item->objectName() + "|" + item->text();
            if (item->isSeparator())
                row += "|-";
            if (!item->shortcut().isEmpty())
                row += "|" + item->shortcut().toString();
            if (!item->isEnabled())
                row += "|disabled";
            result << row;
        }
        return result;
    };
    QStringList titles;
    for (QAction* menu : form.MainMenu1->actions())
        titles << menu->text();
    EXPECT_EQ(titles,
              QStringList({"&File", "&Edit", "&Tools", "Help", "&Debug", "&Program", "&View"}));
    // Compile, Run, Debug and Test by key; Debug is the Debug menu's own item.
    auto* program = form.findChild<QMenu*>("ProgramMenu");
    ASSERT_NE(program, nullptr);
    // Whether Test is enabled depends on the machine the tests run on, so the expected row asks
    // the same function for the reason.
    const QString test = TestSession::unavailableReason().isEmpty()
                             ? "TestItem|&Test|Ctrl+T"
                             : "TestItem|&Test|Ctrl+T|disabled";
    EXPECT_EQ(rows(program), QStringList({"CompileItem|&Compile|F7", "RunItem|&Run|Ctrl+F5",
                                          "DebugItem|Debug|F5", test}));
    // No key runs two things: each belongs to one item, or to items never enabled together.
    std::map<QString, std::vector<QAction*>> byKey;
    // (A key of one widget alone, as a list's own Copy, is no key of the window.)
    for (QAction* item : form.findChildren<QAction*>())
        for (const QKeySequence& key : item->shortcutContext() == Qt::WidgetShortcut
                                           ? QList<QKeySequence>()
                                           : item->shortcuts())
            byKey[key.toString()].push_back(item);
    // A key with one item passes whether or not the item is enabled. A shared key needs exactly
    // one enabled item: with two the key would be ambiguous, with none it would do nothing.
    for (const auto& [key, items] : byKey) {
        if (items.size() > 1) {
            EXPECT_EQ(std::count_if(items.begin(), items.end(),
                                    [](QAction* item) { return item->isEnabled(); }),
                      1)
                << key.toStdString() << " runs " << items.size() << " items";
        }
    }
    // findChildren goes by parent and an object has just one, so DebugItem counts once although
    // two menus list it; the second item is ContinueItem.
    EXPECT_EQ(byKey["F5"].size(), 2u) << "Debug and Continue, one at a time";
    // While no session runs, F5 is Debug's alone: Continue and the steps wait for a stop.
    EXPECT_EQ(
        rows(form.debugControls.DebugMenu),
        QStringList({"DebugItem|Debug|F5", "ContinueItem|Continue|F5|disabled",
                     "StepOverItem|Step Over|F10|disabled", "StepIntoItem|Step Into|F11|disabled",
                     "StepOutItem|Step Out|Shift+F11|disabled",
                     "StopDebuggingItem|Stop Debugging|Shift+F5|disabled",
                     "ToggleBreakpointItem|Toggle Breakpoint|F9"}));
    EXPECT_EQ(rows(form.FileMenu),
              QStringList({"NewSwingDraw|New Swing Drawing Applic...",
                           "NewSwingText|New Swing TextField Applic...",
                           "NewGUIApplication1|New AWT Applic...", "NewApplet1|New AWT Applet...",
                           "NewConsoleApplication1|New Console Application...",
                           "NewClass|New Class...", "NewClassInFolder|New Class in This Folder...",
                           "NewTestClassItem|New Test Class", "OpenMenuItem|&Open...|Ctrl+O",
                           "N1||-", "SaveMenuItem|&Save|Ctrl+S", "SaveAsMenuItem|Save &As...",
                           "CloseTabItem|Close Tab|Ctrl+W", "N2||-", "Print1|Print...", "N4||-",
                           "ExitMenuItem|E&xit"}));
    // Cut, Copy and Paste carry their keys as part of the caption, padded with spaces, and have no
    // shortcut of their own. The keys therefore go to the widget with the focus, while Find,
    // Replace, Undo and Redo have real shortcuts, shown as a third part of the row.
    EXPECT_EQ(rows(form.EditMenu),
              QStringList({"CutMenuItem|Cu&t        Ctrl + X", "CopyMenuItem|&Copy     Ctrl + C",
                           "PasteMenuItem|&Paste     Ctrl + V", "N3||-",
                           "FindMenuItem|&Find...|Ctrl+F", "ReplaceMenuItem|R&eplace...|Ctrl+R",
                           "UndoMenuItem|&Undo|Ctrl+Z", "RedoMenuItem|&Redo|Ctrl+Y"}));
    EXPECT_EQ(
        rows(form.ToolsMenu),
        QStringList({"PrettyPrint1|Indent Code", "|", "LinesContaining1|Lines Containing...",
                     "CodeTemplates|Code Templates...", "SpellCrossReference|Spell/Cross Reference",
                     "PrettyPrint||disabled", "ShowHtml1|Show Html for Applet",
                     "ConfigureJava|Configure Java", "CurrentjavaSystem1|Current Java System", "|",
                     "HideDeprecatnormal1|Hide XLint warnings (normal)",
                     "ShowDeprecations1|Show XLint warnings", "|",
                     "CompileAbatch1|Compile A Batch of Files...", "N5||-",
                     "RunWithInput|Run With Input...", "MainClass|Main Class...",
                     "LastRunOutput|Last Run Output", "ShowHints|Show Hints"}));
    EXPECT_EQ(rows(form.HelpMenu),
              QStringList({"HelpTovinDisplay|Help on Tovin...", "AboutDisplay|About..."}));
}
