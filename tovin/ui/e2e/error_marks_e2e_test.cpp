// Marks in the editor from the real compiler's messages.
#include <QTextBlock>

#include "toolchain_fixture.h"

TEST_F(ToolchainEndToEnd, aFailedCompileMarksTheNamedLinesAndTheNextCompileClearsThem) {
    startConfigured();
    std::string source = helloSource(true);
    // A second fault, on line 6: an unknown method.
    const std::string print = "System.out.print(";
    source.replace(source.find(print), print.size(), "System.out.prnt(");
    write("Hello.java", source);
    open("Hello.java");
    compile();

    const auto marks = form->EditWin->errorMarks();
    std::vector<int> lines;
    for (const auto& [line, mark] : marks)
        lines.push_back(line);
    // javac reports the parse error alone; the unknown method waits for a clean parse.
    EXPECT_EQ(lines, std::vector<int>{8});
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.begin()->second.message, ".../Hello.java:8: error: ';' expected");
    EXPECT_FALSE(marks.begin()->second.warning);

    // Fixing the ';' and compiling again: the old mark goes, the new fault gets its own.
    QTextCursor line8(form->EditWin->document()->findBlockByNumber(7));
    line8.movePosition(QTextCursor::EndOfBlock);
    line8.insertText(";");
    compile();
    lines.clear();
    for (const auto& [line, mark] : form->EditWin->errorMarks())
        lines.push_back(line);
    EXPECT_EQ(lines, std::vector<int>{6});

    // A clean compile leaves no marks.
    write("Hello.java", helloSource(false));
    reopen("Hello.java");
    compile();
    EXPECT_TRUE(form->EditWin->errorMarks().empty());
    EXPECT_EQ(form->errorListBox->count(), 0);
}
