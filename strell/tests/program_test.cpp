// The program on real files in a temporary folder: every way a run can end and what it
// leaves on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "test_support.hpp"

namespace strell::testing {
namespace {

namespace fs = std::filesystem;

const std::string BANNER = "Kodra for C/C++/Java        Version 2.1n Aug 14, 1997\n";
const std::string SOURCE = "class A {\nint x;\n}\n";
const std::string INDENTED = "class A {\r\n    int x;\r\n}\r\n";

std::string usage_text() {
    return "\nUsage: Rindel input.fil [indent] [tab]\n"
           "(Executing:  " STRELL_EXE
           ")\n\n"
           "input.fil - input source file in current directory\n"
           "          - enclose long file name with space in double quotes\n"
           "indent    - where 'indent' is a number from 1 to 8 equal\n"
           "            to number of spaces for each indent level\n"
           "            Default 4 if not supplied on cmd line\n"
           "tab       - output tabs when 't' is supplied on the cmd line\n\n"
           "EXAMPLES:\n"
           "- Rindel hello.c\n"
           "- Rindel hello.cpp 6\n"
           "- Rindel hello.java 8 t\n"
           "- Rindel \"hello world.cxx\"\n\n"
           "NOTES:\n"
           "- at normal end-of-processing, original source is in input.bak\n"
           "- if abnormal end, original source is not changed\n";
}

TEST(Program, wrongArgumentCountPrintsUsageAndTouchesNothing) {
    for (const bool four : {false, true}) {
        TempDir dir;
        write_file(dir / "a.java", SOURCE);
        const ProgramRun run =
            four ? run_strell(dir.path(), {"a.java", "2", "t", "x"}) : run_strell(dir.path(), {});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.stdout_text, BANNER + usage_text());
        EXPECT_FALSE(fs::exists(dir / "KD.$$$"));
        EXPECT_EQ(read_file(dir / "a.java"), SOURCE);
    }
}

TEST(Program, backupAsInputIsRefusedBeforeAnyFileIsOpened) {
    for (const char* name : {"x.BAK", "x.bak", "x.Bak"}) {
        TempDir dir;
        const ProgramRun run = run_strell(dir.path(), {name});
        EXPECT_EQ(run.exit_code, 20);
        EXPECT_EQ(run.stdout_text, BANNER + "Input file can not be a .bak file!\n");
        EXPECT_FALSE(fs::exists(dir / "KD.$$$"));
    }
}

TEST(Program, missingInputLeavesAnOldTempFileAlone) {
    TempDir dir;
    write_file(dir / "KD.$$$", "old");
    const ProgramRun run = run_strell(dir.path(), {"nosuch.java"});
    EXPECT_EQ(run.exit_code, 21);
    EXPECT_EQ(run.stdout_text, BANNER + "File not found: nosuch.java\n");
    EXPECT_EQ(read_file(dir / "KD.$$$"), "old");
}

TEST(Program, folderAsInputCountsAsNotFound) {
    TempDir dir;
    fs::create_directory(dir / "src.java");
    EXPECT_EQ(run_strell(dir.path(), {"src.java"}).exit_code, 21);
}

TEST(Program, tempFileThatCannotBeCreatedEndsWith22) {
    TempDir dir;
    write_file(dir / "a.java", SOURCE);
    fs::create_directory(dir / "KD.$$$");
    write_file(dir / "KD.$$$" / "keep", "x");
    const ProgramRun run = run_strell(dir.path(), {"a.java"});
    EXPECT_EQ(run.exit_code, 22);
    EXPECT_EQ(run.stdout_text, BANNER + "Could not create KD.$$$, the temp output file\n");
    EXPECT_EQ(read_file(dir / "a.java"), SOURCE);
}

TEST(Program, tempFileAsInputIsNotDestroyed) {
    TempDir dir;
    write_file(dir / "KD.$$$", SOURCE);
    const ProgramRun run = run_strell(dir.path(), {"KD.$$$"});
    EXPECT_EQ(run.exit_code, 22);
    EXPECT_EQ(read_file(dir / "KD.$$$"), SOURCE);
}

TEST(Program, indentOutOfRangeLeavesAnEmptyTempFile) {
    for (const char* indent : {"9", "0", "t"}) {
        TempDir dir;
        write_file(dir / "a.java", SOURCE);
        const ProgramRun run = run_strell(dir.path(), {"a.java", indent});
        EXPECT_EQ(run.exit_code, 10) << indent;
        EXPECT_EQ(run.stdout_text, BANNER + "Indent option value out of range, valid from 1 to 8.");
        EXPECT_TRUE(fs::exists(dir / "KD.$$$"));
        EXPECT_EQ(read_file(dir / "KD.$$$"), "");
        EXPECT_EQ(read_file(dir / "a.java"), SOURCE);
        EXPECT_FALSE(fs::exists(dir / "a.bak"));
    }
}

TEST(Program, literalBeyondTheLimitKeepsTheSourceAndTheTextWrittenSoFar) {
    TempDir dir;
    const std::string source = "x;\ns = \"" + std::string(300, 'a') + "\";\n";
    write_file(dir / "a.java", source);
    write_file(dir / "a.bak", "old backup");
    const ProgramRun run = run_strell(dir.path(), {"a.java"});
    EXPECT_EQ(run.exit_code, 90);
    EXPECT_EQ(run.stdout_text,
              BANNER + "s = \"" + std::string(242, 'a') + "\n\nString exceeding MAXLEN=256\n");
    EXPECT_EQ(read_file(dir / "a.java"), source);
    EXPECT_EQ(read_file(dir / "KD.$$$"), "x;\r\n");
    EXPECT_EQ(read_file(dir / "a.bak"), "old backup");
}

TEST(Program, normalEndPutsTheNewTextInPlaceAndKeepsTheOldAsBackup) {
    const struct {
        const char* name;
        const char* backup;
    } rows[] = {{"my.test.java", "my.bak"}, {"README", "README.bak"}, {"x.bak.java", "x.bak"}};
    for (const auto& row : rows) {
        TempDir dir;
        write_file(dir / row.name, SOURCE);
        write_file(dir / row.backup, "older backup");
        ::chmod((dir / row.name).c_str(), 0640);
        const ProgramRun run = run_strell(dir.path(), {row.name});
        EXPECT_EQ(run.exit_code, 0) << row.name;
        EXPECT_EQ(run.stdout_text, BANNER);
        EXPECT_EQ(read_file(dir / row.name), INDENTED);
        EXPECT_EQ(read_file(dir / row.backup), SOURCE);
        EXPECT_FALSE(fs::exists(dir / "KD.$$$"));
        EXPECT_EQ(fs::status(dir / row.name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
}

TEST(Program, inputInAnotherFolderAndOptionsInEitherOrder) {
    TempDir dir;
    fs::create_directory(dir / "sub dir");
    write_file(dir / "sub dir" / "a.java", "{\nx;\n}\n");
    const ProgramRun run = run_strell(dir.path(), {"sub dir/a.java", "t", "2"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(read_file(dir / "sub dir" / "a.java"), "{\r\n  x;\r\n}\r\n");
    EXPECT_EQ(read_file(dir / "sub dir" / "a.bak"), "{\nx;\n}\n");
}

TEST(Program, secondRunReplacesTheBackupByTheFirstOutput) {
    TempDir dir;
    write_file(dir / "a.java", SOURCE);
    ASSERT_EQ(run_strell(dir.path(), {"a.java"}).exit_code, 0);
    ASSERT_EQ(run_strell(dir.path(), {"a.java", "8", "t"}).exit_code, 0);
    EXPECT_EQ(read_file(dir / "a.bak"), INDENTED);
    EXPECT_EQ(read_file(dir / "a.java"), "class A {\r\n\tint x;\r\n}\r\n");
}

TEST(Program, failedWriteRemovesTheTempFileAndKeepsSourceAndBackup) {
    TempDir dir;
    std::string source;
    for (int i = 0; i < 2000; ++i) {
        source += "if (a)\nx = " + std::to_string(i) + ";\n";
    }
    write_file(dir / "a.java", source);
    write_file(dir / "a.bak", "old backup");
    // Files may grow to 4 KiB only; the signal is ignored so that the write itself fails.
    const ProgramRun run = run_strell(dir.path(), {"a.java"}, "trap '' XFSZ; ulimit -f 8;");
    EXPECT_EQ(run.exit_code, 23);
    EXPECT_EQ(run.stdout_text, BANNER + "Could not write KD.$$$, the temp output file\n");
    EXPECT_FALSE(fs::exists(dir / "KD.$$$"));
    EXPECT_EQ(read_file(dir / "a.java"), source);
    EXPECT_EQ(read_file(dir / "a.bak"), "old backup");
}

TEST(Program, failedRenameToBackupLeavesTheSourceInPlace) {
    TempDir dir;
    write_file(dir / "a.java", SOURCE);
    fs::create_directory(dir / "a.bak");
    write_file(dir / "a.bak" / "keep", "x");
    const ProgramRun run = run_strell(dir.path(), {"a.java"});
    EXPECT_EQ(run.exit_code, 24);
    EXPECT_EQ(run.stdout_text, BANNER + "Could not rename a.java to a.bak\n");
    EXPECT_EQ(read_file(dir / "a.java"), SOURCE);
    EXPECT_EQ(read_file(dir / "KD.$$$"), INDENTED);
}

TEST(Program, failedRenameOfTheTempFileMovesTheSourceBack) {
    // The temporary file lies in the current folder; a source on another file system
    // cannot be replaced by renaming it.
    TempDir dir;
    const fs::path other = fs::path("/dev/shm") / dir.path().filename();
    std::error_code error;
    fs::create_directory(other, error);
    struct stat here {};
    struct stat there {};
    if (error || ::stat(dir.path().c_str(), &here) != 0 || ::stat(other.c_str(), &there) != 0 ||
        here.st_dev == there.st_dev) {
        fs::remove_all(other, error);
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    write_file(other / "a.java", SOURCE);
    const ProgramRun run = run_strell(dir.path(), {(other / "a.java").string()});
    EXPECT_EQ(run.exit_code, 24);
    EXPECT_EQ(run.stdout_text,
              BANNER + "Could not rename KD.$$$ to " + (other / "a.java").string() + "\n");
    EXPECT_EQ(read_file(other / "a.java"), SOURCE);
    EXPECT_FALSE(fs::exists(other / "a.bak"));
    EXPECT_EQ(read_file(dir / "KD.$$$"), INDENTED);
    fs::remove_all(other, error);
}

}  // namespace
}  // namespace strell::testing
