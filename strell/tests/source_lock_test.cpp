// The source's lock and the look before it is replaced: the test holds the lock as another
// run would, or writes the file as a program that takes no lock would, at fixed moments of a
// run in this process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "command_line.hpp"
#include "file_copy.hpp"
#include "test_support.hpp"

namespace strell::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string SOURCE = "class A {\nint x;\n}\n";
const std::string INDENTED = "class A {\r\n    int x;\r\n}\r\n";
const std::string OTHER_TEXT = "class B {\nint y;\nint z;\n}\n";
const std::string SAME_SIZE_TEXT = "class C {\nint w;\n}\n";

/// The exclusive lock of a file, held as another run holds it, until release.
class HeldLock {
public:
    explicit HeldLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        held_ = fd_.is_open() && ::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0;
    }
    bool held() const { return held_; }
    void release() { fd_.close(); }

private:
    Descriptor fd_;
    bool held_ = false;
};

/// Runs strell on A.java in folder, in this process, waiting up to wait for the lock.
InProcessRun run_waiting(const fs::path& folder, std::chrono::milliseconds wait,
                         RunHooks hooks = {}) {
    hooks.source_lock_wait = wait;
    InProcessRun run = run_on_a_java_in(folder, hooks);
    run.console.erase(0, run.console.find('\n') + 1);
    return run;
}

/// Lays out A.java in folder: the file itself, or a link to the file in folder/sync.
fs::path lay_out_source(const fs::path& folder, bool linked) {
    if (!linked) {
        write_file(folder / "A.java", SOURCE);
        return folder / "A.java";
    }
    fs::create_directories(folder / "sync");
    write_file(folder / "sync" / "A.java", SOURCE);
    fs::create_symlink(folder / "sync" / "A.java", folder / "A.java");
    return folder / "sync" / "A.java";
}

TEST(SourceLock, lockHeldThroughoutTheWaitEndsWith25AndTouchesNothing) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked source" : "plain source");
        TempDir dir;
        const fs::path file = lay_out_source(dir.path(), linked);
        write_file(dir / "A.bak", "older backup");
        write_file(dir / "KD.$$$", "another run's text");
        HeldLock other(file);
        ASSERT_TRUE(other.held());
        const InProcessRun run = run_waiting(dir.path(), 200ms);
        EXPECT_EQ(exit_code(run.outcome), 25);
        EXPECT_EQ(run.console,
                  "Could not lock A.java: another program (another run of strell, say) kept it "
                  "locked; A.java is left unchanged\n");
        EXPECT_EQ(read_file(file), SOURCE);
        EXPECT_EQ(read_file(dir / "A.bak"), "older backup");
        EXPECT_EQ(read_file(dir / "KD.$$$"), "another run's text");
    }
}

TEST(SourceLock, runWaitsForTheLockThenWorksOnWhatTheHolderLeft) {
    const struct {
        const char* what;
        bool linked;
        bool name_given_to_a_new_file;  // as a run on the file's own name does at its end
    } rows[] = {
        {"plain source, written in place", false, false},
        {"linked source, written in place", true, false},
        {"plain source, renamed away", false, true},
        {"linked source, renamed away", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const fs::path file = lay_out_source(dir.path(), row.linked);
        HeldLock other(file);
        ASSERT_TRUE(other.held());
        std::atomic<bool> temp_made_while_held = false;
        std::thread holder([&] {
            std::this_thread::sleep_for(300ms);
            // The lock comes before "KD.$$$": a waiting run has not begun yet.
            temp_made_while_held = fs::exists(dir / "KD.$$$");
            if (row.name_given_to_a_new_file) {
                write_file(dir / "new file", OTHER_TEXT);
                fs::rename(dir / "new file", file);
            } else {
                write_file(file, OTHER_TEXT);
            }
            other.release();
        });
        const InProcessRun run = run_waiting(dir.path(), 60s);
        holder.join();
        EXPECT_FALSE(temp_made_while_held);
        EXPECT_EQ(exit_code(run.outcome), 0) << run.console;
        EXPECT_EQ(read_file(file), "class B {\r\n    int y;\r\n    int z;\r\n}\r\n");
        EXPECT_EQ(read_file(dir / "A.bak"), OTHER_TEXT);
    }
}

TEST(SourceLock, sourceChangedByAProgramWithoutLockIsLeftAsThatProgramLeftIt) {
    const struct {
        const char* what;
        bool linked;
        bool just_before_the_write;  // after a linked source's backup was made
        const std::string& text;     // what the other program writes
    } rows[] = {
        {"plain source, changed after the read", false, false, OTHER_TEXT},
        {"linked source, changed after the read", true, false, OTHER_TEXT},
        {"linked source, changed after its backup was made", true, true, OTHER_TEXT},
        // Only the modification time tells these from the text read.
        {"plain source, rewritten at its size after the read", false, false, SAME_SIZE_TEXT},
        {"linked source, rewritten at its size after its backup was made", true, true,
         SAME_SIZE_TEXT},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const fs::path file = lay_out_source(dir.path(), row.linked);
        write_file(dir / "A.bak", "older backup");
        RunHooks hooks;
        const auto other_program_writes = [&] {
            write_file(file, row.text);
            // A program that writes a while later: the clock's granularity cannot hide it.
            struct stat written {};
            ASSERT_EQ(::stat(file.c_str(), &written), 0);
            const timespec later[2] = {{written.st_mtim.tv_sec + 2, 0},
                                       {written.st_mtim.tv_sec + 2, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
        };
        (row.just_before_the_write ? hooks.before_source_overwritten : hooks.before_renames) =
            other_program_writes;
        const InProcessRun run = run_waiting(dir.path(), 60s, hooks);
        EXPECT_EQ(exit_code(run.outcome), 23);
        EXPECT_EQ(run.console,
                  "Could not read A.java, the input file: another program changed it "
                  "meanwhile\n");
        EXPECT_EQ(read_file(file), row.text);
        EXPECT_EQ(read_file(dir / "A.bak"), "older backup");
        EXPECT_FALSE(fs::exists(dir / "KD.$$$"));
        EXPECT_EQ(fs::is_symlink(dir / "A.java"), row.linked);
        std::vector<std::string> names = {"A.bak", "A.java"};
        if (row.linked) {
            names.push_back("sync");
        }
        EXPECT_EQ(names_in(dir.path()), names);
    }
}

}  // namespace
}  // namespace strell::testing
