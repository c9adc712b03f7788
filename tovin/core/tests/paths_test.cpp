/*
 * Checks path splitting, tool names and text replacement with tables of inputs and expected
 * results. The path functions take the flavour as an argument, so Windows rules are tested on
 * every platform. ReplaceIn knows nothing of paths and works on plain text.
 */
#include "paths.h"

#include <gtest/gtest.h>

namespace tovin {
namespace {

struct PathCase {
    PathFlavour flavour;
    const char* path;
    const char* folder;
    const char* name;
};

const PathCase kPathCases[] = {
    {PathFlavour::Windows, R"(C:\work\Hello.java)", R"(C:\work)", "Hello.java"},
    {PathFlavour::Windows, R"(C:\Hello.java)", R"(C:\)", "Hello.java"},
    {PathFlavour::Windows, R"(\\server\share\A.java)", R"(\\server\share)", "A.java"},
    {PathFlavour::Windows, R"(C:Hello.java)", "C:", "Hello.java"},
    {PathFlavour::Windows, "Hello.java", "", "Hello.java"},
    {PathFlavour::Windows, R"(\Hello.java)", R"(\)", "Hello.java"},
    {PathFlavour::Windows, "", "", ""},
    {PathFlavour::Posix, "/home/ann/work/Hello.java", "/home/ann/work", "Hello.java"},
    {PathFlavour::Posix, "/Hello.java", "/", "Hello.java"},
    {PathFlavour::Posix, "Hello.java", "", "Hello.java"},
    {PathFlavour::Posix, "//srv/A.java", "//srv", "A.java"},
    {PathFlavour::Posix, R"(/home/C:\x.java)", "/home", R"(C:\x.java)"},
};

TEST(PathParts, folderAndFileNamePartsFollowTheFlavour) {
    for (const auto& c : kPathCases) {
        EXPECT_EQ(folderPart(c.path, c.flavour), c.folder) << c.path;
        EXPECT_EQ(fileNamePart(c.path, c.flavour), c.name) << c.path;
    }
}

TEST(PathParts, toolNamesAndClassPathSeparatorsFollowTheFlavour) {
    EXPECT_EQ(toolFileName("javac", PathFlavour::Windows), "javac.exe");
    EXPECT_EQ(toolFileName("javac", PathFlavour::Posix), "javac");
    EXPECT_EQ(classPathSeparator(PathFlavour::Windows), ';');
    EXPECT_EQ(classPathSeparator(PathFlavour::Posix), ':');
}

struct ReplaceCase {
    const char* find;
    const char* replacement;
    const char* source;
    const char* expected;
};

// Inserted text is not searched again: "aba" with a replaced by aa gives "aabaa" and ends.
// Matching is case-sensitive, and an empty search text leaves the source as it is.
TEST(ReplaceIn, replacesLeftToRightOnceWithoutOverlaps) {
    const ReplaceCase cases[] = {
        {"aa", "b", "aaa", "ba"},
        {"symbol symbol", "symbol", "symbol symbol symbol", "symbol symbol"},
        {".java", "", "A.java.java", "A"},
        {".java", ".class", R"(C:\x\A.JAVA)", R"(C:\x\A.JAVA)"},
        {"\n", "\r\n", "a\r\nb", "a\r\r\nb"},
        {"", "x", "abc", "abc"},
        {"a", "x", "", ""},
        {"a", "aa", "aba", "aabaa"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceIn(c.find, c.replacement, c.source), c.expected)
            << c.find << " in " << c.source;
    }
}

}  // namespace
}  // namespace tovin
