/*
 * Loads RTF and plain text into a QTextDocument and reads back its blocks, its text and the
 * formats of its pieces. Each load is also given the colour of the page, because a text colour
 * from the RTF may be changed to stay readable on it. Formats are looked up by a piece of text,
 * through a helper that reports a failure when no fragment holds it.
 */
#include "rtf_reader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <fstream>

#include "text_files.h"

namespace {

const QColor kWhitePage(255, 255, 255);

// Qt starts a new fragment wherever the format changes, so text must lie within one format:
// "slanted" is found, "Some slanted" would not be. Without a match, the test is marked failed and
// an empty format is returned, so the caller can go on.
QTextCharFormat formatOfFirstFragmentHolding(const QTextDocument& document, const QString& text) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    ADD_FAILURE() << "no fragment holds " << text.toStdString();
    return {};
}

TEST(RtfReader, showsParagraphsWithTheirFormats) {
    QTextDocument document;
    tovin::loadRichText(
        document,
        R"({\rtf1{\colortbl;\red0\green0\blue128;})"
        R"({\qc\b\fs36\cf1 Title\par}Some {\i slanted} and {\ul lined} text\line next\par})",
        kWhitePage);
    ASSERT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.begin().text(), "Title");
    EXPECT_EQ(document.begin().blockFormat().alignment(), Qt::AlignHCenter);
    // A \line becomes a separator inside the paragraph, not a new block, which is why the block
    // count above is 2.
    EXPECT_EQ(document.begin().next().text(),
              QString("Some slanted and lined text") + QChar::LineSeparator + "next");

    const QTextCharFormat title = formatOfFirstFragmentHolding(document, "Title");
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    // RTF gives font sizes in half points, so \fs36 is 18 points.
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 18.0);
    EXPECT_EQ(title.foreground().color(), QColor(0, 0, 128));
    EXPECT_TRUE(formatOfFirstFragmentHolding(document, "slanted").fontItalic());
    EXPECT_TRUE(formatOfFirstFragmentHolding(document, "lined").fontUnderline());
    // The bold was set inside the title's braces and must end with them.
    EXPECT_EQ(formatOfFirstFragmentHolding(document, "Some").fontWeight(), QFont::Normal);
}

TEST(RtfReader, aDarkColourOfTheTextReadsOnADarkPage) {
    QTextDocument document;
    const char* rtf = R"({\rtf1{\colortbl;\red0\green0\blue128;}{\cf1 Title\par}})";
    tovin::loadRichText(document, rtf, QColor(0x2b, 0x2b, 0x2b));
    const QColor shown = formatOfFirstFragmentHolding(document, "Title").foreground().color();
    // Still blue, now light enough to read.
    EXPECT_GT(shown.blue(), shown.red());
    // The blue of the table, 0, 0, 128, has a lightness of 64, so it must have been raised to
    // pass.
    EXPECT_GT(shown.lightness(), 128);
}

TEST(RtfReader, showsATextThatIsNotRtfAsPlainText) {
    QTextDocument document;
    // Without an RTF header, braces and \b are ordinary characters. Each of \r\n, \r and \n makes
    // one line break, and the byte E9 becomes the character U+00E9.
    tovin::loadRichText(document, "Plain {\\b help}\r\nsecond\rthird\ncaf\xE9", kWhitePage);
    EXPECT_EQ(document.toPlainText(),
              QString("Plain {\\b help}\nsecond\nthird\ncaf") + QChar(0xE9));
}

TEST(RtfReader, aMissingFileRaisesCannotOpenAndLeavesTheDocument) {
    QTemporaryDir dir;
    const QString path = dir.filePath("helpfile.rtf");
    QTextDocument document;
    document.setPlainText("before");
    try {
        tovin::loadRichTextFile(document, path, kWhitePage);
        FAIL() << "no error raised";
    } catch (const tovin::FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + path.toStdString());
    }
    EXPECT_EQ(document.toPlainText(), "before");
}

TEST(RtfReader, loadsTheShippedHelpText) {
    QTextDocument document;
    tovin::loadRichTextFile(document, TOVIN_RESOURCES_DIR "/helpfile.rtf", kWhitePage);
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.startsWith("Tovin Help"));
    for (const char* topic :
         {"Configure Java", "Compile", "Click on a message", "Console input", "New Class...",
          "Indent Code", "Lines Containing...", "Compile A Batch of Files..."})
        EXPECT_TRUE(text.contains(topic)) << topic;
    EXPECT_FALSE(text.contains("\\")) << "an RTF control word leaked into the text";
}

}  // namespace
