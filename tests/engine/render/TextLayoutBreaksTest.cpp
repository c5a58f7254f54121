#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

namespace engine {
namespace {

// Texts written with CR LF breaks lay out as with LF: the CR is no glyph of its own.
TEST(TextLayoutBreaksTest, CarriageReturnLineFeedIsOneBreak) {
    TextFormat format;
    const TextLines crlf = TextLayout::Lay("Unlock \r\nwith a smoother, \r\nad-free", format, 0, 0);
    const TextLines lf = TextLayout::Lay("Unlock \nwith a smoother, \nad-free", format, 0, 0);
    ASSERT_EQ(crlf.lines.size(), 3u);
    for (std::size_t i = 0; i < lf.lines.size(); ++i) {
        EXPECT_EQ(crlf.lines[i].text, lf.lines[i].text);
        EXPECT_EQ(crlf.lines[i].width, lf.lines[i].width);
    }
}

}  // namespace
}  // namespace engine
