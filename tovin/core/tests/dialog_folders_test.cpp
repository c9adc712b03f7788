/*
 * Checks which folder and file name a file dialog starts with. The functions work on strings and a
 * path flavour passed in, so the rules for both systems can be tested on one machine.
 */
#include "dialog_folders.h"

#include <gtest/gtest.h>

namespace tovin {
namespace {

TEST(DialogFolders, startInTheUserFolderElseTheLastUsedElseHome) {
    struct Case {
        const char* userDir;
        const char* lastUsed;
        PathFlavour flavour;
        const char* start;
    };
    // The user folder wins even when a last used folder is known. Home is the last resort for
    // Posix paths; the final Windows row gives neither the last used folder nor home.
    const Case cases[] = {
        {"/home/ann/java", "/tmp/x", PathFlavour::Posix, "/home/ann/java"},
        {"", "", PathFlavour::Posix, "/home/ann"},
        {"", "/home/ann/week3", PathFlavour::Posix, "/home/ann/week3"},
        {R"(C:\work)", "", PathFlavour::Windows, R"(C:\work)"},
        {"", R"(C:\week3)", PathFlavour::Windows, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialogStartFolder(c.userDir, c.lastUsed, "/home/ann", c.flavour), c.start)
            << c.userDir << " | " << c.lastUsed;
}

TEST(DialogFolders, configureJavaStartsNearTheLauncher) {
    EXPECT_EQ(javaLauncherStartFolder("", PathFlavour::Posix), "/usr/lib/jvm");
    // The folder already ends in a slash, and joining "bin" to it must not double that slash.
    EXPECT_EQ(javaLauncherStartFolder("/opt/jdk-21/", PathFlavour::Posix), "/opt/jdk-21/bin");
    EXPECT_EQ(javaLauncherStartFolder(R"(C:\jdk\)", PathFlavour::Windows), "");
    EXPECT_EQ(javaLauncherStartFolder("", PathFlavour::Windows), "");
}

// The flavour decides the launcher's file name, and a name is offered only when the launcher was
// found.
TEST(DialogFolders, configureJavaPreselectsOnlyAFoundLauncher) {
    EXPECT_EQ(javaLauncherStartName(true, PathFlavour::Posix), "java");
    EXPECT_EQ(javaLauncherStartName(false, PathFlavour::Posix), "");
    EXPECT_EQ(javaLauncherStartName(true, PathFlavour::Windows), "java.exe");
    EXPECT_EQ(javaLauncherStartName(false, PathFlavour::Windows), "");
}

}  // namespace
}  // namespace tovin
