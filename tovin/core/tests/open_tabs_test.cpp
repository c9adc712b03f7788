/*
 * Checks how a kept list of editor tabs becomes a list that can be reopened, and how it travels to
 * text and back. The reopening cases look paths up in a fixed map instead of on the disk, so links
 * and gone files need no real folder. The list and its current index are compared together,
 * because dropping a tab can move the index.
 */
#include "open_tabs.h"

#include <gtest/gtest.h>

#include <map>

namespace tovin {
namespace {

// A disk with two files, one of them also reached through a link and a second path.
const RealPathOf kDisk = [](const std::string& path) -> std::optional<std::string> {
    static const std::map<std::string, std::string> real = {
        {"/home/ann/pets/Main.java", "/home/ann/pets/Main.java"},
        {"/home/ann/pets/Dog.java", "/home/ann/pets/Dog.java"},
        {"/home/ann/link/Dog.java", "/home/ann/pets/Dog.java"},
        {"/home/ann/pets/../pets/Dog.java", "/home/ann/pets/Dog.java"},
    };
    const auto found = real.find(path);
    if (found == real.end())
        return std::nullopt;
    return found->second;
};

// The current index must follow its tab when earlier ones go: {main, gone, dog} with 2 becomes
// {main, dog} with 1. Merged duplicates keep the first one's place and number, so Dog.java stays
// first with 2, not 11.
TEST(TabsToReopen, keepsOrderDropsGoneFilesAndDuplicatesAndKeepsACurrentTab) {
    const KeptTab main{"/home/ann/pets/Main.java", 4};
    const KeptTab dog{"/home/ann/pets/Dog.java", 11};
    const KeptTab dogByLink{"/home/ann/link/Dog.java", 2};
    const KeptTab gone{"/home/ann/pets/Gone.java", 7};
    const struct Case {
        const char* what;
        KeptTabs kept;
        KeptTabs reopened;
    } cases[] = {
        {"all there", {{main, dog}, 1}, {{main, dog}, 1}},
        {"a gone file is skipped", {{main, gone, dog}, 2}, {{main, dog}, 1}},
        {"a gone current gives way to the one before", {{main, gone, dog}, 1}, {{main, dog}, 0}},
        {"a gone first current gives way to the first", {{gone, main}, 0}, {{main}, 0}},
        {"one file by a link is one tab, by its real path",
         {{dogByLink, main, dog}, 2},
         {{{"/home/ann/pets/Dog.java", 2}, main}, 0}},
        {"a duplicate that is not current changes nothing",
         {{dogByLink, main, dog}, 1},
         {{{"/home/ann/pets/Dog.java", 2}, main}, 1}},
        {"nothing there", {{gone}, 0}, {{}, -1}},
        {"no current kept", {{main, dog}, -1}, {{main, dog}, 0}},
        {"nothing kept", {{}, -1}, {{}, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tabsToReopen(c.kept, kDisk), c.reopened) << c.what;
}

TEST(KeptTabsText, readsBackWhatItWritesAndSkipsWhatItCannotRead) {
    // The second path holds a tab of its own, so just the first tab of a line may part number from
    // path.
    const KeptTabs kept{{{"/home/ann/pets/Main.java", 4}, {"/home/ann/my pets/Dog\t.java", 0}}, 1};
    EXPECT_EQ(keptTabsText(kept),
              "4\t/home/ann/pets/Main.java\n*0\t/home/ann/my pets/Dog\t.java\n");
    EXPECT_EQ(keptTabsFromText(keptTabsText(kept)), kept);
    // Five lines are dropped: no number, a negative one, no path, no tab, and empty. The index
    // counts tabs read, not lines, so the star on the sixth line gives 0.
    EXPECT_EQ(keptTabsFromText("x\t/a.java\n-1\t/b.java\n3\t\n3/c.java\n\n*2\t/d.java"),
              (KeptTabs{{{"/d.java", 2}}, 0}));
    // A path with a line break would split its line in two, so that tab is left out and the star
    // stays with /c.java.
    EXPECT_EQ(keptTabsText({{{"/a\nb.java", 1}, {"/c.java", 2}}, 1}), "*2\t/c.java\n");
}

}  // namespace
}  // namespace tovin
