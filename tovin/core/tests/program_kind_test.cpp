/*
 * Checks how a Java source is sorted into applet, windowed or console program, and what follows
 * for applets. The kind is found by searching the text for words, and an applet gets a small web
 * page whose path and address are derived from the source's path. The check hands back the page to
 * write instead of writing it, so the tests can look at it directly. Tests that depend on whether
 * a page exists use a temporary folder, the others work on plain strings.
 */
#include "program_kind.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "messages.h"
#include "text_files.h"
#include "temp_folder.h"

namespace tovin {
namespace {

constexpr auto kWin = PathFlavour::Windows;
constexpr auto kPosix = PathFlavour::Posix;

// The search is for plain text, not Java syntax, so a comment with Applet in it counts once the
// source also has extends, and JApplet counts because it contains Applet.
TEST(CheckTypeOfFile, classifiesByTheWordsOfTheText) {
    struct Case {
        const char* name;
        const char* text;
        bool previousIsGUIApplic;
        bool isApplet;
        bool isGUIApplic;
    };
    const Case cases[] = {
        {"awt applet", "import java.applet.Applet;\r\npublic class A extends Applet {}", false,
         true, false},
        {"JApplet", "public class A extends JApplet {}", false, true, false},
        {"Applet only in a comment", "// not an Applet\r\nclass A extends B {}", false, true,
         false},
        {"applet keeps the windowed flag", "class A extends Applet {}", true, true, true},
        {"awt application", "import java.awt.*;\r\nclass A extends Frame {}", true, false, true},
        {"swing without java.awt. is a console program",
         "import javax.swing.*;\r\n"
         "class A extends JFrame {}",
         true, false, false},
        {"console", "class A { public static void main(String[] a) {} }", true, false, false},
        {"letter case matters", "class A Extends applet { java.AWT.x }", true, false, false},
        {"Applet without extends", "import java.awt.Button; // Applet", false, false, true},
    };
    for (const auto& c : cases) {
        // The previous flag matters for applets alone, which hand it on unchanged. For other
        // programs it is worked out anew: a swing source without "java.awt." turns true into
        // false.
        const auto kind = classifyProgram(c.text, c.previousIsGUIApplic);
        EXPECT_EQ(kind.isApplet, c.isApplet) << c.name;
        EXPECT_EQ(kind.isGUIApplic, c.isGUIApplic) << c.name;
    }
}

TEST(DerivedNames, comeFromTheSourceNameWithCaseSignificantReplacement) {
    struct Case {
        const char* javaFileName;
        PathFlavour flavour;
        const char* className;
        const char* pagePath;
        const char* pageAddress;
    };
    // The page path has each ".java" replaced, also in folder names, so C:\my.java\A.java leads to
    // C:\my.html\A.html. Upper case .JAVA is not replaced, which makes the page path equal to the
    // source path.
    const Case cases[] = {
        {R"(C:\work\Hello.java)", kWin, "Hello", R"(C:\work\Hello.html)",
         "FILE:/C:/work/Hello.html"},
        {R"(C:\my.java\A.java)", kWin, "A", R"(C:\my.html\A.html)", "FILE:/C:/my.html/A.html"},
        {R"(C:\w\A.JAVA)", kWin, "A.JAVA", R"(C:\w\A.JAVA)", "FILE:/C:/w/A.JAVA"},
        {"/home/ann/work/Hello.java", kPosix, "Hello", "/home/ann/work/Hello.html",
         "file:///home/ann/work/Hello.html"},
        {"/home/ann/Hello", kPosix, "Hello", "/home/ann/Hello", "file:///home/ann/Hello"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(javaClassName(c.javaFileName, c.flavour), c.className) << c.javaFileName;
        EXPECT_EQ(appletPagePath(c.javaFileName), c.pagePath) << c.javaFileName;
        EXPECT_EQ(appletPageAddress(appletPagePath(c.javaFileName), c.flavour), c.pageAddress)
            << c.javaFileName;
    }
}

TEST(AppletPage, hasThreeLinesNamingTheClassFile) {
    // Compared as a whole, so the spacing and the CR LF breaks are part of what is fixed here.
    EXPECT_EQ(appletPageText("Hello"),
              "<title>web page with applet</title>\r\n"
              "<applet code =\"Hello.class\"\r\n"
              "width = 300 height = 400> </applet>\r\n");
}

// GoogleTest builds a new fixture for each test, so a page written in one test is not in another's
// folder object.
class ProgramFolder : public ::testing::Test {
protected:
    std::string path(const char* name) const { return folder_.at(name); }

    tovin::testing::TempFolder folder_{"tovin-program-kind"};
};

TEST_F(ProgramFolder, anAppletWithoutAPageGetsOne) {
    // A.java is never created: the source text is passed in, and its path serves to derive the
    // page.
    const auto check = CheckTypeOfFile("class A extends Applet {}", path("A.java"), false, kPosix);
    EXPECT_TRUE(check.kind.isApplet);
    ASSERT_TRUE(check.pageToWrite.has_value());
    EXPECT_EQ(check.pageToWrite->path, path("A.html"));
    EXPECT_EQ(check.pageToWrite->bytes, appletPageText("A"));
}

// Both refusals protect the user's files. A.html may have been edited by hand, and for B.JAVA the
// derived page path is the source itself, so writing the page would destroy the program.
TEST_F(ProgramFolder, anExistingPageOrOneNamedLikeTheSourceIsNeverWritten) {
    writeFileBytes(path("A.html"), "mine\r\n");
    writeFileBytes(path("B.JAVA"), "class B extends Applet {}\r\n");
    const char* applet = "class A extends Applet {}";
    EXPECT_FALSE(CheckTypeOfFile(applet, path("A.java"), false, kPosix).pageToWrite);
    EXPECT_FALSE(CheckTypeOfFile(applet, path("B.JAVA"), false, kPosix).pageToWrite);
    EXPECT_FALSE(CheckTypeOfFile("class C {}", path("C.java"), false, kPosix).pageToWrite);
}

TEST_F(ProgramFolder, showHtmlShowsThePageOrNothingWhenItIsMissing) {
    EXPECT_EQ(showHtmlMessage(false, path("A.java")), std::string(msg::kNotAnApplet));
    EXPECT_EQ(showHtmlMessage(true, ""), std::string(msg::kNotAnApplet));
    // Must come before the page is written below. A missing page gives no message at all, unlike a
    // program that is not an applet.
    EXPECT_EQ(showHtmlMessage(true, path("A.java")), std::nullopt);

    writeFileBytes(path("A.html"), appletPageText("A"));
    EXPECT_EQ(
        showHtmlMessage(true, path("A.java")),
        "The Html file:\r\n   " + path("A.html") + "  contains:\r\n\r\n" + appletPageText("A"));
}

// A CR or CR LF ends a line, but a lone LF stays inside it, so "one\ntwo" comes out unchanged. The
// last line gets a CR LF even if the page has none, while an empty page adds no line.
TEST(ShowHtml, collectsThePageLineByLineWithCrLf) {
    EXPECT_EQ(showHtmlText(R"(C:\work\Hello.html)", "<p>\rone\ntwo\r\nlast"),
              "The Html file:\r\n   C:\\work\\Hello.html  contains:\r\n\r\n"
              "<p>\r\none\ntwo\r\nlast\r\n");
    EXPECT_EQ(showHtmlText(R"(C:\work\Hello.html)", ""),
              "The Html file:\r\n   C:\\work\\Hello.html  contains:\r\n\r\n");
}

}  // namespace
}  // namespace tovin
