/*
 * Breaks text into measured lines for a box and remembers the results. Lay looks in the cache
 * first; on a miss it uses the fixed size or searches for the largest fitting one, and each try
 * opens the default font, wraps the text and judges the fit. Wrapping goes from paragraphs to
 * words, and to characters only for a word wider than the line. LineLeft and BlockTop then place a
 * finished layout in its box. The cache is shared by all callers without a lock, so calls must
 * stay on one thread.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

// Layouts are asked for every frame by the painter and again by fit checks; a popup shows the
// same few texts frame after frame.
constexpr std::size_t kCacheLimit = 512;

std::unordered_map<std::string, TextLines>& Cache() {
    // Never freed, so the cache stays usable while other statics are being destroyed at exit.
    static auto* cache = new std::unordered_map<std::string, TextLines>();
    return *cache;
}

int WidthOf(const Font& font, std::string_view text) {
    return text.empty() ? 0 : font.Measure(text).width;
}

// Length of the UTF-8 sequence that starts with `lead`.
std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    // A stray continuation or invalid byte counts as one, so the scan moves on.
    return 1;
}

// Cuts a word wider than the line into pieces that fit, at character boundaries (at least one
// character a piece); the last piece is returned to go on with.
std::string BreakWord(const Font& font, std::string_view word, int wrapWidth,
                      std::vector<TextLines::Line>& out) {
    std::string piece;
    std::size_t i = 0;
    while (i < word.size()) {
        // The limit keeps a sequence cut short at the end from reaching past the word.
        const std::size_t n =
            std::min(CodePointLength(static_cast<unsigned char>(word[i])), word.size() - i);
        std::string longer = piece + std::string(word.substr(i, n));
        // Without the empty check, a first character wider than the line would put out an empty
        // piece.
        if (!piece.empty() && WidthOf(font, longer) > wrapWidth) {
            out.push_back({piece, WidthOf(font, piece)});
            piece = std::string(word.substr(i, n));
        } else {
            piece = std::move(longer);
        }
        i += n;
    }
    return piece;
}

void WrapParagraph(const Font& font, std::string_view paragraph, int wrapWidth, TextLines& out) {
    if (wrapWidth <= 0) {
        out.lines.push_back({std::string(paragraph), WidthOf(font, paragraph)});
        return;
    }
    std::string line;
    std::size_t start = 0;
    // Records whether this paragraph has put out a line; `out.lines` cannot tell, as it also holds
    // earlier paragraphs.
    bool any = false;
    // The `<=` lets an empty paragraph through once.
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        const std::string_view word = paragraph.substr(start, end - start);
        start = end + 1;
        // "a  b" therefore wraps as "a b". The empty word after a trailing space is not skipped,
        // so one such space stays if it fits.
        if (word.empty() && end < paragraph.size()) continue;  // runs of spaces
        const std::string candidate =
            line.empty() ? std::string(word) : line + " " + std::string(word);
        if (WidthOf(font, candidate) <= wrapWidth) {
            line = candidate;
        } else {
            if (!line.empty()) {
                out.lines.push_back({line, WidthOf(font, line)});
                any = true;
            }
            if (WidthOf(font, word) <= wrapWidth) {
                line = std::string(word);
            } else {
                // A broken word makes the layout count as not fitting, which sends best fit to a
                // smaller size that keeps words whole.
                out.brokeWord = true;
                line = BreakWord(font, word, wrapWidth, out.lines);
            }
        }
        if (end >= paragraph.size()) break;
    }
    // An empty paragraph still gives one empty line, so blank lines keep their height; a line left
    // empty by a trailing space that did not fit is dropped.
    if (!line.empty() || !any) out.lines.push_back({line, WidthOf(font, line)});
}

// A box side of 0 or less is unlimited and not checked.
bool Fits(const TextLines& lines, float boxWidth, float boxHeight) {
    if (lines.brokeWord) return false;
    // Half a pixel of slack: boxes come from scaled canvas units.
    if (boxWidth > 0.0f && static_cast<float>(lines.width) > boxWidth + 0.5f) return false;
    if (boxHeight > 0.0f && static_cast<float>(lines.height) > boxHeight + 0.5f) return false;
    return true;
}

TextLines LayAt(std::string_view text, int pixelSize, float lineSpacing, float boxWidth,
                float boxHeight) {
    FontResult font = Font::OpenDefault(pixelSize);
    if (!font) {
        TextLines none;
        // With no font there are no lines, which suits only empty text.
        none.fits = text.empty();
        return none;
    }
    // Rounds to the nearest pixel, at most half a pixel up, which the slack in Fits allows: a box
    // of 99.5 wraps at 100, and a line of 100 passes.
    TextLines lines = TextLayout::Wrap(
        *font.font, text, boxWidth > 0.0f ? static_cast<int>(std::floor(boxWidth + 0.5f)) : 0,
        lineSpacing);
    lines.fits = Fits(lines, boxWidth, boxHeight);
    return lines;
}

}  // namespace

TextLines TextLayout::Wrap(const Font& font, std::string_view text, int wrapWidth,
                           float lineSpacing) {
    TextLines out;
    out.pixelSize = font.PixelSize();
    out.lineHeight = font.Height();
    // A line height of 20 at spacing 1.2 advances 24. Negative spacing counts as 0, and the
    // advance is at least 1.
    out.lineAdvance =
        std::max(1, static_cast<int>(std::lround(font.LineHeight() * std::max(0.0f, lineSpacing))));
    // The height below needs at least one line, since size() - 1 would wrap around on an empty
    // list.
    if (text.empty()) return out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // A CR LF break is one break; the CR has no glyph.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        WrapParagraph(font, paragraph, wrapWidth, out);
        if (end == std::string_view::npos) break;
        // After a final '\n' this equals the text's length, which substr accepts, so "a\n" gives
        // two lines, the second empty.
        start = end + 1;
    }
    for (const TextLines::Line& line : out.lines) out.width = std::max(out.width, line.width);
    // The last line adds its own height, not an advance: three lines of height 20 and advance 24
    // make 20 + 2 * 24 = 68.
    out.height = out.lineHeight + static_cast<int>(out.lines.size() - 1) * out.lineAdvance;
    return out;
}

TextLines TextLayout::Lay(std::string_view text, const TextFormat& format, float boxWidth,
                          float boxHeight) {
    // Everything that shapes the layout must be in the key. Numbers are rounded to steps, so close
    // requests share a result: box widths 100 and 100.1 both become 400.
    std::string key(text);
    key += '\x1f';
    key += std::to_string(std::lround(format.size * 16)) + '/' + (format.bestFit ? "b" : "s") +
           std::to_string(std::lround(format.minSize * 16)) + '/' +
           std::to_string(std::lround(format.maxSize * 16)) + '/' +
           std::to_string(std::lround(format.lineSpacing * 1000)) + '/' +
           std::to_string(std::lround(boxWidth * 4)) + '/' +
           std::to_string(std::lround(boxHeight * 4));
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    TextLines result;
    if (!format.bestFit) {
        result = LayAt(text, std::max(1, static_cast<int>(std::lround(format.size))),
                       format.lineSpacing, boxWidth, boxHeight);
    } else {
        // Swapped limits collapse to one size: a minimum of 40 and a maximum of 10 make both low
        // and high 10.
        int low =
            std::max(1, static_cast<int>(std::lround(std::min(format.minSize, format.maxSize))));
        int high = std::max(low, static_cast<int>(std::lround(format.maxSize)));
        // Fitting shrinks with the size, so the largest fitting size is found by halving.
        result = LayAt(text, low, format.lineSpacing, boxWidth, boxHeight);
        // If even the smallest size is too big, its layout is returned with `fits` false.
        if (result.fits) {
            TextLines top = LayAt(text, high, format.lineSpacing, boxWidth, boxHeight);
            if (top.fits) {
                result = std::move(top);
            } else {
                // Throughout the loop low fits, high does not, and `result` holds low's layout.
                // From 10 and 40 the first try is 25, and at most five tries are needed.
                while (high - low > 1) {
                    const int mid = low + (high - low) / 2;
                    TextLines at = LayAt(text, mid, format.lineSpacing, boxWidth, boxHeight);
                    if (at.fits) {
                        low = mid;
                        result = std::move(at);
                    } else {
                        high = mid;
                    }
                }
            }
        }
    }
    // The cache is emptied whole when full; layouts already handed out are copies and stay valid.
    if (cache.size() >= kCacheLimit) cache.clear();
    cache.emplace(std::move(key), result);
    return result;
}

float TextLayout::LineLeft(const TextLines& lines, std::size_t index, TextAlign align,
                           float boxWidth) {
    if (index >= lines.lines.size()) return 0.0f;
    const float w = static_cast<float>(lines.lines[index].width);
    // Rounded to a whole pixel; a line wider than the box gets a negative offset and sticks out on
    // both sides.
    if (align == TextAlign::Center) return std::round((boxWidth - w) * 0.5f);
    if (align == TextAlign::Right) return boxWidth - w;
    return 0.0f;
}

// The offset is measured down from the box's top: a block of 68 centred in 100 starts at 16, and a
// block taller than the box starts above it.
float TextLayout::BlockTop(const TextLines& lines, TextVAlign vAlign, float boxHeight) {
    const float h = static_cast<float>(lines.height);
    if (vAlign == TextVAlign::Middle) return std::round((boxHeight - h) * 0.5f);
    if (vAlign == TextVAlign::Bottom) return boxHeight - h;
    return 0.0f;
}

void TextLayout::ClearCache() {
    Cache().clear();
}

}  // namespace engine
