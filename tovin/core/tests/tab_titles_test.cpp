/*
 * Checks the titles that tabTitles gives to all open tabs together. Whether a tab needs folders in
 * front of its name depends on the other tabs, so each case passes the full list and compares the
 * full list of titles in the same order.
 */
#include "tab_titles.h"

#include <gtest/gtest.h>

namespace tovin {
namespace {

using Titles = std::vector<std::string>;

TEST(TabTitles, showAsMuchOfTheFolderAsTellsFilesOfOneNameApart) {
    struct Case {
        const char* what;
        // A tab is its path, then two flags: the first adds " *" to the title and the second
        // "(deleted)", which comes before the star when both are set.
        std::vector<TabTitleState> tabs;
        Titles titles;
    } cases[] = {
        {"names differ", {{"/w/a/A.java"}, {"/w/b/B.java"}}, {"A.java", "B.java"}},
        {"one name, two folders",
         {{"/w/a/Same.java"}, {"/w/b/Same.java"}, {"/w/a/Other.java"}},
         {"a/Same.java", "b/Same.java", "Other.java"}},
        {"folders of one name too",
         {{"/x/a/T.java"}, {"/y/a/T.java"}},
         {"x/a/T.java", "y/a/T.java"}},
        {"only as deep as each needs",
         {{"/x/a/T.java"}, {"/y/a/T.java"}, {"/z/b/T.java"}},
         {"x/a/T.java", "y/a/T.java", "b/T.java"}},
        {"a file at the root", {{"/T.java"}, {"/w/T.java"}}, {"/T.java", "w/T.java"}},
        {"no file, and a new program",
         {{""}, {"Untitled"}, {"/w/Untitled"}},
         {"Untitled", "Untitled", "w/Untitled"}},
        {"deleted and changed marks",
         {{"/w/A.java", true, false}, {"/w/B.java", false, true}, {"/w/C.java", true, true}},
         {"A.java *", "B.java (deleted)", "C.java (deleted) *"}},
        {"nothing open", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tabTitles(c.tabs, PathFlavour::Posix), c.titles) << c.what;
}

TEST(TabTitles, windowsPathsUseBackslashes) {
    EXPECT_EQ(tabTitles({{R"(C:\a\Same.java)"}, {R"(D:\b\Same.java)"}}, PathFlavour::Windows),
              (Titles{R"(a\Same.java)", R"(b\Same.java)"}));
    // No folder is left to tell these two apart, so the drive goes into the title.
    EXPECT_EQ(tabTitles({{R"(C:\Same.java)"}, {R"(D:\Same.java)"}}, PathFlavour::Windows),
              (Titles{R"(C:\Same.java)", R"(D:\Same.java)"}));
}

}  // namespace
}  // namespace tovin
