/*
 * Checks the class wizard from its small rules up to whole runs: which class names pass, how a
 * template is filled, where the files go, and what getClassname and makeApplet do to the main
 * window. Scripted dialogs and a scripted window play the user; they hand out prepared answers
 * from the front of a queue and record what they are asked. Most whole runs are judged by that
 * log, which pins the order of the steps as well as the steps. Tests that write web pages share a
 * fixture with a temporary folder.
 */
#include "class_wizard.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "messages.h"
#include "text_files.h"
#include "temp_folder.h"

namespace tovin {
namespace {

namespace fs = std::filesystem;

TEST(ValidClass, acceptsCapitalThenLettersDigitsUnderscores) {
    // One capital and 254 letters make 255 characters, a length that must still pass.
    const std::string longest = "A" + std::string(254, 'b');
    for (const std::string& name :
         {std::string("A"), std::string("BankAccount"), std::string("ABC_123"), std::string("X9y"),
          std::string("Demo"), std::string("Z_"), longest})
        EXPECT_TRUE(ValidClass(name)) << name;
}

TEST(ValidClass, refusesEverythingElse) {
    // Only ASCII letters count: a name that starts with an accented capital is refused, and so is
    // one that ends in an accented letter. Java itself would allow "A$b", but the wizard does not.
    // Outer blanks are not trimmed away, so "Demo " fails too.
    for (const std::string& name :
         {std::string(""), std::string("demo"), std::string("1Demo"), std::string("_Demo"),
          std::string("Bank Account"), std::string("Demo.java"), std::string(" Demo"),
          std::string("Demo "), std::string("A$b"), std::string("A-b"), std::string("\xc3\x89t"),
          std::string("Caf\xc3\xa9"), std::string("A\tB")})
        EXPECT_FALSE(ValidClass(name)) << name;
}

TEST(TemplateFilling, replacesEveryCapitalClassEvenInsideWords) {
    // The replacement is plain text, with no regard for word borders, comments or quotes:
    // "CLASSES" gives "ClockES". Case counts, so the Java keyword class in a template stays as it
    // is.
    struct Case {
        std::string templateText, expected;
    } cases[] = {
        {"public class CLASS {\n  CLASS() {}\n  // CLASS\n}\n",
         "public class Clock {\n  Clock() {}\n  // Clock\n}\n"},
        {"CLASSES", "ClockES"},
        {"class Class CLAS", "class Class CLAS"},
        {"\"CLASS\"CLASSCLASS", "\"Clock\"ClockClock"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fillTemplate(c.templateText, "Clock"), c.expected) << c.templateText;
}

TEST(TemplateFilling, templateLiesInTheStartFolderAndTheSourceIsProposedUnderTheClassName) {
    // The flavour picks the separator, so both forms can be tested on any system.
    EXPECT_EQ(templatePath("C:\\Tovin", "ConsoleTemplate.jjj", PathFlavour::Windows),
              "C:\\Tovin\\ConsoleTemplate.jjj");
    EXPECT_EQ(templatePath("/opt/tovin", "AppletTemplate.jjj", PathFlavour::Posix),
              "/opt/tovin/AppletTemplate.jjj");
    EXPECT_EQ(proposedSourceName("Demo"), "Demo.java");
    // The text has two blanks before the name and a CR LF inside; the log of a whole run below
    // expects the same characters.
    EXPECT_EQ(classNameErrorText("1Demo"), "Error in class name:  1Demo\r\nTry again...");
}

TEST(NewProgramCommands, eachUsesItsTemplateAndSetsTheProgramKind) {
    // The three programs with a window set isGUIApplicAfter, the console program and the bare
    // class clear it. None of the five makes an applet; that is the work of makeApplet.
    struct Case {
        NewProgramKind kind;
        std::string caption, templateFile;
        bool isGUIApplic;
    } cases[] = {
        {NewProgramKind::SwingDraw, "New Swing Drawing Applic...", "SwingTemplateDraw.jjj", true},
        {NewProgramKind::SwingText, "New Swing TextField Applic...", "SwingTemplateText.jjj", true},
        {NewProgramKind::AwtApplic, "New AWT Applic...", "ApplicGUITemplate.jjj", true},
        {NewProgramKind::Console, "New Console Application...", "ConsoleTemplate.jjj", false},
        {NewProgramKind::ClassOnly, "New Class...", "ClassOnly.jjj", false},
    };
    for (const auto& c : cases) {
        const NewProgramCommand command = newProgramCommand(c.kind);
        EXPECT_EQ(command.menuCaption, c.caption);
        EXPECT_EQ(command.templateFileName, c.templateFile);
        EXPECT_FALSE(command.isAppletAfter) << c.caption;
        EXPECT_EQ(command.isGUIApplicAfter, c.isGUIApplic) << c.caption;
    }
}

/// Input box answers given in order (nullopt is Cancel), recording what each box showed.
struct ScriptedClassNameDialogs {
    // Each box takes one answer, so a test must script at least as many as the boxes it expects:
    // front() on an empty deque is undefined.
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> initialTexts;
    std::vector<std::string> refused;

    // Both callbacks hold this, so the script must outlive the dialogs it returns; the tests keep
    // it in a local variable for that.
    ClassNameDialogs dialogs() {
        return {[this](const std::string& initial) {
                    initialTexts.push_back(initial);
                    auto answer = answers.front();
                    answers.pop_front();
                    return answer;
                },
                [this](const std::string& name) { refused.push_back(name); }};
    }
};

TEST(AskClassName, acceptingTheInitialDemoGivesDemo) {
    // The braces fill answers, initialTexts and refused in the order of their declaration; the
    // last two start empty.
    ScriptedClassNameDialogs script{{std::string("Demo")}, {}, {}};
    EXPECT_EQ(askClassName(script.dialogs()), "Demo");
    EXPECT_EQ(script.initialTexts, std::vector<std::string>{"Demo"});
    EXPECT_TRUE(script.refused.empty());
}

TEST(AskClassName, eachRefusedNameIsReportedAndOfferedAgain) {
    ScriptedClassNameDialogs script{
        {std::string("bank"), std::string("Bank Account"), std::string("BankAccount")}, {}, {}};
    EXPECT_EQ(askClassName(script.dialogs()), "BankAccount");
    // Each box starts with the name refused just before, so the user can correct it instead of
    // typing it anew. Three boxes open and the two bad names are reported, each once.
    EXPECT_EQ(script.initialTexts, (std::vector<std::string>{"Demo", "bank", "Bank Account"}));
    EXPECT_EQ(script.refused, (std::vector<std::string>{"bank", "Bank Account"}));
}

TEST(AskClassName, cancelStopsAtOnceAlsoAfterARefusal) {
    ScriptedClassNameDialogs first{{std::nullopt}, {}, {}};
    EXPECT_EQ(askClassName(first.dialogs()), std::nullopt);

    // An empty answer is not a cancel: it is refused like any bad name and the box opens again,
    // this time with an empty text. Only nullopt ends the questions.
    ScriptedClassNameDialogs later{{std::string(""), std::nullopt}, {}, {}};
    EXPECT_EQ(askClassName(later.dialogs()), std::nullopt);
    EXPECT_EQ(later.refused, std::vector<std::string>{""});
    EXPECT_EQ(later.initialTexts, (std::vector<std::string>{"Demo", ""}));
}

TEST(NewAppletPage, pathIsTheSavedSourceWithHtmlAndNothingUnsafe) {
    // The page takes the source's path with .java turned into .html. The match is case-sensitive,
    // and nullopt means that no page is to be written.
    struct Case {
        std::string source;
        std::optional<std::string> page;
    } cases[] = {
        {"C:\\work\\Clock.java", "C:\\work\\Clock.html"},
        {"/home/ann/java/Timer.java", "/home/ann/java/Timer.html"},
        {"", std::nullopt},                      // the save was cancelled or declined
        {"/home/ann/Clock.JAVA", std::nullopt},  // would name the source itself
        {"/home/ann/Clock", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(newAppletPagePath(c.source), c.page) << c.source;
}

class NewAppletPageFiles : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return temp.at(name); }

    // temp must stay declared before folder: members are initialised in the order of declaration,
    // and folder takes its value from temp.
    tovin::testing::TempFolder temp{"tovin-applet"};
    fs::path folder = temp.path();
};

TEST_F(NewAppletPageFiles, writesThePageForTheEnteredClassBesideTheSavedSource) {
    // Two names are at work: the page is called after the saved file, Timer, while its applet tag
    // names the entered class, Clock. A page that is already there is replaced without a question.
    writeFileBytes(at("Timer.html"), "an older page");
    EXPECT_TRUE(writeNewAppletPage(at("Timer.java"), "Clock"));
    EXPECT_EQ(readFileBytes(at("Timer.html")),
              "<title>web page with applet</title>\r\n<applet code =\"Clock.class\"\r\n"
              "width = 300 height = 400> </applet>\r\n");
}

TEST_F(NewAppletPageFiles, neverWritesOverTheSourceItself) {
    writeFileBytes(at("Clock.JAVA"), "class Clock {}");
    // False means that there was no page to write, which is not an error. The last check makes
    // sure that the source was not touched on the way.
    EXPECT_FALSE(writeNewAppletPage(at("Clock.JAVA"), "Clock"));
    EXPECT_FALSE(writeNewAppletPage("", "Clock"));
    EXPECT_EQ(readFileBytes(at("Clock.JAVA")), "class Clock {}");
}

TEST_F(NewAppletPageFiles, aPageInAMissingFolderRaisesTheFileError) {
    // The path ends in .java, so a page is due, but its folder does not exist. That failure comes
    // as an exception, not as the false of the test above.
    EXPECT_THROW(writeNewAppletPage(at("no.java/Clock.java"), "Clock"), FileError);
}

/// A main window that answers from a script and logs every step the wizard takes.
class ScriptedNewProgramWindow : public NewProgramWindow {
public:
    // False answers No to the opening question.
    bool answerYes = true;
    // Used up from the front, one for each input box, so there must be an answer for every box a
    // test lets open.
    std::deque<std::optional<std::string>> names;
    // What saveAs answers. Left unset it plays a user who did not save.
    std::optional<std::string> savedPath;
    std::string templateText = "public class CLASS {\n    CLASS() {}\n}\n";
    bool templateMissing = false;
    std::vector<std::string> log;

    bool confirm(const std::string& question) override {
        // Compares the question itself, so any other question shows up in the log as "confirm ?"
        // and fails the comparison.
        log.push_back(question == msg::kClassWizardIntro ? "confirm intro" : "confirm ?");
        return answerYes;
    }
    std::optional<std::string> inputClassName(const std::string& initial) override {
        log.push_back("input " + initial);
        auto name = names.front();
        names.pop_front();
        return name;
    }
    void beep() override { log.push_back("beep"); }
    void message(const std::string& text) override { log.push_back("message " + text); }
    std::string loadTemplateText(const std::string& path) override {
        // Throws before it logs, so a failed load leaves no entry behind.
        if (templateMissing)
            throw FileError("Cannot open file " + path);
        log.push_back("load " + path);
        return templateText;
    }
    void showNewProgram(const std::string& text) override { log.push_back("show " + text); }
    std::optional<std::string> saveAs(const std::string& presetName) override {
        log.push_back("saveAs " + presetName);
        return savedPath;
    }
    void setModified() override { log.push_back("modified"); }
    void makeUntitled() override { log.push_back("untitled"); }
    void markAsApplet() override { log.push_back("applet"); }
};

using Log = std::vector<std::string>;

TEST(GetClassname, aCompletedWizardFillsTheTemplateAndSavesUnderTheClassName) {
    ScriptedNewProgramWindow window;
    // The refused "bank" costs a beep, a message and a second box that starts with "bank". Only
    // then is the template loaded, filled and shown. The document is marked as modified after
    // saveAs, even though that gave a path.
    window.names = {std::string("bank"), std::string("Bank")};
    window.savedPath = "/home/ann/Bank.java";
    getClassname(window, "ConsoleTemplate.jjj", "/opt/tovin", PathFlavour::Posix);
    EXPECT_EQ(
        window.log,
        (Log{"confirm intro", "input Demo", "beep",
             "message Error in class name:  bank\r\nTry again...", "input bank",
             "load /opt/tovin/ConsoleTemplate.jjj", "show public class Bank {\n    Bank() {}\n}\n",
             "message Now select a place to store your file.", "saveAs Bank.java", "modified"}));
}

TEST(GetClassname, noOrCancelLeavesTheEditorAlone) {
    ScriptedNewProgramWindow declined;
    // No names are scripted, because after a No the input box must not open.
    declined.answerYes = false;
    getClassname(declined, "ClassOnly.jjj", "C:\\Tovin", PathFlavour::Windows);
    EXPECT_EQ(declined.log, Log{"confirm intro"});

    ScriptedNewProgramWindow cancelled;
    cancelled.names = {std::string("1Demo"), std::nullopt};
    getClassname(cancelled, "ClassOnly.jjj", "C:\\Tovin", PathFlavour::Windows);
    // The cancelled second box is the last step: no template is loaded, nothing is shown and
    // nothing is saved.
    EXPECT_EQ(cancelled.log.back(), "input 1Demo");
}

TEST(GetClassname, aMissingTemplateFailsBeforeTheEditorIsEmptied) {
    ScriptedNewProgramWindow window;
    window.names = {std::string("Demo")};
    window.templateMissing = true;
    EXPECT_THROW(getClassname(window, "ClassOnly.jjj", "C:\\Tovin", PathFlavour::Windows),
                 FileError);
    // The log ends at the input box. Loading must come before showing, or a missing template would
    // cost the user the text that is in the editor.
    EXPECT_EQ(window.log, (Log{"confirm intro", "input Demo"}));
}

TEST(GetClassname, anUnsavedNewProgramBecomesTheUntitledDocument) {
    // savedPath stays unset, so saveAs returns no path. The document is then marked as modified
    // first and made untitled last.
    ScriptedNewProgramWindow window;
    window.names = {std::string("Demo")};
    getClassname(window, "ClassOnly.jjj", "/opt/tovin", PathFlavour::Posix);
    EXPECT_EQ(window.log.back(), "untitled");
    EXPECT_EQ(window.log[window.log.size() - 2], "modified");
}

TEST_F(NewAppletPageFiles, makeAppletWritesThePageForTheEnteredNameAndSaysSo) {
    ScriptedNewProgramWindow window;
    window.names = {std::string("Clock")};
    window.templateText = "public class CLASS extends Applet {}";
    // Saved under another name than the proposed Clock.java, so the test can tell the two names
    // apart: Timer.html is written, and the tag in it says Clock.class.
    window.savedPath = at("Timer.java");
    makeApplet(window, "AppletTemplate.jjj", "/opt/tovin", PathFlavour::Posix);
    // The applet mark comes before the template is loaded. Unlike getClassname, this run shows no
    // message about choosing a place before saveAs; its one message follows the written page.
    EXPECT_EQ(window.log,
              (Log{"confirm intro", "input Demo", "applet", "load /opt/tovin/AppletTemplate.jjj",
                   "show public class Clock extends Applet {}", "saveAs Clock.java", "modified",
                   "message An HTML file has been created for your applet."}));
    EXPECT_EQ(readFileBytes(at("Timer.html")),
              "<title>web page with applet</title>\r\n<applet code =\"Clock.class\"\r\n"
              "width = 300 height = 400> </applet>\r\n");
}

TEST_F(NewAppletPageFiles, makeAppletMarksTheAppletOnlyOnceANameWasAskedFor) {
    ScriptedNewProgramWindow declined;
    declined.answerYes = false;
    makeApplet(declined, "AppletTemplate.jjj", "/opt/tovin", PathFlavour::Posix);
    EXPECT_EQ(declined.log, Log{"confirm intro"});

    ScriptedNewProgramWindow cancelled;
    cancelled.names = {std::nullopt};
    makeApplet(cancelled, "AppletTemplate.jjj", "/opt/tovin", PathFlavour::Posix);
    // The mark is set as soon as the box has closed, whatever the answer, so it stays after a
    // cancel. After a No to the opening question it is never set.
    EXPECT_EQ(cancelled.log, (Log{"confirm intro", "input Demo", "applet"}));
}

TEST_F(NewAppletPageFiles, anUnsavedAppletGetsNoPageAndNoMessage) {
    ScriptedNewProgramWindow window;
    window.names = {std::string("Clock")};
    // The temporary folder also serves as the start folder here. The scripted window reads no
    // template from disk, so any file found there afterwards would be a page written by mistake.
    makeApplet(window, "AppletTemplate.jjj", folder.string(), PathFlavour::Posix);
    EXPECT_EQ(window.log.back(), "untitled");
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace tovin
