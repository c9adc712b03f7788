/*
 * Checks the text shown after an indenting run. A clean run gives a fixed completion line and
 * drops the tool's output, while a failure starts with the message for its status and puts any
 * output after a blank line.
 */
#include "indent_report.h"

#include <gtest/gtest.h>

#include "indent_code.h"

namespace {

using tovin::indentCodeReport;
using tovin::indentCodeResultMessage;

TEST(IndentCodeReport, aCleanRunReportsCompletionWhateverStrellPrinted) {
    EXPECT_EQ(indentCodeReport(true, 0, "Banner line\n"), "Code indenting  completed.");
}

TEST(IndentCodeReport, aFailureAddsStrellsOwnWordsWithCrLfLines) {
    const std::string said = "Kodra banner\nFile not found: /w/A.java\n\n";
    EXPECT_EQ(
        indentCodeReport(true, 21, said),
        indentCodeResultMessage(true, 21) + "\r\n\r\nKodra banner\r\nFile not found: /w/A.java");
    // Input that already has CR LF must not end up with doubled carriage returns.
    EXPECT_EQ(indentCodeReport(true, 20, "x\r\ny\r\n"),
              indentCodeResultMessage(true, 20) + "\r\n\r\nx\r\ny");
}

TEST(IndentCodeReport, aFailureWithoutOutputIsTheFailureMessageAlone) {
    EXPECT_EQ(indentCodeReport(false, -1, ""), indentCodeResultMessage(false, -1));
    // Output made only of spaces and line breaks counts as none.
    EXPECT_EQ(indentCodeReport(true, 3, " \n\n"), indentCodeResultMessage(true, 3));
    EXPECT_NE(indentCodeReport(false, -1, "").find("unchanged"), std::string::npos);
}

}  // namespace
