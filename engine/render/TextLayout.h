#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

/// Vertical placement of text against its anchor point (or inside its box).
enum class TextVAlign { Top, Middle, Bottom };

/// What a text block asks of its box: the face size (or a range for best fit) and line spacing.
struct TextFormat {
    float size = 24.0f;  // pixels; the size used without best fit
    bool bestFit = false;
    float minSize = 10.0f;     // best fit: the smallest size tried (pixels)
    float maxSize = 40.0f;     // best fit: the largest size tried (pixels)
    float lineSpacing = 1.0f;  // distance between baselines, in the face's line heights
};

/// A text broken into lines for one box: the pixel size chosen, each line's text and width, and
/// whether the block fits the box (every line within its width, the lines within its height).
struct TextLines {
    struct Line {
        std::string text;
        int width = 0;
    };
    std::vector<Line> lines;
    int pixelSize = 0;
    int lineHeight = 0;   // the face's height of one line
    int lineAdvance = 0;  // baseline to baseline, line spacing applied
    int width = 0;        // the widest line
    int height = 0;       // the whole block
    bool fits = true;
    /// A word wider than the box had to be cut (the only case wrapping breaks inside a word).
    bool brokeWord = false;
};

/// Breaks text into lines for a box in the default face: at '\n' and at spaces, never inside a
/// word unless the word alone is wider than the line; with best fit it picks the largest whole
/// pixel size in the range at which the block fits (the smallest when none does). Shared by the
/// painter (drawing) and by fit checks (tests, the content checker), so both see the same lines.
/// Layouts are cached by text and box; main thread only.
class TextLayout {
  public:
    /// Lays `text` out for a box of `boxWidth` x `boxHeight` pixels. A box width of 0 or less
    /// wraps only at '\n' (and a height of 0 or less never limits the fit).
    static TextLines Lay(std::string_view text, const TextFormat& format, float boxWidth,
                         float boxHeight);
    /// The lines of `text` in `font` within `wrapWidth` pixels (0: only at '\n').
    static TextLines Wrap(const Font& font, std::string_view text, int wrapWidth,
                          float lineSpacing = 1.0f);
    /// Where line `index` of `lines` starts, from the box's left edge and from the box's top.
    static float LineLeft(const TextLines& lines, std::size_t index, TextAlign align,
                          float boxWidth);
    static float BlockTop(const TextLines& lines, TextVAlign vAlign, float boxHeight);
    /// Drops every cached layout (tests that swap the face).
    static void ClearCache();
};

}  // namespace engine
