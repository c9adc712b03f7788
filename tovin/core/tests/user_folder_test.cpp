/*
 * Checks where Tovin keeps a user's settings and work files: how the user's folder is found from
 * the environment, how reading and writing are shared between it and the start folder, how it is
 * created, and how a compile plan uses it. The path rules are tested as plain functions of strings
 * and flags. Tests that depend on the environment or on file permissions run their check in a
 * child process where needed, and its answer comes back as the exit status.
 */
#include "user_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <filesystem>

#include "text_files.h"
#include "toolchain.h"
#include "unprivileged_user.h"
#include "temp_folder.h"

namespace tovin {
namespace {

// A relative XDG_CONFIG_HOME counts as if it were empty, so the result falls back to .config under
// home. With neither value the result is an empty string rather than a relative path.
TEST(UserTovinFolder, followsXdgConfigHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/home/ann/cfg", "/home/ann", "/home/ann/cfg/tovin"},
        {"", "/home/ann", "/home/ann/.config/tovin"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/tovin"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(userTovinFolder(c.xdg, c.home), c.folder) << c.xdg << " " << c.home;
}

TEST(UserTovinFolder, withoutHomeComesFromThePasswordDatabase) {
    const struct passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    const std::string expected = std::string(entry->pw_dir) + "/.config/tovin";
    // The cast gives both list elements the type const char*; a bare nullptr beside a string
    // literal would leave the list without a common type to deduce.
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        // The child has its own copy of the environment, so removing HOME there does not disturb
        // the tests that run later in this process.
        const bool found = test_support::inChildProcess([&] {
            if (home == nullptr)
                ::unsetenv("HOME");
            else
                ::setenv("HOME", home, 1);
            ::unsetenv("XDG_CONFIG_HOME");
            return userTovinFolderFromEnvironment() == expected;
        });
        EXPECT_TRUE(found) << (home ? "HOME empty" : "HOME unset") << ", expected " << expected;
    }
}

// When the start folder cannot be written and the user has no settings yet, one of the three
// places stays at /opt/tovin; once the user has settings, all three move to the user's folder.
// Without a user folder all three stay at /opt/tovin, even though it is not writable.
TEST(WritePlaces, aWritableStartFolderKeepsEverythingThere) {
    struct Case {
        bool writable;
        const char* user;
        bool userHasSettings;
        WritePlaces places;
    } cases[] = {
        {true, "/home/ann/.config/tovin", true, {"/opt/tovin", "/opt/tovin", "/opt/tovin"}},
        {false,
         "/home/ann/.config/tovin",
         false,
         {"/opt/tovin", "/home/ann/.config/tovin", "/home/ann/.config/tovin"}},
        {false,
         "/home/ann/.config/tovin",
         true,
         {"/home/ann/.config/tovin", "/home/ann/.config/tovin", "/home/ann/.config/tovin"}},
        {false, "", false, {"/opt/tovin", "/opt/tovin", "/opt/tovin"}},
    };
    for (const auto& c : cases) {
        const WritePlaces places = writePlaces("/opt/tovin", c.writable, c.user, c.userHasSettings);
        EXPECT_EQ(places.settingsToRead, c.places.settingsToRead);
        EXPECT_EQ(places.settingsToWrite, c.places.settingsToWrite);
        EXPECT_EQ(places.workFiles, c.places.workFiles);
    }
}

TEST(MakeUserFolder, makesMissingParentsPrivateAndAcceptsAnExistingFolder) {
    namespace fs = std::filesystem;
    const tovin::testing::TempFolder temp("tovin-user-folder");
    const fs::path base = temp.path();
    const std::string folder = (base / "cfg" / "tovin").string();
    makeUserFolder(folder);
    // The second call finds the folder already there and must not throw.
    makeUserFolder(folder);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permissions to
    // compare.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(folderWritable(folder));
}

TEST(MakeUserFolder, aLockedFolderIsNotWritableAndNothingIsMadeInIt) {
    namespace fs = std::filesystem;
    const tovin::testing::TempFolder temp("tovin-user-folder-locked");
    const fs::path base = temp.path();
    ::chmod(base.c_str(), 0555);
    const std::string folder = (base / "cfg" / "tovin").string();
    // Run as an ordinary user: the administrator may write into any folder.
    const bool refused = test_support::asUnprivilegedUser([&] {
        // If the folder were writable after all, the refusal below would prove nothing, so the
        // check fails at once.
        if (folderWritable(base.string()))
            return false;
        try {
            makeUserFolder(folder);
            return false;
        } catch (const FileError& error) {
            // The message names the whole folder asked for, not the missing parent cfg at which
            // the creation stops.
            return std::string(error.what()) == "Cannot create folder " + folder;
        }
    });
    EXPECT_TRUE(refused);
    // A child process shares the file system, so a cfg folder made there would be seen here as
    // well.
    EXPECT_FALSE(fs::exists(base / "cfg"));
    ::chmod(base.c_str(), 0755);
}

TEST(WritePlaces, standaloneWorkFilesFollowTheWorkFolderAndNetworkedOnesStayBesideTheSource) {
    ToolchainState state{
        "/home/ann/Hello.java",   "/jdk/", "/opt/tovin", false, false, PathFlavour::Posix,
        "/home/ann/.config/tovin"};
    const auto standalone = planCompile(state);
    EXPECT_EQ(standalone->workingDir, "/home/ann/.config/tovin");
    // The compiler's errors are redirected to comperrs.txt in the work folder, so the batch text
    // has to name that folder and not /opt/tovin.
    EXPECT_NE(standalone->batchBytes.find("2> \"/home/ann/.config/tovin/comperrs.txt\""),
              std::string::npos)
        << standalone->batchBytes;
    EXPECT_NE(standalone->batchBytes.find(":/opt/tovin:"), std::string::npos)
        << "the class path still names the install folder";
    // With networked set, the same state compiles in the folder of Hello.java, and the user's
    // folder no longer decides the working directory.
    state.networked = true;
    EXPECT_EQ(planCompile(state)->workingDir, "/home/ann");
}

}  // namespace
}  // namespace tovin
