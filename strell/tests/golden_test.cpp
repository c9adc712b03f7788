// Whole files: each folder under data holds an input, the arguments (file name first), the
// expected file after the run and the exit code. The run happens in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "content_check.hpp"
#include "test_support.hpp"

namespace strell::testing {
namespace {

namespace fs = std::filesystem;

// The order in which a directory iterator yields its entries is unspecified, so the names are
// sorted to keep the order of the tests the same on each machine. Plain files lying directly in
// the data folder are passed over.
std::vector<std::string> golden_cases() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(STRELL_TEST_DATA)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenFile : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenFile, runGivesTheExpectedFileAndExitCode) {
    const fs::path data = fs::path(STRELL_TEST_DATA) / GetParam();
    std::istringstream words(read_file(data / "args"));
    std::vector<std::string> args;
    // Words are split at whitespace, so a case can't hold a file name with a blank in it; line
    // ends in args do no harm.
    for (std::string word; words >> word;) {
        args.push_back(word);
    }
    // args[0] is used from here on, so an empty args file has to end the test at this point.
    ASSERT_FALSE(args.empty());
    const std::string input = read_file(data / "input");
    TempDir dir;
    write_file(dir / args[0], input);
    ProgramRun run;
    switch (args.size()) {
        case 1:
            run = run_strell(dir.path(), {args[0]});
            break;
        case 2:
            run = run_strell(dir.path(), {args[0], args[1]});
            break;
        default:
            run = run_strell(dir.path(), {args[0], args[1], args[2]});
            break;
    }
    EXPECT_EQ(run.exit_code, std::stoi(read_file(data / "exit_code")));
    // The result is read back under the input's own name, because a normal run puts the new text
    // there.
    const std::string result = read_file(dir / args[0]);
    EXPECT_EQ(result, read_file(data / "expected"));
    // This compares with the input instead of the expected file, so an expected file recorded from
    // a run that lost text does not pass by agreeing with itself.
    EXPECT_TRUE(same_content(input, result));
}

// The folder name becomes part of the test name, so it must be unique and consist of characters
// that GoogleTest accepts there: letters, digits and underscores, but no blanks, dots or hyphens.
INSTANTIATE_TEST_SUITE_P(Data, GoldenFile, ::testing::ValuesIn(golden_cases()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace strell::testing
