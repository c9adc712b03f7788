/*
 * Pins the template snippets and the help and about paths to exact strings, so that a changed
 * space, escape or separator fails a test.
 */
#include "code_templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovin {
namespace {

TEST(CodeTemplates, elevenSnippetLinesWithTheirExactSpacing) {
    const std::vector<std::string> lines = {
        "// option pane   -  display a message:",
        "JOptionPane.showMessageDialog(null, \"whatever...\");",
        "",
        "//  option pane  -  input a string:",
        "String s;",
        "s = JOptionPane.showInputDialog(\"prompt...\");",
        "",
        "// option pane  -  input an integer:",
        "s = JOptionPane.showInputDialog(\"prompt...\");",
        "int n;",
        "n = Integer.parseInt(s);",
    };
    EXPECT_EQ(codeTemplateLines(), lines);
    std::string joined;
    for (const auto& line : lines)
        joined += line + "\n";
    // The loop ends every line with a break. Dropping the final one leaves breaks between the
    // lines only, which is the form codeTemplateText() must return.
    joined.pop_back();
    EXPECT_EQ(codeTemplateText(), joined);
}

TEST(CodeTemplates, helpAndAboutFilesLieInTheStartFolder) {
    // The flavour argument chooses the separator, so both forms are checked on any machine. The
    // folder is passed without a separator at its end.
    EXPECT_EQ(helpFilePath("C:\\Tovin", PathFlavour::Windows), "C:\\Tovin\\helpfile.rtf");
    EXPECT_EQ(aboutFilePath("C:\\Tovin", PathFlavour::Windows), "C:\\Tovin\\aboutfile.rtf");
    EXPECT_EQ(helpFilePath("/opt/tovin", PathFlavour::Posix), "/opt/tovin/helpfile.rtf");
    EXPECT_EQ(aboutFilePath("/opt/tovin", PathFlavour::Posix), "/opt/tovin/aboutfile.rtf");
}

}  // namespace
}  // namespace tovin
