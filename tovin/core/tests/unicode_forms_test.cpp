/*
 * Pins two parts of the UTF-16 support. A note about javac is due only when the file is UTF-16 and
 * the compiler also printed messages, and it names the file without its folder. Conversion between
 * UTF-8 and UTF-16 is checked in both directions and both byte orders against hand-written bytes.
 */
#include "unicode_forms.h"

#include <gtest/gtest.h>

namespace tovin {
namespace {

TEST(Utf16CompileNote, namesTheFileOnlyWhenUtf16MetCompilerMessages) {
    struct Case {
        TextEncoding encoding;
        bool messages;
        bool noted;
    } cases[] = {
        {TextEncoding::Utf16Le, true, true},      {TextEncoding::Utf16Be, true, true},
        {TextEncoding::Utf16Le, false, false},    {TextEncoding::Utf8, true, false},
        {TextEncoding::Utf8WithBom, true, false}, {TextEncoding::Latin1, true, false},
    };
    for (const auto& c : cases) {
        const auto note =
            utf16CompileNote(c.encoding, "/work/Hello.java", c.messages, PathFlavour::Posix);
        ASSERT_EQ(note.has_value(), c.noted) << static_cast<int>(c.encoding) << c.messages;
        if (note) {
            EXPECT_EQ(*note,
                      "Note: Hello.java is stored as UTF-16, which javac does not read unless "
                      "told to; the messages above may come from that.");
        }
    }
}

TEST(Utf16, surrogatePairsAndBothEndsConvertBothWays) {
    const std::string utf8 = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    // The explicit length 10 keeps the zero bytes, at which a plain literal would end. Three
    // single units plus one surrogate pair, D83D DE00, make five units of two bytes.
    const std::string le("a\0\xe9\0\xac\x20\x3d\xd8\x00\xde", 10);
    const std::string be("\0a\0\xe9\x20\xac\xd8\x3d\xde\x00", 10);
    EXPECT_EQ(utf8ToUtf16(utf8, true), le);
    EXPECT_EQ(utf8ToUtf16(utf8, false), be);
    EXPECT_EQ(utf16ToUtf8(le, true), utf8);
    EXPECT_EQ(utf16ToUtf8(be, false), utf8);
}

}  // namespace
}  // namespace tovin
