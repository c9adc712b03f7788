/*
 * Checks how lines of a batch file are read: parseBatchLine turns each into a command to run, a
 * pause, nothing, or a refusal with its reason. Further tests cover splitting a file into lines,
 * recognising the applet viewer and the compiler by their paths, and replacing the viewer with a
 * java command. The last test feeds the parser with lines from the functions that write them, so a
 * change to the quoting on either side shows up there.
 */
#include "batch_script.h"

#include <gtest/gtest.h>

#include "toolchain.h"

namespace tovin {
namespace {

using Kind = BatchCommand::Kind;
using Words = std::vector<std::string>;

// What a line that runs must parse into. The program is the first word and is not repeated in
// arguments; errorTarget is nullopt when the line redirects nothing.
struct RunCase {
    const char* line;
    const char* program;
    Words arguments;
    std::optional<std::string> errorTarget;
};

TEST(BatchLine, splitsWordsAtBlanksAndGroupsWithDoubleQuotes) {
    // Runs of blanks and tabs count as one break, and the quotes themselves vanish from the words.
    // An empty pair of quotes still makes a word, so prog "" x has two arguments.
    const RunCase cases[] = {
        {R"(/bin/echo a b)", "/bin/echo", {"a", "b"}, std::nullopt},
        {"  /bin/echo\t a  ", "/bin/echo", {"a"}, std::nullopt},
        {R"("/my jdk/bin/java" -classpath "/a b:.:" "Hello")",
         "/my jdk/bin/java",
         {"-classpath", "/a b:.:", "Hello"},
         std::nullopt},
        // A quoted part glued to plain text stays one word, as the applet viewer line needs.
        {R"(viewer -J-classpath -J"/x y:/z"  "file:///w/A.html")",
         "viewer",
         {"-J-classpath", "-J/x y:/z", "file:///w/A.html"},
         std::nullopt},
        {R"(prog "" x)", "prog", {"", "x"}, std::nullopt},
        // Inside quotes nothing is an operator.
        {R"(prog "a|b&c>d%e^f<g")", "prog", {"a|b&c>d%e^f<g"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const BatchCommand command = parseBatchLine(c.line);
        // The other fields say something only for a command that runs, so the test stops at a
        // refused line and prints the reason.
        ASSERT_EQ(command.kind, Kind::Run) << c.line << ": " << command.reason;
        EXPECT_EQ(command.program, c.program) << c.line;
        EXPECT_EQ(command.arguments, c.arguments) << c.line;
        EXPECT_EQ(command.errorTarget, c.errorTarget) << c.line;
    }
}

TEST(BatchLine, redirectsTheErrorOutputWithOrWithoutABlank) {
    // The file name may follow 2> at once or after blanks, quoted or plain. The redirection takes
    // only that one word: in the third case "after" comes behind the file name and is still an
    // argument.
    const RunCase cases[] = {
        {R"("/jdk/bin/javac" -classpath "/s:.:"  "/w/A.java" 2> "/w/comperrs.txt")",
         "/jdk/bin/javac",
         {"-classpath", "/s:.:", "/w/A.java"},
         "/w/comperrs.txt"},
        {R"("/jdk/bin/java" "A" 2>runerrs.txt)", "/jdk/bin/java", {"A"}, "runerrs.txt"},
        {R"(prog 2>"my errs.txt" after)", "prog", {"after"}, "my errs.txt"},
        {R"(prog 2>   errs.txt)", "prog", {}, "errs.txt"},
        // Only a word that starts with 2> redirects; a quoted "2>" is an argument.
        {R"(prog "2>" x)", "prog", {"2>", "x"}, std::nullopt},
        {R"(prog 22)", "prog", {"22"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const BatchCommand command = parseBatchLine(c.line);
        ASSERT_EQ(command.kind, Kind::Run) << c.line << ": " << command.reason;
        EXPECT_EQ(command.program, c.program) << c.line;
        EXPECT_EQ(command.arguments, c.arguments) << c.line;
        EXPECT_EQ(command.errorTarget, c.errorTarget) << c.line;
    }
}

TEST(BatchLine, blankLinesDoNothingAndPauseStandsAlone) {
    // A blank line is a kind of its own and not a refusal, so empty lines in a batch file do no
    // harm.
    for (const char* line : {"", "   ", "\t"})
        EXPECT_EQ(parseBatchLine(line).kind, Kind::Empty) << '"' << line << '"';
    // Case and outer blanks do not matter for pause, but it must be alone on the line: "pause now"
    // is among the refused lines below.
    for (const char* line : {"pause", "PAUSE", "  Pause  "})
        EXPECT_EQ(parseBatchLine(line).kind, Kind::Pause) << line;
}

TEST(BatchLine, refusesWhatItDoesNotUnderstandWithAReason) {
    // Refused are operators outside quotes, a 2> with no file name, with a second '>' or given
    // twice, a line without a program name, an open quote, and commands of the shell itself.
    // Several of these would otherwise look like a program with arguments: "prog a^b" has the same
    // shape as a valid line.
    const char* lines[] = {
        "prog > out.txt",    "prog 1>out.txt",   "prog | more",   "prog && other",
        "prog %PATH%",       "prog a^b",         "prog < in.txt", "prog 2>",
        "prog 2>  ",         "prog 2>>errs.txt", "prog 2>a 2>b",  "2>errs.txt",
        R"(prog "unclosed)", R"("" a)",          "@echo off",     ":label",
        "echo hello",        "cd /tmp",          "SET x=1",       "rem a note",
        "pause now",         "pause 2>x",        "start prog",
    };
    for (const char* line : lines) {
        const BatchCommand command = parseBatchLine(line);
        EXPECT_EQ(command.kind, Kind::Refused) << line;
        // The reason is what refusedLineMessage shows to the user, so an empty one would leave the
        // message without its cause.
        EXPECT_FALSE(command.reason.empty()) << line;
    }
}

TEST(BatchLine, refusalMessageNamesTheLineAndTheReason) {
    const BatchCommand command = parseBatchLine("prog | more");
    const std::string message = refusedLineMessage("prog | more", command.reason);
    EXPECT_NE(message.find("prog | more"), std::string::npos);
    // The reason must name the character that stopped the parser, not just say that the line is
    // wrong.
    EXPECT_NE(message.find("the character |"), std::string::npos);
}

TEST(BatchFile, linesEndAtCrLfCrOrLf) {
    // CR LF is one break, not two, and a break at the very end adds no empty line: the text gives
    // two lines. An empty text gives none at all.
    EXPECT_EQ(batchFileLines("a\r\npause\r\n"), (Words{"a", "pause"}));
    EXPECT_EQ(batchFileLines("a\nb\rc"), (Words{"a", "b", "c"}));
    EXPECT_TRUE(batchFileLines("").empty());
}

TEST(AppletViewer, isRecognisedOnlyInsideABinFolder) {
    // Both the file name and the folder right above it must match, so a bare "appletviewer" does
    // not count. The flavour decides how the path is read: the Windows case has backslashes and
    // ".exe".
    EXPECT_TRUE(namesAppletViewer("/usr/lib/jvm/jdk/bin/appletviewer", PathFlavour::Posix));
    EXPECT_FALSE(namesAppletViewer("/usr/lib/jvm/jdk/appletviewer", PathFlavour::Posix));
    EXPECT_FALSE(namesAppletViewer("/usr/lib/jvm/jdk/bin/java", PathFlavour::Posix));
    EXPECT_FALSE(namesAppletViewer("appletviewer", PathFlavour::Posix));
    EXPECT_TRUE(namesAppletViewer(R"(C:\jdk\bin\appletviewer.exe)", PathFlavour::Windows));
}

TEST(JavaCompiler, isRecognisedOnlyInsideABinFolder) {
    struct Case {
        const char* program;
        PathFlavour flavour;
        bool isCompiler;
    };
    // The file name must match as a whole: "javacx" begins with the compiler's name and is still
    // refused, and so is "java".
    const Case cases[] = {
        {"/usr/lib/jvm/jdk/bin/javac", PathFlavour::Posix, true},
        {"/usr/lib/jvm/jdk/bin/java", PathFlavour::Posix, false},
        {"/usr/lib/jvm/jdk/javac", PathFlavour::Posix, false},
        {"/usr/lib/jvm/jdk/bin/javacx", PathFlavour::Posix, false},
        {R"(C:\jdk\bin\javac.exe)", PathFlavour::Windows, true},
        {R"(C:\jdk\bin\java.exe)", PathFlavour::Windows, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesJavaCompiler(c.program, c.flavour), c.isCompiler) << c.program;
}

TEST(JavaCompiler, optionsKeepTheUsersOwnAndAddDebugInfo) {
    struct Case {
        std::optional<std::string> user;
        const char* expected;
    };
    // The -g goes last, after the user's options, even when they hold a -g setting already. Unset,
    // empty and blank options all give a bare "-g", with no blank in front.
    const Case cases[] = {
        {std::nullopt, "-g"},
        {"", "-g"},
        {"  ", "-g"},
        {"-encoding UTF-8", "-encoding UTF-8 -g"},
        {"-g:none", "-g:none -g"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(javacOptionsWithDebugInfo(c.user), c.expected) << c.user.value_or("<unset>");
}

TEST(AppletViewer, standInRunsTheLauncherBesideItWithTheSameArguments) {
    // The two raw strings form one line; the blanks that part the class path from the page are at
    // the end of the first one.
    const BatchCommand viewer = parseBatchLine(
        R"("/jdk/bin/appletviewer" -J-classpath -J"/jdk/lib/classes.zip:/t:/w:.:/w"  )"
        R"("file:///w/A.html" 2>runerrs.txt)");
    ASSERT_EQ(viewer.kind, Kind::Run);
    // The new command runs the java in the viewer's own bin folder. Its arguments are the class
    // path and main class, then the viewer's arguments in their old order. Java hands everything
    // after the main class to the program, so the -J words reach that class and not the JVM.
    const BatchCommand standIn =
        appletViewerStandIn(viewer, "/opt/tovin/viewer", PathFlavour::Posix);
    EXPECT_EQ(standIn.kind, Kind::Run);
    EXPECT_EQ(standIn.program, "/jdk/bin/java");
    EXPECT_EQ(standIn.arguments,
              (Words{"-cp", "/opt/tovin/viewer", std::string(kAppletViewerMainClass),
                     "-J-classpath", "-J/jdk/lib/classes.zip:/t:/w:.:/w", "file:///w/A.html"}));
    // The redirection has to survive the swap, or the errors of the applet would no longer land in
    // runerrs.txt.
    EXPECT_EQ(standIn.errorTarget, "runerrs.txt");
}

// Every line the IDE writes must come back as the words it meant, whatever the paths hold.
TEST(BatchLine, linesTheIdeWritesComeBackWordForWord) {
    // These paths hold blanks, '&', '%' and parentheses. Outside quotes a blank would split the
    // word and '&' or '%' would get the line refused, so the lines come back whole only if the
    // writers quote their paths.
    ToolchainState state;
    state.flavour = PathFlavour::Posix;
    state.javaSystemDir = "/opt/my jdk/";
    state.startDir = "/srv/to vin";
    state.javaFileName = "/home/ann/a&b %x% (1)/Hello.java";
    state.xlintOn = true;

    // The class path is made of classes.zip under the JDK, the start folder, the source's folder
    // and ".". The '/' at the end of javaSystemDir is not doubled, and startDir gets one although
    // it has none.
    const BatchCommand compile = parseBatchLine(compileBatchLine(state));
    ASSERT_EQ(compile.kind, Kind::Run) << compile.reason;
    EXPECT_EQ(compile.program, "/opt/my jdk/bin/javac");
    EXPECT_EQ(compile.arguments,
              (Words{"-Xlint", "-classpath",
                     "/opt/my jdk/lib/classes.zip:/srv/to vin:/home/ann/a&b %x% (1):.:",
                     "/home/ann/a&b %x% (1)/Hello.java"}));
    EXPECT_EQ(compile.errorTarget, "/srv/to vin/comperrs.txt");

    // The class to run comes last and is the file's name without folder and ending: Hello.java
    // gives "Hello". With true the errors go to runerrs.txt, with false nothing is redirected.
    const BatchCommand windowed = parseBatchLine(applicationRunLine(state, true));
    ASSERT_EQ(windowed.kind, Kind::Run) << windowed.reason;
    EXPECT_EQ(windowed.program, "/opt/my jdk/bin/java");
    EXPECT_EQ(windowed.arguments.back(), "Hello");
    EXPECT_EQ(windowed.errorTarget, "runerrs.txt");
    EXPECT_FALSE(parseBatchLine(applicationRunLine(state, false)).errorTarget);

    const BatchCommand debugged = parseBatchLine(debugRunLine(state, true, 40123));
    ASSERT_EQ(debugged.kind, Kind::Run) << debugged.reason;
    EXPECT_EQ(debugged.program, "/opt/my jdk/bin/java");
    // Guards the iterator arithmetic below, which steps 4 arguments in and expects at least one
    // more.
    ASSERT_GE(debugged.arguments.size(), 5u);
    EXPECT_EQ(debugged.arguments.front(), debugAgentOption(40123));
    EXPECT_EQ(Words(debugged.arguments.begin() + 1, debugged.arguments.begin() + 4),
              (Words{"-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1", "-XX:-UsePerfData"}));
    // One agent option and three JVM options come first, so from index 4 on the arguments must
    // equal those of the plain run. A debugged program is thus started just as an undebugged one.
    EXPECT_EQ(Words(debugged.arguments.begin() + 4, debugged.arguments.end()), windowed.arguments);
    EXPECT_EQ(debugged.errorTarget, "runerrs.txt");

    const BatchCommand applet = parseBatchLine(appletRunLine(state));
    ASSERT_EQ(applet.kind, Kind::Run) << applet.reason;
    EXPECT_TRUE(namesAppletViewer(applet.program, PathFlavour::Posix));
    // Three arguments although the paths hold blanks: the quoted class path stays glued to its -J.
    // The check also guards the indexing below.
    ASSERT_EQ(applet.arguments.size(), 3u);
    EXPECT_EQ(applet.arguments[0], "-J-classpath");
    EXPECT_EQ(applet.arguments[1].substr(0, 2), "-J");
    EXPECT_EQ(applet.errorTarget, "runerrs.txt");
}

}  // namespace
}  // namespace tovin
