/*
 * Checks the steps around running the external program strell on a Java source: planning the paths
 * and the command, refusing sources it would damage, copying the original aside and wording the
 * result. Planning, refusal and wording work on plain values, so no test here starts strell. The
 * copy tests use real files in a temporary folder.
 */
#include "indent_code.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "messages.h"
#include "text_files.h"
#include "temp_folder.h"

namespace tovin {
namespace {

namespace fs = std::filesystem;

// The copy goes into the source's folder, which is also the working folder, while strell is looked
// up in the start folder and gets ".exe" for Windows paths alone. The source name is passed on
// exactly as given.
TEST(IndentCodePlan, safetyCopyBesideTheSourceAndStrellFromTheStartFolder) {
    struct Case {
        std::string javaFileName, startDir;
        PathFlavour flavour;
        std::string safeCopy, program, workingFolder;
    } cases[] = {
        {"C:\\work\\Hello.java", "C:\\Tovin", PathFlavour::Windows, "C:\\work\\safeOriginal.java",
         "C:\\Tovin\\strell.exe", "C:\\work"},
        // A drive root keeps its backslash, so the copy's path doubles it.
        {"C:\\Hello.java", "C:\\Tovin", PathFlavour::Windows, "C:\\\\safeOriginal.java",
         "C:\\Tovin\\strell.exe", "C:\\"},
        {"/home/ann/java/Hello.java", "/opt/tovin", PathFlavour::Posix,
         "/home/ann/java/safeOriginal.java", "/opt/tovin/strell", "/home/ann/java"},
        {"/Hello.java", "/opt/tovin", PathFlavour::Posix, "//safeOriginal.java",
         "/opt/tovin/strell", "/"},
        // A bare name stays in the current folder rather than reaching for the root.
        {"Hello.java", "/opt/tovin", PathFlavour::Posix, "safeOriginal.java", "/opt/tovin/strell",
         ""},
    };
    for (const auto& c : cases) {
        const IndentCodePlan plan = planIndentCode(c.javaFileName, c.startDir, c.flavour);
        EXPECT_EQ(plan.safeCopyPath, c.safeCopy) << c.javaFileName;
        EXPECT_EQ(plan.strell.program, c.program) << c.javaFileName;
        EXPECT_EQ(plan.strell.arguments, std::vector<std::string>{c.javaFileName});
        EXPECT_EQ(plan.strell.workingFolder, c.workingFolder) << c.javaFileName;
    }
}

TEST(IndentCodePlan, aPathWithBlanksAndQuotesStaysOneArgument) {
    const std::string name = "/home/ann/my \"work\" $(x)/A b.java";
    const IndentCodePlan plan = planIndentCode(name, "/opt/tovin", PathFlavour::Posix);
    // Arguments are kept as separate strings, so blanks, quotes and "$(x)" need no escaping;
    // adding quotes here would make them part of the file name.
    EXPECT_EQ(plan.strell.arguments, std::vector<std::string>{name});
    EXPECT_EQ(plan.strell.workingFolder, "/home/ann/my \"work\" $(x)");
}

TEST(IndentCodeRefusal, aCtrlZWithTextAfterItOrUtf16IsRefusedNamingTheLine) {
    const std::string ctrlZ = "Indent Code did not run: line %s of A.java holds a Ctrl-Z character "
                              "(byte 26). strell stops reading there, so the text after it would "
                              "be lost.\r\nRemove it and try again.";
    const auto onLine = [&ctrlZ](const std::string& line) {
        return fillPercentS(ctrlZ, line);
    };
    // Some literals below are split right after \x1a because a hex escape takes in every hex digit
    // that follows: joined to "class" or "e", it would no longer mean byte 26.
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::string refusal;
    } cases[] = {
        {"class A {}\r\n", TextEncoding::Utf8, ""},
        {"", TextEncoding::Utf8, ""},
        {"class A {}\r\n\x1a", TextEncoding::Utf8, ""},
        {"class A {}\x1a\r\n", TextEncoding::Latin1, ""},
        {"\x1a" "class A {}\r\n", TextEncoding::Utf8, onLine("1")},
        {"a\r\nb\nc\rd\x1a" "e\r\n", TextEncoding::Utf8, onLine("4")},
        {"a\r\n\x1a\r\n}\r\n", TextEncoding::Latin1, onLine("2")},
        {"a\r\n", TextEncoding::Utf16Le,
         "Indent Code did not run: A.java is stored as UTF-16, which strell would damage."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(indentCodeRefusal(c.bytes, c.encoding, "/w/A.java", PathFlavour::Posix),
                  c.refusal)
            << c.bytes;
}

// Whether strell started is judged before the exit code: a run that never started fails even with
// code 0. Codes 20, 21, 22 and 90 have their own explanation, and another nonzero code, such as 1,
// is quoted by number.
TEST(IndentCodeMessages, completedOnlyWhenStrellRanCleanly) {
    struct Case {
        bool started;
        int exitCode;
        std::string message;
    } cases[] = {
        {true, 0, "Code indenting  completed."},
        {false, 0, "Code indenting failed: strell could not be started.\r\nThe file is unchanged."},
        {true, 20,
         "Code indenting failed: strell does not indent a file named .bak.\r\n"
         "The file is unchanged."},
        {true, 21,
         "Code indenting failed: strell could not open the file.\r\nThe file is unchanged."},
        {true, 22,
         "Code indenting failed: strell could not create its work file KD.$$$ in the file's "
         "folder.\r\nThe file is unchanged."},
        {true, 90,
         "Code indenting failed: a string or character literal is longer than 256 characters."
         "\r\nThe file is unchanged."},
        {true, 1,
         "Code indenting failed: strell ended with exit code 1.\r\nThe file is unchanged."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(indentCodeResultMessage(c.started, c.exitCode), c.message) << c.exitCode;
}

class SafeOriginalCopy : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return temp.at(name); }
    // Must stay declared before folder, whose initialiser calls temp.path(); members are
    // initialised in the order of declaration.
    tovin::testing::TempFolder temp{"tovin-indent"};
    fs::path folder = temp.path();
};

// An existing copy must neither block the new one nor leave old bytes behind, and the CR LF line
// ends have to arrive unchanged.
TEST_F(SafeOriginalCopy, replacesAnOlderCopyWithTheSourceBytes) {
    writeFileBytes(at("Hello.java"), "class Hello {\r\n}\r\n");
    writeFileBytes(at("safeOriginal.java"), "older copy");
    EXPECT_TRUE(copySafeOriginal(at("Hello.java"), at("safeOriginal.java")));
    EXPECT_EQ(readFileBytes(at("safeOriginal.java")), "class Hello {\r\n}\r\n");
}

TEST_F(SafeOriginalCopy, reportsFailureWithoutThrowing) {
    // The source is missing here; the second check has a source but no folder to copy into. Both
    // must come back as false, so a caller has to test the result rather than catch an exception.
    EXPECT_FALSE(copySafeOriginal(at("Missing.java"), at("safeOriginal.java")));
    writeFileBytes(at("Hello.java"), "x");
    EXPECT_FALSE(copySafeOriginal(at("Hello.java"), at("no/such/folder/safeOriginal.java")));
}

}  // namespace
}  // namespace tovin
