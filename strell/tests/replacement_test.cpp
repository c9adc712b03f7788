// The final step when something goes wrong in the middle of it: the test acts at fixed moments
// of a run in this process, as a failing disk or another program would, and checks that the
// old text and an older backup survive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "file_copy.hpp"
#include "test_support.hpp"

namespace strell::testing {
namespace {

namespace fs = std::filesystem;

const std::string SOURCE = "class A {\nint x;\n}\n";
const std::string INDENTED = "class A {\r\n    int x;\r\n}\r\n";

using RunResult = InProcessRun;

/// Runs strell on A.java in folder, in this process; the console without the banner.
RunResult run_in(const fs::path& folder, const RunHooks& hooks) {
    RunResult run = run_on_a_java_in(folder, hooks);
    run.console.erase(0, run.console.find('\n') + 1);
    return run;
}

/// A file-size limit for this process while the object lives, with the signal of an
/// oversized write ignored so that the write itself fails, as a full disk makes it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

TEST(FinalStep, olderBackupSurvivesWhenTheTempFileCannotTakeTheSourcesName) {
    const struct {
        const char* what;
        bool folder_in_the_way;  // a folder takes the source's name, so it cannot come back
    } rows[] = {{"the temporary file vanished", false}, {"a folder took the name", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        write_file(dir / "A.java", SOURCE);
        write_file(dir / "A.bak", "older backup");
        RunHooks hooks;
        hooks.between_renames = [&] {
            fs::remove(dir / "KD.$$$");
            if (row.folder_in_the_way) {
                fs::create_directory(dir / "A.java");
                write_file(dir / "A.java" / "keep", "x");
            }
        };
        const RunResult run = run_in(dir.path(), hooks);
        EXPECT_EQ(exit_code(run.outcome), 24);
        if (!row.folder_in_the_way) {
            EXPECT_EQ(run.console, "Could not rename KD.$$$ to A.java\n");
            EXPECT_EQ(read_file(dir / "A.java"), SOURCE);
            EXPECT_EQ(read_file(dir / "A.bak"), "older backup");
            EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"A.bak", "A.java"}));
            continue;
        }
        // Nothing can go back: the message names where the old text and the older backup are.
        const std::string start =
            "Could not rename KD.$$$ to A.java; the old text is in A.bak; "
            "the older backup is in ";
        ASSERT_EQ(run.console.rfind(start, 0), 0u) << run.console;
        const std::string aside =
            run.console.substr(start.size(), run.console.size() - start.size() - 1);
        EXPECT_EQ(read_file(dir / "A.bak"), SOURCE);
        EXPECT_EQ(read_file(dir / aside), "older backup");
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{aside, "A.bak", "A.java"}));
    }
}

TEST(FinalStep, sourceDeletedDuringTheRunLeavesTheNewTextInTheTempFile) {
    TempDir dir;
    write_file(dir / "A.java", SOURCE);
    write_file(dir / "A.bak", "older backup");
    RunHooks hooks;
    hooks.before_renames = [&] { fs::remove(dir / "A.java"); };
    const RunResult run = run_in(dir.path(), hooks);
    EXPECT_EQ(exit_code(run.outcome), 24);
    EXPECT_EQ(run.console, "Could not find A.java any more; the new text is in KD.$$$\n");
    EXPECT_EQ(read_file(dir / "KD.$$$"), INDENTED);
    EXPECT_EQ(read_file(dir / "A.bak"), "older backup");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"A.bak", "KD.$$$"}));
}

/// Makes A.java of folder a link to the file in sync.
void link_source(const fs::path& folder, const fs::path& sync) {
    fs::create_directories(sync);
    write_file(sync / "A.java", SOURCE);
    fs::create_symlink(sync / "A.java", folder / "A.java");
}

TEST(FinalStep, backupOfALinkedSourceIsWholeBeforeTheSourceIsWritten) {
    TempDir dir;
    link_source(dir.path(), dir / "sync");
    write_file(dir / "A.bak", "older backup");
    std::string backup_then;
    std::string source_then;
    RunHooks hooks;
    hooks.before_source_overwritten = [&] {
        backup_then = read_file(dir / "A.bak");
        source_then = read_file(dir / "sync" / "A.java");
    };
    const RunResult run = run_in(dir.path(), hooks);
    EXPECT_EQ(exit_code(run.outcome), 0) << run.console;
    EXPECT_EQ(backup_then, SOURCE);
    EXPECT_EQ(source_then, SOURCE);
    EXPECT_EQ(read_file(dir / "sync" / "A.java"), INDENTED);
    EXPECT_EQ(read_file(dir / "A.bak"), SOURCE);
}

TEST(FinalStep, failedWriteIntoALinkedSourcePutsBackItsTextAndTheOlderBackup) {
    const struct {
        const char* what;
        bool cut_temp_file;  // the new text is cut short under it; else the disk is full
        const char* older_backup;
    } rows[] = {
        {"the new text ends early", true, "older backup"},
        {"no room for the new text", false, "older backup"},
        {"no room, and no older backup", false, nullptr},
    };
    // Long enough that the new text goes in in more than one piece.
    std::string source;
    for (int i = 0; i < 8000; ++i) {
        source += "if (a)\nx = " + std::to_string(i) + ";\n";
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        link_source(dir.path(), dir / "sync");
        write_file(dir / "sync" / "A.java", source);
        if (row.older_backup != nullptr) {
            write_file(dir / "A.bak", row.older_backup);
        }
        std::unique_ptr<FileSizeLimit> limit;
        RunHooks hooks;
        hooks.before_source_overwritten = [&] {
            if (row.cut_temp_file) {
                fs::resize_file(dir / "KD.$$$", fs::file_size(dir / "KD.$$$") / 2);
            } else {
                limit = std::make_unique<FileSizeLimit>(source.size() + 10);
            }
        };
        const RunResult run = run_in(dir.path(), hooks);
        limit.reset();
        EXPECT_EQ(exit_code(run.outcome), 24);
        EXPECT_EQ(run.console, "Could not write A.java; it is left unchanged\n");
        EXPECT_TRUE(same_text(read_file(dir / "sync" / "A.java"), source));
        EXPECT_TRUE(fs::is_symlink(dir / "A.java"));
        std::vector<std::string> names = {"A.java", "KD.$$$", "sync"};
        if (row.older_backup != nullptr) {
            EXPECT_EQ(read_file(dir / "A.bak").substr(0, 100), row.older_backup);
            names.insert(names.begin(), "A.bak");
        }
        EXPECT_EQ(names_in(dir.path()), names);
        EXPECT_EQ(names_in(dir / "sync"), std::vector<std::string>{"A.java"});
    }
}

/// An open descriptor of a file, made with content.
Descriptor file_with(const fs::path& path, const std::string& content) {
    write_file(path, content);
    return Descriptor(::open(path.c_str(), O_RDWR));
}

TEST(OverwriteFile, writesTheWholeTextOrNotAByteWhenThereIsNoRoom) {
    const std::string old_text(5000, 'o');
    const struct {
        const char* what;
        std::size_t new_size;
        off_t size_asked;      // bytes asked for; more than the new text holds fails half-way
        bool file_size_limit;  // room only for the old text, as on a nearly full disk
        Overwrite expected;
        bool old_text_stays;
    } rows[] = {
        {"longer text", 90000, 90000, false, Overwrite::done, false},
        {"shorter text", 1000, 1000, false, Overwrite::done, false},
        {"no room", 90000, 90000, true, Overwrite::not_started, true},
        {"new text ends early", 90000, 100000, false, Overwrite::failed, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const std::string new_text(row.new_size, 'n');
        const Descriptor to = file_with(dir / "to", old_text);
        const Descriptor from = file_with(dir / "from", new_text);
        ASSERT_TRUE(to.is_open() && from.is_open());
        std::unique_ptr<FileSizeLimit> limit;
        if (row.file_size_limit) {
            limit = std::make_unique<FileSizeLimit>(old_text.size() * 2);
        }
        const Overwrite result = overwrite_file(to.get(), from.get(), row.size_asked);
        limit.reset();
        EXPECT_EQ(result, row.expected);
        const std::string now = read_file(dir / "to");
        if (row.old_text_stays) {
            EXPECT_TRUE(same_text(now, old_text));
        } else if (row.expected == Overwrite::done) {
            EXPECT_TRUE(same_text(now, new_text));
        }
    }
}

TEST(CreateBeside, makesAHiddenPrivateFileBesideEvenALongName) {
    TempDir dir;
    for (const std::size_t length : {std::size_t{1}, std::size_t{200}, std::size_t{255}}) {
        const std::string name(length, 'n');
        std::string created;
        const Descriptor fd(create_beside((dir / name).string(), created));
        ASSERT_TRUE(fd.is_open()) << length;
        const fs::path made(created);
        EXPECT_EQ(made.parent_path(), dir.path()) << length;
        EXPECT_EQ(made.filename().string().front(), '.') << length;
        EXPECT_LE(made.filename().string().size(), 255u) << length;
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        fs::remove(made);
    }
}

}  // namespace
}  // namespace strell::testing
