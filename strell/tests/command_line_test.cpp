// Arguments, options and the backup name.
#include "command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace strell {
namespace {

// Calls the command line functions directly, without starting the program, and compares their
// results with tables of cases or single values. Names are cut at the first dot of their last
// component, so /home/a.b/c becomes /home/a.b/c.bak. The number parser gives 0 for text without a
// number, a width that the option reader refuses.
TEST(BackupName, replacesEverythingFromTheFirstDotOfTheLastComponent) {
    const struct {
        std::string path;
        std::string expected;
    } rows[] = {
        {"hello.java", "hello.bak"},
        {"my.test.java", "my.bak"},
        {"C:\\src.old\\Hello.java", "C:\\src.old\\Hello.bak"},
        {"README", "README.bak"},
        {"/home/a.b/c", "/home/a.b/c.bak"},
        {"C:x.java", "C:x.bak"},
        {"x.bak.java", "x.bak"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(backup_name(row.path), row.expected) << row.path;
    }
}

// The extension runs from the first dot here too: x.y.bak ends in .y.bak and is no backup name,
// while .bak alone is one.
TEST(IsBackupName, acceptsOnlyAWholeBakExtensionInAnyCase) {
    const struct {
        std::string path;
        bool expected;
    } rows[] = {
        {"x.bak", true},       {"x.BAK", true},    {"x.Bak", true}, {"dir/x.bak", true},
        {"x.bak.java", false}, {"x.java", false},  {"bak", false},  {"x.baker", false},
        {"a.b/x.java", false}, {"x.y.bak", false}, {".bak", true},  {"x.ba", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(is_backup_name(row.path), row.expected) << row.path;
    }
}

TEST(LeadingInteger, readsLikeTheCLibrary) {
    EXPECT_EQ(leading_integer("  -3x"), -3);
    EXPECT_EQ(leading_integer("+7"), 7);
    EXPECT_EQ(leading_integer("abc"), 0);
    EXPECT_EQ(leading_integer(""), 0);
    EXPECT_EQ(leading_integer("\t\n 12"), 12);
    // A number too long for 64 bits must still come out above 8, so that it cannot wrap round into
    // a valid width.
    EXPECT_GT(leading_integer("99999999999999999999999"), 8);
}

// The sign of a width is dropped, so -3 gives 3. A lower-case t counts anywhere in the other
// argument, as in xt, but not when it follows the number: 2t gives width 2 without tabs.
TEST(ReadOptions, readsIndentAndTabInEitherOrder) {
    const struct {
        std::vector<std::string> args;
        bool valid;
        int width;
        bool tabs;
    } rows[] = {
        {{"a.java"}, true, 4, false},
        {{"a.java", "-3"}, true, 3, false},
        {{"a.java", "9"}, false, 0, false},
        {{"a.java", "0"}, false, 0, false},
        {{"a.java", "abc", "5"}, true, 5, false},
        {{"a.java", "3", "x"}, true, 3, false},
        {{"a.java", "3", "xt"}, true, 3, true},
        {{"a.java", "3", "-t"}, true, 3, true},
        {{"a.java", "3", "tabs"}, true, 3, true},
        {{"a.java", "t", "2"}, true, 2, true},
        {{"a.java", "2", "t"}, true, 2, true},
        {{"a.java", "t"}, false, 0, false},
        {{"a.java", "2t"}, true, 2, false},
        {{"a.java", "8", ""}, true, 8, false},
        {{"a.java", "-8", "T"}, true, 8, false},
    };
    for (const auto& row : rows) {
        Options options;
        const bool valid = read_options(row.args, options);
        // Two rows end in the argument t, so the message gives the number of arguments as well.
        EXPECT_EQ(valid, row.valid) << row.args.size() << ' ' << row.args.back();
        if (valid) {
            EXPECT_EQ(options.indent_width, row.width) << row.args.back();
            EXPECT_EQ(options.use_tabs, row.tabs) << row.args.back();
        }
    }
}

// The numbers are written out because callers see only them: strell_corpus accepts 0 and 90 and
// counts any other code as a failure.
TEST(ExitCode, everyOutcomeHasItsCode) {
    EXPECT_EQ(exit_code(Outcome::done), 0);
    EXPECT_EQ(exit_code(Outcome::usage), 1);
    EXPECT_EQ(exit_code(Outcome::indent_out_of_range), 10);
    EXPECT_EQ(exit_code(Outcome::bak_input), 20);
    EXPECT_EQ(exit_code(Outcome::input_not_found), 21);
    EXPECT_EQ(exit_code(Outcome::temp_not_created), 22);
    EXPECT_EQ(exit_code(Outcome::io_failed), 23);
    EXPECT_EQ(exit_code(Outcome::rename_failed), 24);
    EXPECT_EQ(exit_code(Outcome::literal_too_long), 90);
    EXPECT_EQ(exit_code(Outcome::source_locked), 25);
}

}  // namespace
}  // namespace strell
