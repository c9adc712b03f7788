// The program on real files in a temporary folder: every way a run can end and what it
// leaves on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_support.hpp"

namespace strell::testing {
namespace {

namespace fs = std::filesystem;

// Starts the built program on files in a fresh temporary folder, then compares its exit code, its
// standard output and the files it leaves with what that ending promises. The temporary output
// KD.$$$ is looked for in the folder the program runs in, while the backup is looked for beside
// the name given as source. Many tests put an older backup or an older KD.$$$ in place first, to
// show whether a run that stops early has touched it. The expected output is compared whole, so an
// additional message fails a test too.
const std::string BANNER = "Kodra for C/C++/Java        Version 2.1n Aug 14, 1997\n";
const std::string SOURCE = "class A {\nint x;\n}\n";
// SOURCE after a run with the default options: four blanks for each level, and CR LF where the
// source has LF. The two texts differ, so reading a file tells whether it holds the old or the new
// one.
const std::string INDENTED = "class A {\r\n    int x;\r\n}\r\n";

/// When the file's inode last changed (a rename changes it), to the nanosecond.
std::pair<long long, long> change_time(const fs::path& path) {
    struct stat info {};
    // A path without a readable status gives {-1, -1}, which does not match the time noted while
    // the file was there.
    if (::stat(path.c_str(), &info) != 0) {
        return {-1, -1};
    }
    return {info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}

// The expected usage text. STRELL_EXE is a string literal that the compiler joins with its
// neighbours, so the text holds the path of the program under test.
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

// Covers both sides of the accepted range of one to three arguments. The first three of the four
// arguments would make a valid run, so only their count can stop it.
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

// The folder is empty, so code 20 instead of 21 (not found) shows that the name is judged before
// the program tries to open it.
TEST(Program, backupAsInputIsRefusedBeforeAnyFileIsOpened) {
    for (const char* name : {"x.BAK", "x.bak", "x.Bak"}) {
        TempDir dir;
        const ProgramRun run = run_strell(dir.path(), {name});
        EXPECT_EQ(run.exit_code, 20);
        EXPECT_EQ(run.stdout_text, BANNER + "Input file can not be a .bak file!\n");
        EXPECT_FALSE(fs::exists(dir / "KD.$$$"));
    }
}

// The source must be opened before an old KD.$$$ is cleared away; otherwise a mistyped name would
// cost the user the text kept from an earlier run.
TEST(Program, missingInputLeavesAnOldTempFileAlone) {
    TempDir dir;
    write_file(dir / "KD.$$$", "old");
    const ProgramRun run = run_strell(dir.path(), {"nosuch.java"});
    EXPECT_EQ(run.exit_code, 21);
    EXPECT_EQ(run.stdout_text, BANNER + "File not found: nosuch.java\n");
    EXPECT_EQ(read_file(dir / "KD.$$$"), "old");
}

TEST(Program, inputThatIsNoFileIsRefusedWithoutWaitingOnIt) {
    const struct {
        const char* what;
        const char* name;  // strell's argument; "" for the made file's own path
        // Makes the input at the path given; null where the system already provides it.
        void (*make)(const fs::path& made);
        // The words for the file type in the program's second message line. For a link they
        // describe what it leads to, while the message names the link.
        const char* kind;
    } rows[] = {
        {"folder", "", [](const fs::path& made) { fs::create_directory(made); }, "a folder"},
        {"named pipe", "", [](const fs::path& made) { ::mkfifo(made.c_str(), 0600); }, "a pipe"},
        {"link to a named pipe", "",
         [](const fs::path& made) {
             ::mkfifo((made.string() + ".fifo").c_str(), 0600);
             fs::create_symlink(made.string() + ".fifo", made);
         },
         "a pipe"},
        {"device", "/dev/null", nullptr, "a device"},
        // Standard input is a pipe whose writer never writes nor ends while strell runs.
        {"standard input", "/dev/stdin", nullptr, "a pipe"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        // The program runs in the folder "in" and its output goes to "out" beside it, so that the
        // captured output is no file in the run's own folder.
        const fs::path made = dir / "in" / "src.java";
        fs::create_directory(dir / "in");
        if (row.make != nullptr) {
            row.make(made);
        }
        const std::string name = *row.name != '\0' ? row.name : made.string();
        // The test holds both ends of this pipe until the run is over. With the writing end open,
        // a read from the empty pipe gets neither data nor an end of file.
        int pipe_ends[2] = {-1, -1};
        ASSERT_EQ(::pipe(pipe_ends), 0);
        std::string said;
        int code = -1;
        {
            StartedStrell run(dir / "in", {name}, dir / "out", pipe_ends[0]);
            // Far beyond a start; a run that opened a pipe would wait for ever.
            code = run.wait(std::chrono::seconds(20));
        }
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        // The code is the same as for a missing file; only the second message line tells the two
        // cases apart.
        EXPECT_EQ(code, 21);
        EXPECT_EQ(read_file(dir / "out"), BANNER + "File not found: " + name + "\n" + name +
                                              " is " + row.kind + ", not a file\n");
        EXPECT_FALSE(fs::exists(dir / "in" / "KD.$$$"));
    }
}

TEST(Program, tempFileThatCannotBeCreatedEndsWith22) {
    TempDir dir;
    write_file(dir / "a.java", SOURCE);
    fs::create_directory(dir / "KD.$$$");
    // With a file inside, the folder cannot be removed even by a call that deletes empty folders,
    // so the name stays taken and the exclusive create fails.
    write_file(dir / "KD.$$$" / "keep", "x");
    const ProgramRun run = run_strell(dir.path(), {"a.java"});
    EXPECT_EQ(run.exit_code, 22);
    EXPECT_EQ(run.stdout_text, BANNER + "Could not create KD.$$$, the temp output file\n");
    EXPECT_EQ(read_file(dir / "a.java"), SOURCE);
}

// Here the source has the very name that the program clears for its output. Deleting it as an old
// temporary file would destroy the only copy of the text.
TEST(Program, tempFileAsInputIsNotDestroyed) {
    TempDir dir;
    write_file(dir / "KD.$$$", SOURCE);
    const ProgramRun run = run_strell(dir.path(), {"KD.$$$"});
    EXPECT_EQ(run.exit_code, 22);
    EXPECT_EQ(read_file(dir / "KD.$$$"), SOURCE);
}

// The width is checked after KD.$$$ has been created, so an empty one stays behind. A lone t is
// read as the width and gives 0, which is out of range.
TEST(Program, indentOutOfRangeLeavesAnEmptyTempFile) {
    for (const char* indent : {"9", "0", "t"}) {
        TempDir dir;
        write_file(dir / "a.java", SOURCE);
        const ProgramRun run = run_strell(dir.path(), {"a.java", indent});
        EXPECT_EQ(run.exit_code, 10) << indent;
        // This message ends without a line feed, unlike the others.
        EXPECT_EQ(run.stdout_text, BANNER + "Indent option value out of range, valid from 1 to 8.");
        EXPECT_TRUE(fs::exists(dir / "KD.$$$"));
        EXPECT_EQ(read_file(dir / "KD.$$$"), "");
        EXPECT_EQ(read_file(dir / "a.java"), SOURCE);
        EXPECT_FALSE(fs::exists(dir / "a.bak"));
    }
}

TEST(Program, literalBeyondTheLimitKeepsTheSourceAndTheTextWrittenSoFar) {
    TempDir dir;
    // The short first line is complete and goes to KD.$$$ before the long literal stops the run,
    // so there is a partial output to check.
    const std::string source = "x;\ns = \"" + std::string(300, 'a') + "\";\n";
    write_file(dir / "a.java", source);
    write_file(dir / "a.bak", "old backup");
    const ProgramRun run = run_strell(dir.path(), {"a.java"});
    EXPECT_EQ(run.exit_code, 90);
    // The console shows the unfinished line as far as it was collected: 5 characters up to and
    // including the quote, then 242 of the 300 letters. None of it is in KD.$$$, which ends after
    // the first line.
    EXPECT_EQ(run.stdout_text,
              BANNER + "s = \"" + std::string(242, 'a') + "\n\nString exceeding MAXLEN=256\n");
    EXPECT_EQ(read_file(dir / "a.java"), source);
    EXPECT_EQ(read_file(dir / "KD.$$$"), "x;\r\n");
    EXPECT_EQ(read_file(dir / "a.bak"), "old backup");
}

TEST(Program, normalEndPutsTheNewTextInPlaceAndKeepsTheOldAsBackup) {
    // The backup name is cut at the first dot, so x.bak.java is accepted as a source and its
    // backup is x.bak.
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
        // The new text is in a newly created file, so the source's mode 0640 has to be carried
        // over to it: read and write for the owner, read for the group.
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
    // One level of width 2 stays two blanks although tabs are on; in the next test one level of
    // width 8 becomes a tab.
    EXPECT_EQ(read_file(dir / "sub dir" / "a.java"), "{\r\n  x;\r\n}\r\n");
    // The backup belongs in the source's folder, not in the current one.
    EXPECT_EQ(read_file(dir / "sub dir" / "a.bak"), "{\nx;\n}\n");
}

// Only one generation is kept: after the second run the backup is the first output, and the
// original text is gone. The second source already has CR LF ends, which must not gain another CR.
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
    // The 2000 pairs of lines make over 32,000 bytes, far beyond the limit set below, so the write
    // fails however the stream buffers its output.
    for (int i = 0; i < 2000; ++i) {
        source += "if (a)\nx = " + std::to_string(i) + ";\n";
    }
    write_file(dir / "a.java", source);
    write_file(dir / "a.bak", "old backup");
    // Files may grow to 4 KiB only; the signal is ignored so that the write itself fails.
    const ProgramRun run = run_strell(dir.path(), {"a.java"}, "trap '' XFSZ; ulimit -f 8;");
    EXPECT_EQ(run.exit_code, 23);
    EXPECT_EQ(run.stdout_text, BANNER + "Could not write KD.$$$, the temp output file\n");
    // An output cut off by a failed write is removed, whereas a run that ends with 90 keeps its
    // partial text.
    EXPECT_FALSE(fs::exists(dir / "KD.$$$"));
    EXPECT_EQ(read_file(dir / "a.java"), source);
    EXPECT_EQ(read_file(dir / "a.bak"), "old backup");
}

TEST(Program, failedRenameToBackupLeavesTheSourceInPlace) {
    TempDir dir;
    write_file(dir / "a.java", SOURCE);
    fs::create_directory(dir / "a.bak");
    // A file cannot be renamed over a folder, so the first of the two renames fails and the source
    // never loses its name.
    write_file(dir / "a.bak" / "keep", "x");
    const ProgramRun run = run_strell(dir.path(), {"a.java"});
    EXPECT_EQ(run.exit_code, 24);
    EXPECT_EQ(run.stdout_text, BANNER + "Could not rename a.java to a.bak\n");
    EXPECT_EQ(read_file(dir / "a.java"), SOURCE);
    // The finished text stays in KD.$$$, so the work of the run is not lost.
    EXPECT_EQ(read_file(dir / "KD.$$$"), INDENTED);
    EXPECT_EQ(read_file(dir / "a.bak" / "keep"), "x");
    // The names are expected in byte order, capitals first. The full list also shows that no
    // helper file is left behind.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"KD.$$$", "a.bak", "a.java"}));
}

TEST(Program, sourceOnAnotherFileSystemIsRefusedBeforeAnythingIsRenamed) {
    // The temporary file lies in the current folder; a source on another file system
    // cannot be replaced by renaming it.
    TempDir dir;
    const OtherFileSystemDir other;
    if (other.path().empty()) {
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    write_file(other / "a.java", SOURCE);
    write_file(other / "a.bak", "older backup");
    // Contents alone could not show a rename that was undone, so the change times are noted before
    // the run and compared after it.
    const auto source_changed = change_time(other / "a.java");
    const auto backup_changed = change_time(other / "a.bak");
    // File times may step only every few milliseconds: a rename must show.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));

    const ProgramRun run = run_strell(dir.path(), {(other / "a.java").string()});
    EXPECT_EQ(run.exit_code, 24);
    EXPECT_EQ(run.stdout_text, BANNER + "Could not rename KD.$$$ to " +
                                   (other / "a.java").string() +
                                   ": it is on another file system than the current folder\n");
    EXPECT_EQ(read_file(other / "a.java"), SOURCE);
    EXPECT_EQ(read_file(other / "a.bak"), "older backup");
    EXPECT_EQ(names_in(other.path()), (std::vector<std::string>{"a.bak", "a.java"}));
    EXPECT_EQ(read_file(dir / "KD.$$$"), INDENTED);
    // Not even renamed and moved back: that would have changed their change times.
    EXPECT_EQ(change_time(other / "a.java"), source_changed);
    EXPECT_EQ(change_time(other / "a.bak"), backup_changed);
}

/// How a test lays out a linked source: "java" holds the name strell is given, Hello.java,
/// and the file itself lies in sync, a folder elsewhere.
struct LinkedLayout {
    const char* what;
    // Called once sync/Hello.java exists, since a hard link can only be made to an existing file.
    void (*make)(const fs::path& java, const fs::path& sync);
    bool symbolic;                        // Hello.java is a symbolic link (else a hard link)
    bool sync_on_other_file_system;       // sync lies on another file system than java
    bool run_in_parent;                   // run in java's parent as "java/Hello.java"
    std::vector<std::string> java_names;  // what java holds afterwards
};

void link_to_sync(const fs::path& java, const fs::path& sync) {
    // A relative link is resolved from the folder that holds it, so the target is worked out from
    // java: ../sync/Hello.java.
    fs::create_symlink(fs::relative(sync / "Hello.java", java), java / "Hello.java");
}

void link_to_sync_absolute(const fs::path& java, const fs::path& sync) {
    fs::create_symlink(sync / "Hello.java", java / "Hello.java");
}

// Builds a chain: Hello.java leads to Link.java, which leads to the file in sync. Both links must
// outlast the run.
void link_to_a_link(const fs::path& java, const fs::path& sync) {
    fs::create_symlink(fs::relative(sync / "Hello.java", java), java / "Link.java");
    fs::create_symlink("Link.java", java / "Hello.java");
}

// Both names belong to one inode, which is possible only within one file system; this layout
// therefore keeps sync beside java.
void hard_link(const fs::path& java, const fs::path& sync) {
    fs::create_hard_link(sync / "Hello.java", java / "Hello.java");
}

TEST(Program, linkedSourceStaysLinkedAndEveryNameSeesTheNewText) {
    const std::vector<std::string> plain = {"Hello.bak", "Hello.java"};
    const LinkedLayout layouts[] = {
        {"symbolic link", link_to_sync, true, false, false, plain},
        {"symbolic link given with its folder", link_to_sync, true, false, true, plain},
        {"symbolic link to a link",
         link_to_a_link,
         true,
         false,
         false,
         {"Hello.bak", "Hello.java", "Link.java"}},
        {"symbolic link to another file system", link_to_sync_absolute, true, true, false, plain},
        {"hard link", hard_link, false, false, false, plain},
        {"hard link given with its folder", hard_link, false, false, true, plain},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.what);
        TempDir dir;
        const OtherFileSystemDir other;
        // Only this layout is passed over. GTEST_SKIP would leave the whole test and drop the hard
        // link rows that follow.
        if (layout.sync_on_other_file_system && other.path().empty()) {
            std::printf("skipped \"%s\": no second file system at /dev/shm\n", layout.what);
            continue;
        }
        const fs::path java = dir / "java";
        const fs::path sync = layout.sync_on_other_file_system ? other.path() : dir / "sync";
        fs::create_directories(java);
        fs::create_directories(sync);
        write_file(sync / "Hello.java", SOURCE);
        ::chmod((sync / "Hello.java").c_str(), 0640);
        write_file(java / "Hello.bak", "older backup");
        layout.make(java, sync);
        // The link's own text is noted, not the file it leads to; for a hard link there is none
        // and the path stays empty.
        const auto link_before = fs::is_symlink(java / "Hello.java")
                                     ? fs::read_symlink(java / "Hello.java")
                                     : fs::path();
        struct stat file_before {};
        ASSERT_EQ(::stat((sync / "Hello.java").c_str(), &file_before), 0);

        // Run from the parent, the program has KD.$$$ in dir and the source in java, yet the
        // backup must still appear in java.
        const ProgramRun run = layout.run_in_parent ? run_strell(dir.path(), {"java/Hello.java"})
                                                    : run_strell(java, {"Hello.java"});
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.stdout_text, BANNER);
        EXPECT_EQ(read_file(sync / "Hello.java"), INDENTED);
        EXPECT_EQ(read_file(java / "Hello.java"), INDENTED);
        EXPECT_EQ(fs::is_symlink(java / "Hello.java"), layout.symbolic);
        if (layout.symbolic) {
            EXPECT_EQ(fs::read_symlink(java / "Hello.java"), link_before);
        }
        struct stat file_after {};
        ASSERT_EQ(::stat((java / "Hello.java").c_str(), &file_after), 0);
        // Renaming KD.$$$ over the name would bring a new inode, and the other hard link would go
        // on showing the old text. The same number proves that the file was written in place.
        EXPECT_EQ(file_after.st_ino, file_before.st_ino) << "the same file holds the new text";
        EXPECT_EQ(file_after.st_mode & 07777, 0640u);
        EXPECT_EQ(read_file(java / "Hello.bak"), SOURCE);
        // symlink_status does not follow links, so a backup made by renaming the symbolic link
        // itself would be caught here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(java / "Hello.bak")));
        EXPECT_EQ(fs::status(java / "Hello.bak").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(names_in(java), layout.java_names);
        // The backup goes beside the name given, so the folder that holds the real file gains
        // nothing.
        EXPECT_EQ(names_in(sync), std::vector<std::string>{"Hello.java"});
        EXPECT_FALSE(fs::exists(dir / "KD.$$$"));
    }
}

TEST(Program, linkThatLeadsThroughTheBackupNameIsLeftAlone) {
    // Making the backup would take the file away from under the link.
    TempDir dir;
    write_file(dir / "Hello.bak", SOURCE);
    fs::create_symlink("Hello.bak", dir / "Hello.java");
    struct stat before {};
    ASSERT_EQ(::stat((dir / "Hello.bak").c_str(), &before), 0);
    const ProgramRun run = run_strell(dir.path(), {"Hello.java"});
    // The name given is Hello.java, so the check for backup names lets it pass; the clash shows
    // only when the backup is to be made, after the new text is complete.
    EXPECT_EQ(run.exit_code, 24);
    EXPECT_EQ(run.stdout_text,
              BANNER + "Could not make the backup Hello.bak; Hello.java is left unchanged\n");
    struct stat after {};
    ASSERT_EQ(::stat((dir / "Hello.bak").c_str(), &after), 0);
    // The same inode shows that the file was neither replaced nor copied and put back under its
    // name.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(read_file(dir / "Hello.bak"), SOURCE);
    EXPECT_EQ(fs::read_symlink(dir / "Hello.java"), "Hello.bak");
    EXPECT_EQ(read_file(dir / "KD.$$$"), INDENTED);
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"Hello.bak", "Hello.java", "KD.$$$"}));
}

}  // namespace
}  // namespace strell::testing
