#include "message_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace tovin {
namespace {

constexpr auto kPosix = PathFlavour::Posix;
constexpr auto kWin = PathFlavour::Windows;

// A disk that, like the real one, finds "/a/b/../c" at "/a/c".
FileExists filesOnDisk(std::set<std::string> files) {
    return [files = std::move(files)](const std::string& path) {
        return files.count(std::filesystem::path(path).lexically_normal().string()) > 0;
    };
}

const FileExists kPosixFolder =
    filesOnDisk({"/home/ann/pets/Main.java", "/home/ann/pets/Dog.java",
                 "/home/ann/pets/zoo/Cat.java", "/home/ann/Other.java"});

TEST(CompilerMessagePlace, leadsOnlyToAFileOfTheProgramsFolderThatExists) {
    const struct Case {
        const char* item;
        std::optional<SourcePlace> place;
    } cases[] = {
        {".../Main.java:3: error: ';' expected", SourcePlace{"/home/ann/pets/Main.java", 3}},
        {".../Dog.java:7: error: cannot find symbol", SourcePlace{"/home/ann/pets/Dog.java", 7}},
        {".../Dog.java:12345: warning: [cast] redundant cast",
         SourcePlace{"/home/ann/pets/Dog.java", 12345}},
        {".../zoo/Cat.java:2: error: x", SourcePlace{"/home/ann/pets/zoo/Cat.java", 2}},
        // Gone since the compile, or never there.
        {".../Gone.java:4: error: x", std::nullopt},
        // Outside the folder: shown in full, or climbing out of it.
        {"/home/ann/Other.java:4: error: x", std::nullopt},
        {".../../Other.java:4: error: x", std::nullopt},
        // A sibling folder whose name starts with the program folder's ("pets2") is shortened to
        // "...2/X.java" by the list; it is no file of this folder.
        {"...2/Dog.java:4: error: x", std::nullopt},
        // Not a message line: javac's copy of the source, the caret, the count, a hint.
        {"        int x = 3", std::nullopt},
        {"              ^", std::nullopt},
        {"1 error", std::nullopt},
        {".../Dog.java: warning: no line", std::nullopt},
        {".../Dog.java:0: error: x", std::nullopt},
        {".../Dog.java:99999999999: error: x", std::nullopt},
        {".../Dog.jav:7: error: x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compilerMessagePlace(c.item, "/home/ann/pets", kPosix, kPosixFolder), c.place)
            << c.item;
}

TEST(CompilerMessagePlace, windowsPathsFollowTheirOwnSeparators) {
    const auto exists = filesOnDisk({R"(C:\work\Dog.java)", R"(C:\Dog.java)"});
    EXPECT_EQ(compilerMessagePlace(R"(...\Dog.java:7: error: x)", R"(C:\work)", kWin, exists),
              (SourcePlace{R"(C:\work\Dog.java)", 7}));
    // A drive root keeps its backslash as the folder part.
    EXPECT_EQ(compilerMessagePlace(R"(...\Dog.java:7: error: x)", R"(C:\)", kWin, exists),
              (SourcePlace{R"(C:\Dog.java)", 7}));
    EXPECT_EQ(compilerMessagePlace(".../Dog.java:7: error: x", R"(C:\work)", kWin, exists),
              std::nullopt);
    // Without a program folder (an Untitled program) nothing is anyone's file.
    EXPECT_EQ(compilerMessagePlace(".../Dog.java:7: error: x", "", kPosix, kPosixFolder),
              std::nullopt);
}

TEST(TraceLinePlace, leadsToTheFrameOfAFileInTheFolder) {
    const struct Case {
        const char* line;
        std::optional<SourcePlace> place;
    } cases[] = {
        {"\tat Dog.bark(Dog.java:12)", SourcePlace{"/home/ann/pets/Dog.java", 12}},
        {"        at Main.main(Main.java:5)", SourcePlace{"/home/ann/pets/Main.java", 5}},
        {"\tat Dog$Collar.fit(Dog.java:40)", SourcePlace{"/home/ann/pets/Dog.java", 40}},
        {"\tat Dog.lambda$bark$0(Dog.java:10001)", SourcePlace{"/home/ann/pets/Dog.java", 10001}},
        {"\tat java.base/java.util.Scanner.next(Scanner.java:1478)", std::nullopt},
        {"\tat app//Dog.bark(Dog.java:12)", std::nullopt},
        {"\tat Gone.run(Gone.java:3)", std::nullopt},
        {"\tat Dog.bark(Unknown Source)", std::nullopt},
        {"\tat Dog.bark(Native Method)", std::nullopt},
        {"\tat Dog.bark(Dog.java:0)", std::nullopt},
        {"Exception in thread \"main\" java.lang.NullPointerException", std::nullopt},
        {"\t... 3 more", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(traceLinePlace(c.line, "/home/ann/pets", kPosix, kPosixFolder), c.place)
            << c.line;
}

}  // namespace
}  // namespace tovin
