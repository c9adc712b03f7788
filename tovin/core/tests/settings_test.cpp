/*
 * Checks the settings file tovin.ini from its text form to the file on disk, and the list of font
 * sizes. The file has three lines by position: the Java folder, the word networked or standalone,
 * and the user's folder. Parsing and writing are first tested on plain strings, where they must be
 * inverses of each other, then through a real start folder. A missing file counts as unconfigured,
 * while one that cannot be read is an error.
 */
#include "settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "text_files.h"
#include "temp_folder.h"

namespace tovin {
namespace {

namespace fs = std::filesystem;

// Missing lines read as empty or false, lines after the third are ignored, and the last line
// counts without a line end. The second line is compared after trimming but with its case, so "
// networked  " sets the flag and "Networked" does not; nor does the word with another byte in
// front of it.
TEST(SettingsFile, readingTrimsEachLineAndSetsNetworkedOnlyForTheExactWord) {
    struct Case {
        std::string bytes;
        Settings expected;
    } cases[] = {
        {"C:\\j2sdk1.4.2\\\r\nstandalone\r\nH:\\javawork\r\n",
         {"C:\\j2sdk1.4.2\\", false, "H:\\javawork"}},
        {" \tC:\\j2sdk1.4.2\\ \t\r\nnetworked\r\n\r\n", {"C:\\j2sdk1.4.2\\", true, ""}},
        {"C:\\j\\\r\n   networked  \r\nH:\\w\r\n", {"C:\\j\\", true, "H:\\w"}},
        {"C:\\j\\\r\nNetworked\r\n", {"C:\\j\\", false, ""}},
        {"C:\\j\\\r\nNETWORKED\r\n", {"C:\\j\\", false, ""}},
        {"C:\\j\\\r\n\r\n", {"C:\\j\\", false, ""}},
        {"   \r\nstandalone\r\n", {"", false, ""}},
        {"C:\\j2sdk1.4.2\\\r\n", {"C:\\j2sdk1.4.2\\", false, ""}},
        {"", {"", false, ""}},
        {"C:\\j\\\r\nnetworked\r\nH:\\w\r\nextra\r\nmore\r\n", {"C:\\j\\", true, "H:\\w"}},
        {"C:\\j\\\r\nnetworked\r\nH:\\w", {"C:\\j\\", true, "H:\\w"}},
        // Hand-made files on Linux end their lines with LF alone.
        {"/usr/lib/jvm/java-17/\nnetworked\n/home/student\n",
         {"/usr/lib/jvm/java-17/", true, "/home/student"}},
        {"/usr/lib/jvm/java-17/\r\n\x1anetworked\r\n", {"/usr/lib/jvm/java-17/", false, ""}},
    };
    for (const auto& c : cases) {
        const Settings read = parseSettings(c.bytes);
        EXPECT_EQ(read.javaSystemDir, c.expected.javaSystemDir) << c.bytes;
        EXPECT_EQ(read.networked, c.expected.networked) << c.bytes;
        EXPECT_EQ(read.userDir, c.expected.userDir) << c.bytes;
    }
}

// An empty user folder still gets its own empty line, so the file keeps three lines. The round
// trip is checked both ways, from settings to bytes and from bytes to settings.
TEST(SettingsFile, writingGivesThreeCrLfLinesThatReadBackTheSame) {
    const Settings unconfiguredThenChosen{"C:\\j2sdk1.4.2\\", false, ""};
    const std::string bytes = settingsFileBytes(unconfiguredThenChosen);
    EXPECT_EQ(bytes, "C:\\j2sdk1.4.2\\\r\nstandalone\r\n\r\n");
    EXPECT_EQ(parseSettings(bytes), unconfiguredThenChosen);
    EXPECT_EQ(settingsFileBytes(parseSettings(bytes)), bytes);

    const Settings shared{"/usr/lib/jvm/java-17/", true, "/home/student/java"};
    EXPECT_EQ(settingsFileBytes(shared),
              "/usr/lib/jvm/java-17/\r\nnetworked\r\n/home/student/java\r\n");
    EXPECT_EQ(parseSettings(settingsFileBytes(shared)), shared);
}

// Values are found by line number alone. Written out, the first folder here would read back as
// /opt/evil, the second line would be "networked/", and "standalone" would become the user's
// folder.
TEST(SettingsFile, aFolderWithALineBreakIsRefusedRatherThanShiftingTheLines) {
    EXPECT_THROW(settingsFileBytes({"/opt/evil\nnetworked/", false, ""}), FileError);
    EXPECT_THROW(settingsFileBytes({"/opt/jdk/", false, "/home/a\rb"}), FileError);
}

TEST(SettingsFile, pathJoinsTheStartFolderWithoutDoublingARootSeparator) {
    struct Case {
        std::string startDir;
        PathFlavour flavour;
        std::string path;
    } cases[] = {
        {"C:\\Tovin", PathFlavour::Windows, "C:\\Tovin\\tovin.ini"},
        {"C:\\", PathFlavour::Windows, "C:\\tovin.ini"},
        {"/opt/tovin", PathFlavour::Posix, "/opt/tovin/tovin.ini"},
        {"/", PathFlavour::Posix, "/tovin.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingsFilePath(c.startDir, c.flavour), c.path);
}

class SettingsInStartFolder : public ::testing::Test {
protected:
    // Must be declared before startDir, whose initializer asks it for its path.
    tovin::testing::TempFolder temp{"tovin-settings"};
    fs::path startDir = temp.path();
};

// Reading must not create the file as a side effect.
TEST_F(SettingsInStartFolder, noFileLeavesTheIdeUnconfigured) {
    EXPECT_EQ(readSettingsFile(startDir.string(), PathFlavour::Posix), Settings{});
    EXPECT_FALSE(fs::exists(startDir / "tovin.ini"));
}

TEST_F(SettingsInStartFolder, writtenFileHoldsExactBytesAndReadsBack) {
    const Settings settings{"/usr/lib/jvm/java-17/", false, ""};
    writeSettingsFile(startDir.string(), settings, PathFlavour::Posix);
    EXPECT_EQ(readFileBytes((startDir / "tovin.ini").string()),
              "/usr/lib/jvm/java-17/\r\nstandalone\r\n\r\n");
    EXPECT_EQ(readSettingsFile(startDir.string(), PathFlavour::Posix), settings);
}

// A folder with the file's name exists but cannot be read as a file, which must not pass for a
// missing one.
TEST_F(SettingsInStartFolder, aSettingsFileThatCannotBeReadIsReported) {
    fs::create_directory(startDir / "tovin.ini");
    EXPECT_THROW(readSettingsFile(startDir.string(), PathFlavour::Posix), FileError);
}

// The ends and the count are pinned along with the order, so adding or dropping a size fails here.
TEST(FontSizeList, holdsFifteenAscendingSizesFrom8To72WithoutFourteen) {
    EXPECT_EQ(FontSizes.size(), 15u);
    EXPECT_EQ(FontSizes.front(), 8);
    EXPECT_EQ(FontSizes.back(), 72);
    EXPECT_TRUE(std::is_sorted(FontSizes.begin(), FontSizes.end()));
    EXPECT_EQ(std::find(FontSizes.begin(), FontSizes.end(), 14), FontSizes.end());
}

}  // namespace
}  // namespace tovin
