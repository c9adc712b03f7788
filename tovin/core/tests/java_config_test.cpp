/*
 * Checks how a chosen launcher path becomes the Java system folder and the message shown to the
 * user. Each table runs configureJavaFromLauncher with a path and a platform flavour, then looks
 * at three results together: whether the path was accepted, the folder to store, and the text. A
 * refused path must leave the folder empty and explain itself in the message. Because the flavour
 * is passed as an argument, the Windows and Posix rules are both tested on whatever system runs
 * the tests.
 */
#include "java_config.h"

#include <gtest/gtest.h>

#include "messages.h"

namespace tovin {
namespace {

constexpr auto kWin = PathFlavour::Windows;
constexpr auto kPosix = PathFlavour::Posix;

// Builds the expected text from the same message constants as the code under test, so the table of
// folders survives a change of wording. The wording itself is pinned by literal strings in the
// later tests.
std::string configuredMessage(std::string_view launcherFolder, PathFlavour flavour) {
    return std::string(msg::kJavaConfiguredHead) + std::string(launcherFolder) +
           std::string(msg::javaConfiguredTail(flavour));
}

TEST(ConfigureJava, derivesTheJavaSystemFolderFromTheChosenLauncher) {
    struct Case {
        const char* launcher;
        PathFlavour flavour;
        const char* javaSystemDir;
        // The launcher's own folder, with bin kept and no separator at the end, whereas
        // javaSystemDir drops a final bin and does end in a separator.
        const char* reportedFolder;
    };
    const Case cases[] = {
        {R"(C:\j2sdk1.4.2\bin\java.exe)", kWin, R"(C:\j2sdk1.4.2\)", R"(C:\j2sdk1.4.2\bin)"},
        {R"(C:\j2sdk1.4.2\bin\JAVA.EXE)", kWin, R"(C:\j2sdk1.4.2\)", R"(C:\j2sdk1.4.2\bin)"},
        {R"(C:\jdk\bin\Java.Exe)", kWin, R"(C:\jdk\)", R"(C:\jdk\bin)"},
        {R"(C:\jre\java.exe)", kWin, R"(C:\jre\)", R"(C:\jre)"},
        {R"(C:\JDK\BIN\java.exe)", kWin, R"(C:\JDK\BIN\)", R"(C:\JDK\BIN)"},
        {R"(C:\bin\java.exe)", kWin, R"(C:\)", R"(C:\bin)"},
        {R"(C:\binaries\jdk\bin\java.exe)", kWin, R"(C:\binaries\jdk\)", R"(C:\binaries\jdk\bin)"},
        {"/usr/lib/jvm/java-17-openjdk-amd64/bin/java", kPosix,
         "/usr/lib/jvm/java-17-openjdk-amd64/", "/usr/lib/jvm/java-17-openjdk-amd64/bin"},
        {"/opt/jdk/bin/java.exe", kPosix, "/opt/jdk/", "/opt/jdk/bin"},
        {"/opt/binary/jdk/bin/java", kPosix, "/opt/binary/jdk/", "/opt/binary/jdk/bin"},
        {"/opt/jdk/BIN/java", kPosix, "/opt/jdk/BIN/", "/opt/jdk/BIN"},
        {"/bin/java", kPosix, "/", "/bin"},
        {"/opt/jre/java", kPosix, "/opt/jre/", "/opt/jre"},
    };
    for (const auto& c : cases) {
        const auto result = configureJavaFromLauncher(c.launcher, c.flavour);
        EXPECT_TRUE(result.accepted) << c.launcher;
        EXPECT_EQ(result.javaSystemDir, c.javaSystemDir) << c.launcher;
        EXPECT_EQ(result.message, configuredMessage(c.reportedFolder, c.flavour)) << c.launcher;
    }
}

TEST(ConfigureJava, refusesAnyOtherFileName) {
    struct Case {
        const char* launcher;
        PathFlavour flavour;
    };
    // Windows insists on the .exe ending, so a bare java is refused there. Posix compares the name
    // with its case, so Java and JAVA.EXE fail although java and java.exe pass. A path that ends
    // in a separator has no file name and is refused too.
    const Case cases[] = {
        {R"(C:\jdk\bin\javaw.exe)", kWin}, {R"(C:\jdk\bin\java)", kWin},
        {R"(C:\jdk\bin\javac.exe)", kWin}, {"/opt/jdk/bin/javac", kPosix},
        {"/opt/jdk/bin/Java", kPosix},     {"/opt/jdk/bin/JAVA.EXE", kPosix},
        {"/opt/jdk/bin/", kPosix},
    };
    for (const auto& c : cases) {
        const auto result = configureJavaFromLauncher(c.launcher, c.flavour);
        EXPECT_FALSE(result.accepted) << c.launcher;
        EXPECT_EQ(result.javaSystemDir, "") << c.launcher;
        EXPECT_EQ(result.message, msg::notJavaLauncher(c.flavour)) << c.launcher;
    }
}

TEST(ConfigureJava, refusesALauncherThatNoBatchLineCanHold) {
    // A carriage return, a line feed or a double quote anywhere in the path is enough for a
    // refusal, even when the file name itself is right.
    const char* const launchers[] = {"/opt/j\ndk/bin/java", "/opt/jdk\r/bin/java",
                                     "/opt/\"jdk\"/bin/java", "C:\\j\r\ndk\\bin\\java.exe"};
    for (const char* launcher : launchers) {
        // The single Windows path in the list is the one that starts with its drive letter C.
        const auto flavour = launcher[0] == 'C' ? kWin : kPosix;
        const auto result = configureJavaFromLauncher(launcher, flavour);
        EXPECT_FALSE(result.accepted) << launcher;
        EXPECT_EQ(result.javaSystemDir, "") << launcher;
        // The refusal quotes the path as it was given, and differs from the message for a wrong
        // file name.
        EXPECT_EQ(result.message, fillPercentS(msg::kUnsafeBatchPath, launcher)) << launcher;
    }
}

TEST(ConfigureJava, reportsTheLaunchersFolderInTheFixedWording) {
    // Spelled out in full, so that a change to the constants used by configuredMessage shows up
    // here.
    EXPECT_EQ(configureJavaFromLauncher(R"(C:\j2sdk1.4.2\bin\java.exe)", kWin).message,
              "This program will now make use of the Java system in the folder:\r\n\r\n"
              "C:\\j2sdk1.4.2\\bin\r\n\r\n   -  configuration completed.\r\n"
              "Re-run tovin for the change to take effect.");
}

// The Linux build names the launcher as it is on Linux and asks for no restart, since the new
// Java system is used from the next compile on.
TEST(ConfigureJava, eachFlavourWordsTheDialogForItsOwnPlatform) {
    struct Case {
        PathFlavour flavour;
        std::string_view question;
        std::string_view title;
        std::string filter;
        std::string_view refusal;
        std::string report;
    };
    const Case cases[] = {
        {kWin, msg::kConfigureJavaQuestion, "Selecting the file:   java.exe ",
         "exe files (.exe)|*.exe;java.exe", "Error - you did not choose the file  java.exe  ",
         "This program will now make use of the Java system in the folder:\r\n\r\n"
         "C:\\jdk\\bin\r\n\r\n   -  configuration completed.\r\n"
         "Re-run tovin for the change to take effect."},
        {kPosix, msg::kConfigureJavaQuestionPosix,
         "Selecting the file:   java   in the bin folder of a JDK", "Java launcher (java)|java",
         "Error - you did not choose the file  java  in the bin folder of a JDK.",
         "This program will now make use of the Java system in the folder:\r\n\r\n"
         "/opt/jdk/bin\r\n\r\n   -  configuration completed."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(msg::configureJavaQuestion(c.flavour), c.question);
        EXPECT_EQ(msg::javaLauncherDialogTitle(c.flavour), c.title);
        EXPECT_EQ(msg::javaLauncherFilter(c.flavour), c.filter);
        EXPECT_EQ(msg::notJavaLauncher(c.flavour), c.refusal);
        // Both launchers sit in a bin folder, and the report must name that folder with bin still
        // on it.
        const char* launcher = c.flavour == kWin ? R"(C:\jdk\bin\java.exe)" : "/opt/jdk/bin/java";
        EXPECT_EQ(configureJavaFromLauncher(launcher, c.flavour).message, c.report);
    }
    // The Linux texts name no Windows file or command.
    for (const std::string_view text :
         {msg::configureJavaQuestion(kPosix), msg::javaLauncherDialogTitle(kPosix),
          msg::notJavaLauncher(kPosix), msg::batchIntroQuestion(kPosix)}) {
        // The search respects case, so these exact spellings are what must not appear.
        for (const char* windowsWord : {".exe", "J2SDK", "\\bin", "dir ", "Dos", "drive"})
            EXPECT_EQ(text.find(windowsWord), std::string_view::npos) << windowsWord;
    }
    EXPECT_NE(msg::batchIntroQuestion(kPosix).find("find ~/javawork -name '*.java'"),
              std::string_view::npos);
    EXPECT_EQ(msg::batchIntroQuestion(kWin), msg::kBatchIntroQuestion);
}

TEST(CurrentJavaSystem, namesTheFolderOrSaysThereIsNone) {
    // An empty folder is how "no Java system" is expressed. Otherwise the folder is shown with its
    // final separator, as it is stored.
    EXPECT_EQ(currentJavaSystemText(""), "This program has not been informed about a Java System.");
    EXPECT_EQ(currentJavaSystemText(R"(C:\j2sdk1.4.2\)"),
              "This program will use the Java system in the folder:\r\nC:\\j2sdk1.4.2\\");
    EXPECT_EQ(currentJavaSystemText("/usr/lib/jvm/java-17/"),
              "This program will use the Java system in the folder:\r\n/usr/lib/jvm/java-17/");
}

}  // namespace
}  // namespace tovin
