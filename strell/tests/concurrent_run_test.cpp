// A second run in the same folder: the test plays it at fixed moments of a run in this process
// and checks that the source is never given the other run's text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "test_support.hpp"

namespace strell::testing {
namespace {

namespace fs = std::filesystem;

// Plays another program's actions on KD.$$$ during a run on A.java. A RunHooks callback does the
// interference, run_on_a_java_in does the run, and the test then checks the exit code and the
// files left behind. Each run gets its own TempDir, so nothing carries over. Reindenting changes
// SOURCE, and OTHER_TEXT holds a different class, so the bytes of A.java show whether it was kept,
// reindented or overwritten.
const std::string SOURCE = "class A {\nint x;\n}\n";
const std::string OTHER_TEXT = "class B {\r\n    int y;\r\n}\r\n";

TEST(ConcurrentRun, tempFileOfAnotherRunAppearingBeforeCreationIsNotTakenOver) {
    TempDir dir;
    write_file(dir / "A.java", SOURCE);
    RunHooks hooks;
    // The foreign file is there when the exclusive open in TempFile::create runs; the open fails,
    // which ends the run with 22.
    hooks.after_old_temp_deleted = [&] { write_file(dir / "KD.$$$", OTHER_TEXT); };
    const InProcessRun run = run_on_a_java_in(dir.path(), hooks);
    EXPECT_EQ(exit_code(run.outcome), 22);
    EXPECT_TRUE(run.console.ends_with("Could not create KD.$$$, the temp output file\n"));
    EXPECT_EQ(read_file(dir / "KD.$$$"), OTHER_TEXT);
    EXPECT_EQ(read_file(dir / "A.java"), SOURCE);
    EXPECT_FALSE(fs::exists(dir / "A.bak"));
}

TEST(ConcurrentRun, tempFileReplacedOrRemovedBeforeTheRenamesLeavesTheSourceUntouched) {
    const struct {
        const char* what;
        bool other_run_writes;  // the other run wrote its own KD.$$$; else it only deleted ours
    } rows[] = {{"replaced", true}, {"removed", false}};
    for (const auto& row : rows) {
        TempDir dir;
        write_file(dir / "A.java", SOURCE);
        write_file(dir / "A.bak", "older backup");
        RunHooks hooks;
        hooks.before_renames = [&] {
            // A rewritten file has another inode, because the descriptor kept by TempFile holds
            // the old one; a missing file makes lstat fail. Either way still_ours is false.
            fs::remove(dir / "KD.$$$");
            if (row.other_run_writes) {
                write_file(dir / "KD.$$$", OTHER_TEXT);
            }
        };
        const InProcessRun run = run_on_a_java_in(dir.path(), hooks);
        EXPECT_EQ(exit_code(run.outcome), 24) << row.what;
        EXPECT_TRUE(
            run.console.ends_with("KD.$$$ was replaced by another program; A.java is left "
                                  "unchanged\n"))
            << row.what;
        EXPECT_EQ(read_file(dir / "A.java"), SOURCE) << row.what;
        // The older backup must survive too, so the check has to come before A.bak is touched.
        EXPECT_EQ(read_file(dir / "A.bak"), "older backup") << row.what;
        EXPECT_EQ(fs::exists(dir / "KD.$$$"), row.other_run_writes) << row.what;
        if (row.other_run_writes) {
            EXPECT_EQ(read_file(dir / "KD.$$$"), OTHER_TEXT);
        }
    }
}

TEST(ConcurrentRun, untouchedTempFilePassesTheCheckAndReplacesTheSource) {
    TempDir dir;
    write_file(dir / "A.java", SOURCE);
    bool asked = false;
    RunHooks hooks;
    hooks.before_renames = [&] { asked = true; };
    const InProcessRun run = run_on_a_java_in(dir.path(), hooks);
    // Proves that the hook was reached, so the success below includes the moment at which the
    // previous test interferes.
    EXPECT_TRUE(asked);
    EXPECT_EQ(exit_code(run.outcome), 0);
    EXPECT_EQ(read_file(dir / "A.java"), "class A {\r\n    int x;\r\n}\r\n");
    EXPECT_EQ(read_file(dir / "A.bak"), SOURCE);
    EXPECT_FALSE(fs::exists(dir / "KD.$$$"));
}

}  // namespace
}  // namespace strell::testing
