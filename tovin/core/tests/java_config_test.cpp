#include "java_config.h"

#include <gtest/gtest.h>

#include "messages.h"

namespace tovin {
namespace {

constexpr auto kWin = PathFlavour::Windows;
constexpr auto kPosix = PathFlavour::Posix;

std::string configuredMessage(std::string_view launcherFolder) {
    return std::string(msg::kJavaConfiguredHead) + std::string(launcherFolder) +
           std::string(msg::kJavaConfiguredTail);
}

TEST(ConfigureJava, derivesTheJavaSystemFolderFromTheChosenLauncher) {
    struct Case {
        const char* launcher;
        PathFlavour flavour;
        const char* javaSystemDir;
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
        EXPECT_EQ(result.message, configuredMessage(c.reportedFolder)) << c.launcher;
    }
}

TEST(ConfigureJava, refusesAnyOtherFileName) {
    struct Case {
        const char* launcher;
        PathFlavour flavour;
    };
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
        EXPECT_EQ(result.message, msg::kNotJavaExe) << c.launcher;
    }
}

TEST(ConfigureJava, refusesALauncherThatNoBatchLineCanHold) {
    const char* const launchers[] = {"/opt/j\ndk/bin/java", "/opt/jdk\r/bin/java",
                                     "/opt/\"jdk\"/bin/java", "C:\\j\r\ndk\\bin\\java.exe"};
    for (const char* launcher : launchers) {
        const auto flavour = launcher[0] == 'C' ? kWin : kPosix;
        const auto result = configureJavaFromLauncher(launcher, flavour);
        EXPECT_FALSE(result.accepted) << launcher;
        EXPECT_EQ(result.javaSystemDir, "") << launcher;
        EXPECT_EQ(result.message, fillPercentS(msg::kUnsafeBatchPath, launcher)) << launcher;
    }
}

TEST(ConfigureJava, reportsTheLaunchersFolderInTheFixedWording) {
    EXPECT_EQ(configureJavaFromLauncher(R"(C:\j2sdk1.4.2\bin\java.exe)", kWin).message,
              "This program will now make use of the Java system in the folder:\r\n\r\n"
              "C:\\j2sdk1.4.2\\bin\r\n\r\n   -  configuration completed.\r\n"
              "Re-run tovin for the change to take effect.");
}

TEST(CurrentJavaSystem, namesTheFolderOrSaysThereIsNone) {
    EXPECT_EQ(currentJavaSystemText(""), "This program has not been informed about a Java System.");
    EXPECT_EQ(currentJavaSystemText(R"(C:\j2sdk1.4.2\)"),
              "This program will use the Java system in the folder:\r\nC:\\j2sdk1.4.2\\");
    EXPECT_EQ(currentJavaSystemText("/usr/lib/jvm/java-17/"),
              "This program will use the Java system in the folder:\r\n/usr/lib/jvm/java-17/");
}

}  // namespace
}  // namespace tovin
