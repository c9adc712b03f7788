/*
 * Checks which open tabs count as compiled along with the main program. For each tab
 * sourcesCompiledAlso gets the source's path, the state of its class file before and after the
 * compile, and whether the text stayed untouched meanwhile; it returns the paths whose class file
 * is new or changed.
 */
#include "compiled_tabs.h"

#include <gtest/gtest.h>

namespace tovin {
namespace {

// Builds the stamp of a file that exists. The defaults let a case vary one property at a time, and
// a plain DiskStamp{} stands for no file.
DiskStamp stamp(std::int64_t modifiedNs, std::int64_t size = 400, std::uint64_t inode = 7) {
    return {true, 1, inode, size, modifiedNs};
}

TEST(SourcesCompiledAlso, countOnlyTheFilesWhoseClassTheCompileWroteFromTheirText) {
    const DiskStamp none{};
    struct Case {
        const char* what;
        CompiledTabFacts tab;
        // Whether the tab's path is expected in the result.
        bool counts;
    } cases[] = {
        {"class file rewritten", {"/p/BankAccount.java", stamp(100), stamp(200), true}, true},
        {"class file new", {"/p/BankAccount.java", none, stamp(200), true}, true},
        {"same time, other size", {"/p/A.java", stamp(100, 1), stamp(100, 2), true}, true},
        {"written anew under the same time",
         {"/p/A.java", stamp(100, 4, 1), stamp(100, 4, 2), true},
         true},
        {"class file untouched: an older compile's",
         {"/p/A.java", stamp(100), stamp(100), true},
         false},
        {"no class file before or after", {"/p/A.java", none, none, true}, false},
        {"class file gone after", {"/p/A.java", stamp(100), none, true}, false},
        {"typed into during the compile", {"/p/A.java", stamp(100), stamp(200), false}, false},
        {"a source without .java", {"/p/A.txt", stamp(100), stamp(200), true}, false},
        {"upper-case extension", {"/p/A.JAVA", stamp(100), stamp(200), true}, false},
    };
    for (const Case& c : cases) {
        // Each tab is passed alone, so a size of 1 can only mean that this tab was counted.
        const std::vector<std::string> compiled = sourcesCompiledAlso({c.tab});
        EXPECT_EQ(compiled.size() == 1, c.counts) << c.what;
    }
}

TEST(SourcesCompiledAlso, keepsTheTabsOrderAndLeavesOutTheOthers) {
    // Old.java has equal stamps before and after, so it drops out from the middle without
    // disturbing the order of its neighbours.
    const std::vector<CompiledTabFacts> tabs = {
        {"/p/Account.java", stamp(1), stamp(5), true},
        {"/p/Old.java", stamp(1), stamp(1), true},
        {"/p/Bank.java", DiskStamp{}, stamp(5), true},
    };
    EXPECT_EQ(sourcesCompiledAlso(tabs),
              (std::vector<std::string>{"/p/Account.java", "/p/Bank.java"}));
    EXPECT_EQ(sourcesCompiledAlso({}), std::vector<std::string>{});
}

}  // namespace
}  // namespace tovin
