/*
 * Checks how the bytes of a batch list become the paths to compile, and the texts shown for a path
 * or a missing list. Both list tests run tables through batchListEntries, the first without naming
 * a path flavour and the second with one, because the flavour decides whether a lone LF ends an
 * entry.
 */
#include "batch_compile.h"

#include <gtest/gtest.h>

namespace tovin {
namespace {

using Paths = std::vector<std::string>;

// Blanks around a path are kept, since they may belong to the name. Without a flavour given, a
// lone LF stays inside its entry, so "/a\n/B.java" is one path and not two.
TEST(BatchList, takesEveryNonEmptyLineExactlyAsWritten) {
    struct Case {
        const char* name;
        std::string bytes;
        Paths expected;
    };
    const Case cases[] = {
        {"dir /b /s output",
         "C:\\Test.java\r\nC:\\javastuff\\Game.java\r\n",
         {R"(C:\Test.java)", R"(C:\javastuff\Game.java)"}},
        {"blank lines skipped", "\r\n/a/A.java\r\n\r\n\r\n/b/B.java", {"/a/A.java", "/b/B.java"}},
        {"lone CR ends a line", "/a/A.java\r/b/B.java\r", {"/a/A.java", "/b/B.java"}},
        {"nothing trimmed, lone LF kept",
         "  /a/A.java \r\n/a\n/B.java\r\n",
         {"  /a/A.java ", "/a\n/B.java"}},
        {"byte 26 ends the list", "/a/A.java\r\n\x1a/b/B.java\r\n", {"/a/A.java"}},
        {"empty list", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(batchListEntries(c.bytes), c.expected) << c.name;
}

// A POSIX list also splits at LF, and the empty pieces this leaves are skipped. The last row
// repeats the bytes of the first under the Windows flavour and expects one entry, break included.
TEST(BatchList, aLoneLineFeedEndsAnEntryOnlyInThePosixFlavour) {
    struct Case {
        const char* name;
        PathFlavour flavour;
        std::string bytes;
        Paths expected;
    };
    const Case cases[] = {
        {"list written on Linux",
         PathFlavour::Posix,
         "/w/A.java\n/w/B.java\n",
         {"/w/A.java", "/w/B.java"}},
        {"blank LF lines skipped, no final break",
         PathFlavour::Posix,
         "\n/w/A.java\n\n/w/B.java",
         {"/w/A.java", "/w/B.java"}},
        {"CR LF and lone CR still end lines",
         PathFlavour::Posix,
         "/w/A.java\r\n/w/B.java\r/w/C.java",
         {"/w/A.java", "/w/B.java", "/w/C.java"}},
        {"nothing trimmed", PathFlavour::Posix, " /w/A.java \n", {" /w/A.java "}},
        {"byte 26 ends the list", PathFlavour::Posix, "/w/A.java\n\x1a/w/B.java\n", {"/w/A.java"}},
        {"Windows flavour keeps a lone LF inside",
         PathFlavour::Windows,
         "/w/A.java\n/w/B.java\n",
         {"/w/A.java\n/w/B.java\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(batchListEntries(c.bytes, c.flavour), c.expected) << c.name;
}

// The question shows the full path, the missing-list text just the file name. The flavour passed
// along matches the separators of each path, backslashes for Windows and slashes for POSIX.
TEST(BatchList, questionAndMissingListTextsNameThePath) {
    EXPECT_EQ(batchQuestionText(R"(c:\javastuff\Game.java)"),
              "About to compile c:\\javastuff\\Game.java\r\n\r\n"
              "           Continue ?  (or   No   to stop the whole batch)");
    EXPECT_EQ(batchListMissingText(R"(C:\lists\myfiles.txt)", PathFlavour::Windows),
              "Cannot open! myfiles.txt not found.");
    EXPECT_EQ(batchListMissingText("/home/ann/myfiles.txt", PathFlavour::Posix),
              "Cannot open! myfiles.txt not found.");
}

}  // namespace
}  // namespace tovin
