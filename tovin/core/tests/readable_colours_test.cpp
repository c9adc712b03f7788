/*
 * Checks that colours stay readable on whatever page the desktop's palette brings. The first tests
 * cover the building blocks: contrast, darkness, mixing, and moving a colour until it reads on a
 * page. The later ones build the editor's whole set from a page and a text colour and measure it
 * against the surfaces it is drawn on. Limits of 4.5 and 3.0 are the WCAG minimums for normal text
 * and for large text or graphics.
 */
#include "readable_colours.h"

#include <gtest/gtest.h>

#include "editor_colours.h"

namespace tovin {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kDarkPage{0x2b, 0x2b, 0x2b};
constexpr Rgb kBlack{0, 0, 0};

TEST(ReadableColours, contrastAndDarknessOfKnownPairs) {
    // 21 is the highest ratio there is: white over black gives (1 + 0.05) / (0 + 0.05).
    EXPECT_NEAR(contrastRatio(kBlack, kWhite), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(kWhite, kWhite), 1.0, 1e-9);
    // The order of the two colours must not matter, so callers need not know which one is lighter.
    EXPECT_NEAR(contrastRatio(kWhite, kBlack), contrastRatio(kBlack, kWhite), 1e-9);
    EXPECT_TRUE(isDark(kDarkPage));
    EXPECT_TRUE(isDark({0x35, 0x35, 0x35}));
    EXPECT_FALSE(isDark(kWhite));
    // Light yellow has a blue of just 128 but is still a light page, because blue adds little to
    // luminance.
    EXPECT_FALSE(isDark({255, 255, 128}));
}

TEST(ReadableColours, eachColourReadsOnLightAndDarkPages) {
    // The editor's and the help text's colours, chosen for a white page.
    const Rgb colours[] = {
        {0x00, 0x00, 0xa0}, {0x80, 0x00, 0x80}, {0xa3, 0x15, 0x15}, {0xb0, 0x50, 0x00},
        {0x00, 0x80, 0x00}, {0x3f, 0x5f, 0xbf}, {0x09, 0x86, 0x58}, {0x80, 0x80, 0x00},
        {0x00, 0x00, 0x80}, {0xa0, 0x00, 0x00}, {0x00, 0x64, 0x00}, kBlack,
    };
    const Rgb pages[] = {kWhite, kDarkPage, kBlack, {0x1e, 0x1e, 0x2e}, {255, 255, 128}};
    // Twelve colours on five pages give 60 pairs, including black on black, where the colour has
    // no hue to keep and must still become readable.
    for (const Rgb page : pages) {
        for (const Rgb colour : colours) {
            const Rgb shown = readableOn(colour, page);
            EXPECT_GE(contrastRatio(shown, page), 4.5)
                << colour.red << "," << colour.green << "," << colour.blue << " on " << page.red;
            // A colour that already reads is left as it is.
            if (contrastRatio(colour, page) >= 4.5) {
                EXPECT_EQ(shown, colour);
            }
        }
    }
}

TEST(ReadableColours, aDarkColourOnADarkPageKeepsItsHue) {
    // Navy on this page has a contrast of about 1.1, so it has to be lightened a good deal, which
    // could wash it out to grey.
    const Rgb navy{0x00, 0x00, 0x80};
    const Rgb shown = readableOn(navy, kDarkPage);
    // Still more blue than anything else, now light enough.
    EXPECT_GT(shown.blue, shown.red);
    EXPECT_GT(shown.blue, shown.green);
    EXPECT_GT(luminance(shown), luminance(navy));
    // White text of a dark palette on a light-yellow page turns dark.
    const Rgb onYellow = readableOn(kWhite, {255, 255, 128});
    // The page has a luminance of about 0.94, so a contrast of 4.5 needs text at or below (0.94 +
    // 0.05) / 4.5 - 0.05, about 0.17. The limit of 0.2 leaves a little room above that.
    EXPECT_LT(luminance(onYellow), 0.2);
}

TEST(ReadableColours, mixGoesFromOneColourToTheOther) {
    EXPECT_EQ(mix(kBlack, kWhite, 0.0), kBlack);
    EXPECT_EQ(mix(kBlack, kWhite, 1.0), kWhite);
    // Halfway is 127.5, which must round up to 128 and not be cut to 127.
    EXPECT_EQ(mix(kBlack, kWhite, 0.5), (Rgb{128, 128, 128}));
    // Red rises by a quarter of 20 to 15 while blue falls by as much to 25, so the step must work
    // in both directions.
    EXPECT_EQ(mix({10, 20, 30}, {30, 20, 10}, 0.25), (Rgb{15, 20, 25}));
}

TEST(EditorColours, everythingTheEditorShowsReadsOnLightAndDarkPalettes) {
    struct Palette {
        Rgb page;
        Rgb text;
    } palettes[] = {{kWhite, kBlack}, {kDarkPage, {0xdc, 0xdc, 0xdc}}, {kBlack, kWhite}};
    for (const Palette& palette : palettes) {
        // Page and text are the whole input, so the gutter, tints and marks are derived from these
        // two.
        const EditorColours colours = editorColoursFor(palette.page, palette.text);
        for (const Rgb java : colours.java)
            EXPECT_GE(contrastRatio(java, palette.page), 4.5) << palette.page.red;
        // The text stays readable on every tinted line and bracket.
        for (const Rgb tint :
             {colours.errorTint, colours.warningTint, colours.bracketPair, colours.bracketAlone}) {
            EXPECT_GE(contrastRatio(palette.text, tint), 4.5) << palette.page.red;
            // A tint equal to the page would pass the contrast check above but mark nothing.
            EXPECT_NE(tint, palette.page);
        }
        // Ordinary line numbers may be fainter than the caret's, which has to reach the full text
        // contrast.
        EXPECT_GE(contrastRatio(colours.lineNumber, colours.gutterBackground), 3.0);
        EXPECT_GE(contrastRatio(colours.caretLineNumber, colours.gutterBackground), 4.5);
        EXPECT_GE(contrastRatio(colours.errorMark, colours.gutterBackground), 3.0);
        EXPECT_GE(contrastRatio(colours.warningMark, colours.gutterBackground), 3.0);
        // The gutter has to stay on the page's side of the dark limit, or a light strip could
        // stand beside a dark page.
        EXPECT_EQ(isDark(colours.gutterBackground), isDark(palette.page));
    }
}

}  // namespace
}  // namespace tovin

namespace tovin {
namespace {

// Stricter than the test before: the marks and plain line numbers must reach 4.5 here, not 3.0,
// and the debugger's breakpoint dot, stop arrow and stop line are measured too.
TEST(EditorColours, everyColourOfOursReadsAtTextContrastOnEachPalette) {
    for (const DesktopPalette& palette : {lightPalette(), darkPalette(), highContrastPalette(),
                                          DesktopPalette{"high contrast light", {255, 255, 255},
                                                         {0, 0, 0}, {0x00, 0x00, 0x80}}}) {
        // Names the palette in each failure below, since several of the checks carry no message of
        // their own.
        SCOPED_TRACE(palette.name);
        const EditorColours colours = editorColoursFor(palette.page, palette.text);
        for (const Rgb java : colours.java)
            EXPECT_GE(contrastRatio(java, palette.page), 4.5);
        const struct {
            const char* what;
            Rgb colour;
        } onGutter[] = {{"line number", colours.lineNumber},
                        {"caret's line number", colours.caretLineNumber},
                        {"error mark", colours.errorMark},
                        {"warning mark", colours.warningMark},
                        {"breakpoint", colours.breakpointDot},
                        {"stop arrow", colours.stopArrow}};
        for (const auto& [what, colour] : onGutter)
            EXPECT_GE(contrastRatio(colour, colours.gutterBackground), 4.5) << what;
        // The text on the stop line, a marked line and a bracket stays readable.
        for (const Rgb tint : {colours.stopLineTint, colours.errorTint, colours.warningTint,
                               colours.bracketPair, colours.bracketAlone})
            EXPECT_GE(contrastRatio(palette.text, tint), 4.5);
        // Changed values and hints: the link colour, readable on the page.
        EXPECT_GE(contrastRatio(emphasisColourFor(palette.link, palette.page), palette.page), 4.5);
    }
}

}  // namespace
}  // namespace tovin
