/*
 * Checks how text is broken into lines, fitted to a box and aligned when drawn. Expected widths
 * are measured with the same default font that does the layout, so the tests hold whatever the
 * glyph sizes are. Wrap is tested with a given font, Lay with a format that also carries size,
 * spacing and best fit, and the last test draws laid out lines and measures the ink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

// Shared by Face() and the formats below, so that sizes measured with Wrap can be used as boxes
// for Lay.
constexpr int kSize = 24;

// The font is opened on the first call and kept for the whole run, so the returned reference stays
// valid across tests.
const Font& Face() {
    static FontResult font = Font::OpenDefault(kSize);
    EXPECT_TRUE(font.Ok()) << font.error;
    return *font.font;
}

int Width(const std::string& text) {
    return Face().Measure(text).width;
}

std::vector<std::string> Texts(const TextLines& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines.lines) out.push_back(line.text);
    return out;
}

// A width of 0 means no limit: then only line breaks in the text start a new line.
TEST(TextLayoutTest, WrapsAtWordsAndCutsOnlyAWordWiderThanTheLine) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
        bool brokeWord;
    };
    // The widths sit right at the edge: the exact width of "Version 1" must still hold it, while
    // one pixel less than "one two" must break it.
    const std::vector<Case> cases = {
        // Exactly as wide as "Version 1" keeps it on one line; "RESET" never splits.
        {"Version 1 RESET", Width("Version 1"), {"Version 1", "RESET"}, false},
        {"No REALLY this game", Width("No REALLY"), {"No REALLY", "this game"}, false},
        {"one two", Width("one two") - 1, {"one", "two"}, false},
        // Paragraphs and blank lines stand; runs of spaces do not make empty words.
        {"a\n\nb", 0, {"a", "", "b"}, false},
        {"a    b", Width("a b"), {"a b"}, false},
        {"", 100, {}, false},
    };
    for (const Case& c : cases) {
        const TextLines lines = TextLayout::Wrap(Face(), c.text, c.width);
        EXPECT_EQ(Texts(lines), c.lines) << c.text;
        EXPECT_EQ(lines.brokeWord, c.brokeWord) << c.text;
        if (c.width > 0)
            for (const auto& line : lines.lines) EXPECT_LE(line.width, c.width) << c.text;
    }
    // A word alone wider than the line is cut into pieces that each fit, in order.
    const std::string word = "Unbreakableword";
    // "an" fits and takes the first line; the long word starts on the next and is cut there.
    const TextLines cut = TextLayout::Wrap(Face(), "an " + word, Width("Unbrea"));
    EXPECT_TRUE(cut.brokeWord);
    std::string joined;
    // Starts at 1 to skip "an". Joining the rest must give back the word, which shows that no
    // letter is lost and no hyphen added.
    for (std::size_t i = 1; i < cut.lines.size(); ++i) {
        EXPECT_LE(cut.lines[i].width, Width("Unbrea"));
        joined += cut.lines[i].text;
    }
    EXPECT_EQ(cut.lines.front().text, "an");
    EXPECT_EQ(joined, word);
}

TEST(TextLayoutTest, FitsOnlyWhenEveryLineAndTheBlockAreInsideTheBox) {
    TextFormat format;
    format.size = kSize;
    // Laid out without a limit to learn the exact size of the text; that size must fit, and a box
    // two pixels lower must not.
    const TextLines one = TextLayout::Wrap(Face(), "Music on", 0);
    EXPECT_TRUE(TextLayout::Lay("Music on", format, one.width, one.height).fits);
    EXPECT_FALSE(TextLayout::Lay("Music on", format, one.width, one.height - 2).fits);
    // Narrower: two lines, which a box one line high cannot hold.
    const TextLines two = TextLayout::Lay("Music on", format, Width("Music"), one.height);
    EXPECT_EQ(Texts(two), (std::vector<std::string>{"Music", "on"}));
    EXPECT_FALSE(two.fits);
    EXPECT_TRUE(TextLayout::Lay("Music on", format, Width("Music"), two.height).fits);
    // Height is ample here, so it is the word, too wide for its line, that makes the text not fit.
    EXPECT_FALSE(TextLayout::Lay("Unbreakable", format, Width("Unbr"), 1000).fits);
    // Line spacing moves the baselines apart.
    format.lineSpacing = 1.5f;
    const TextLines spaced = TextLayout::Lay("a\nb", format, 0, 0);
    // Spacing stretches the distance between lines, not the lines themselves. With a line height
    // of 28, say, the advance is 42 and two lines are 28 + 42 = 70 high.
    EXPECT_EQ(spaced.lineAdvance, static_cast<int>(std::lround(Face().LineHeight() * 1.5)));
    EXPECT_EQ(spaced.height, spaced.lineHeight + spaced.lineAdvance);
}

TEST(TextLayoutTest, BestFitTakesTheLargestSizeThatFitsAndTheSmallestWhenNoneDoes) {
    TextFormat format;
    format.bestFit = true;
    format.minSize = 10;
    format.maxSize = 60;
    const std::string text = "Not enough gold! Do you want to receive for free?";
    const float w = 300, h = 80;
    const TextLines best = TextLayout::Lay(text, format, w, h);
    ASSERT_TRUE(best.fits);
    // Strictly between the limits, so the search really stopped on its own and one size larger is
    // still in range for the next check.
    EXPECT_GT(best.pixelSize, 10);
    EXPECT_LT(best.pixelSize, 60);
    TextFormat larger = format;
    larger.bestFit = false;
    // One pixel more without best fit must overflow the same box, which proves that the size found
    // is the largest.
    larger.size = static_cast<float>(best.pixelSize + 1);
    EXPECT_FALSE(TextLayout::Lay(text, larger, w, h).fits);
    // Room for the largest: it is taken.
    EXPECT_EQ(TextLayout::Lay("OK", format, 1000, 1000).pixelSize, 60);
    // No room even at the smallest: the smallest, reported as not fitting.
    const TextLines none = TextLayout::Lay(text, format, 40, 12);
    EXPECT_EQ(none.pixelSize, 10);
    EXPECT_FALSE(none.fits);
}

// The ink of a text drawn in a box with each of the nine alignments lands in that corner, edge
// or middle of the box, each line aligned on its own.
TEST(TextLayoutTest, NineAlignmentsPlaceTheBlockAndEachLine) {
    PainterResult made = Painter::CreateHeadless(300, 200);
    ASSERT_TRUE(made.Ok()) << made.error;
    Painter& painter = *made.painter;
    const ScreenRect box{0, 0, 300, 200};
    TextFormat format;
    format.size = kSize;
    const TextLines lines = TextLayout::Lay("Wide line here\nab", format, box.width, box.height);
    ASSERT_EQ(lines.lines.size(), 2u);
    // The order of both arrays matters: the switches below pick their expectations by index.
    const TextAlign hs[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    const TextVAlign vs[] = {TextVAlign::Top, TextVAlign::Middle, TextVAlign::Bottom};
    for (int v = 0; v < 3; ++v) {
        for (int h = 0; h < 3; ++h) {
            // Each of the nine rounds starts from a black picture, so ink of the previous
            // alignment cannot be measured again.
            painter.BeginFrame();
            painter.Clear(Rgba{0, 0, 0, 255});
            ASSERT_TRUE(painter.DrawTextLines(lines, box, Rgba{255, 255, 255, 255}, hs[h], vs[v]));
            // Minimums start past the far edge and maximums at -1, so any ink replaces them; if
            // none is found, maxX stays -1 and the assertion below stops the test.
            int minX = 300, maxX = -1, minY = 200, maxY = -1;  // bottom-left origin
            int shortMinX = 300, shortMaxX = -1;               // ink of the short last line
            // BlockTop counts down from the top of the box while ReadPixel counts up from the
            // bottom, hence the subtraction. With a block top of 0 and an advance of 28, the
            // second line begins at y = 172.
            const float lastTop = 200 - TextLayout::BlockTop(lines, vs[v], 200) - lines.lineAdvance;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 300; ++x)
                    if (painter.ReadPixel(x, y).r > 128) {
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                        // Two pixels of margin keep the first line's lowest ink out of the short
                        // line's measure.
                        if (y < lastTop - 2)
                            shortMinX = std::min(shortMinX, x), shortMaxX = std::max(shortMaxX, x);
                    }
            ASSERT_GE(maxX, 0) << v << h;
            const float midX = (minX + maxX) / 2.0f, midY = (minY + maxY) / 2.0f;
            const float shortMid = (shortMinX + shortMaxX) / 2.0f;
            const float blockH = static_cast<float>(lines.height);
            switch (h) {
                case 0:
                    // A few pixels are allowed because glyphs do not start exactly at the edge of
                    // their cell. On the right, 296 is the same distance of 3 from the last
                    // column, 299.
                    EXPECT_LE(minX, 3) << v << h;
                    EXPECT_LE(shortMinX, 3);
                    break;
                case 1:
                    EXPECT_NEAR(midX, 150, 4) << v << h;
                    // The short line is centred by itself; had only the block been centred, "ab"
                    // would sit at the left end of the wide line.
                    EXPECT_NEAR(shortMid, 150, 4);
                    break;
                case 2:
                    EXPECT_GE(maxX, 296) << v << h;
                    EXPECT_GE(shortMaxX, 296);
                    break;
            }
            switch (v) {
                case 0:
                    // More slack than sideways, since a line leaves empty space above and below
                    // its ink.
                    EXPECT_GE(maxY, 200 - 12) << v << h;
                    break;
                case 1:
                    EXPECT_NEAR(midY, 100, blockH * 0.2f) << v << h;
                    break;
                case 2:
                    EXPECT_LE(minY, 12) << v << h;
                    break;
            }
        }
    }
}

}  // namespace
}  // namespace engine
