// Two strell programs at once on one file, reached through two links in two folders (or
// through a link and its own name): the file must end with the old text or the new one,
// never a mix, and a run that saw a mixed text must not end with 0.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_support.hpp"

namespace strell::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int TRIES = 50;
// The second run starts this much after the first, spread evenly over the tries.
constexpr auto LONGEST_DELAY = 30ms;
// Far beyond what a run on the test's file takes, even on a busy machine.
constexpr auto RUN_LIMIT = std::chrono::seconds(120);

/// About 1.5 MB of badly indented Java, so that a run lasts long enough for the second one
/// to start while the first reads or writes.
std::string old_text() {
    std::string text = "class Big {\n";
    for (int i = 0; i < 20000; ++i) {
        text +=
            "void m" + std::to_string(i) + "() {\nif (a) {\nx = " + std::to_string(i) + ";\n}\n}\n";
    }
    return text + "}\n";
}

/// How the two runs reach the one file, which lies in the folder "sync".
struct Layout {
    const char* what;
    bool first_by_own_name;   // the first run is given the file's own name, in sync
    bool second_by_own_name;  // the same for the second run
};

struct Try {
    TempDir dir;
    fs::path folder_of_run[2];
};

/// Lays out one try: sync/Hello.java with the old text, and for each run that goes
/// through a link a folder of its own with Hello.java linked to it.
void lay_out(Try& t, const Layout& layout, const std::string& text) {
    const fs::path sync = t.dir / "sync";
    fs::create_directories(sync);
    write_file(sync / "Hello.java", text);
    const bool by_own_name[2] = {layout.first_by_own_name, layout.second_by_own_name};
    for (int run = 0; run < 2; ++run) {
        if (by_own_name[run]) {
            t.folder_of_run[run] = sync;
            continue;
        }
        t.folder_of_run[run] = t.dir / ("links" + std::to_string(run));
        fs::create_directories(t.folder_of_run[run]);
        fs::create_symlink(sync / "Hello.java", t.folder_of_run[run] / "Hello.java");
    }
}

TEST(RunsOnOneFile, secondRunStartedDuringTheFirstNeverMixesTheTexts) {
    const std::string old_one = old_text();
    const std::string new_one = reindent_text(old_one).output;
    // Re-indenting the new text gives it again, so either order of the runs may end in it.
    ASSERT_TRUE(same_text(reindent_text(new_one).output, new_one));
    const Layout layouts[] = {
        {"two links in two folders", false, false},
        {"a link, then the file's own name", false, true},
        {"the file's own name, then a link", true, false},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.what);
        int mixed = 0;
        for (int i = 0; i < TRIES; ++i) {
            const auto delay =
                std::chrono::duration_cast<std::chrono::microseconds>(LONGEST_DELAY) * i /
                (TRIES - 1);
            Try t;
            lay_out(t, layout, old_one);
            StartedStrell first(t.folder_of_run[0], {"Hello.java"}, t.dir / "out0");
            std::this_thread::sleep_for(delay);
            StartedStrell second(t.folder_of_run[1], {"Hello.java"}, t.dir / "out1");
            ASSERT_TRUE(first.started() && second.started());
            const int codes[2] = {first.wait(RUN_LIMIT), second.wait(RUN_LIMIT)};
            const std::string now = read_file(t.dir / "sync" / "Hello.java");
            const bool whole = now == old_one || now == new_one;
            mixed += whole ? 0 : 1;
            EXPECT_TRUE(whole) << "try " << i << ", second run " << delay.count()
                               << " us later, exit codes " << codes[0] << " and " << codes[1]
                               << ": " << same_text(now, new_one).message();
            for (int run = 0; run < 2; ++run) {
                const std::string said = read_file(t.dir / ("out" + std::to_string(run)));
                EXPECT_NE(codes[run], -1) << "run " << run << " did not end: " << said;
                if (codes[run] != 0) {
                    continue;
                }
                // A run that ends with 0 saw a whole text: its backup holds one.
                const fs::path folder = t.folder_of_run[run];
                const std::string backup = read_file(folder / "Hello.bak");
                EXPECT_TRUE(backup == old_one || backup == new_one)
                    << "try " << i << ", run " << run << ": "
                    << same_text(backup, old_one).message();
            }
        }
        EXPECT_EQ(mixed, 0) << "of " << TRIES << " tries";
    }
}

}  // namespace
}  // namespace strell::testing
