#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/PixelBuffer.h"
#include "engine/media/Rgba.h"

namespace engine {

struct FontResult;

/// Horizontal alignment of the lines of a text block.
enum class TextAlign { Left, Center, Right };

/// Size of a laid-out text block in pixels.
struct TextExtent {
    int width = 0;
    int height = 0;
};

/// A TrueType face at one pixel size (SDL2_ttf). Faces are opened once per (file, size) and shared
/// process-wide; every use is serialised, so sprites may rasterise labels off the main thread.
class Font {
  public:
    /// The face used when none is named: DejaVu Sans from the system fonts.
    static std::filesystem::path DefaultPath();
    /// Replaces the default face (tests point it at a missing file to check the error path).
    static void SetDefaultPath(std::filesystem::path path);

    /// Opens (or reuses) `path` at `pixelSize` (clamped to 1..512); an error names the file.
    static FontResult Open(const std::filesystem::path& path, int pixelSize);
    /// Opens the default face at `pixelSize`.
    static FontResult OpenDefault(int pixelSize);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return pixelSize; }
    /// Distance from one baseline to the next.
    int LineHeight() const;
    /// Height of one line of glyphs (ascent plus descent).
    int Height() const;
    /// Size of `text` (UTF-8; '\n' breaks lines; wrapped at `wrapWidth` pixels when above 0).
    TextExtent Measure(std::string_view text, int wrapWidth = 0) const;
    /// Draws `text` in `colour` into a new image just large enough for it; empty for empty text
    /// or on a rendering error (which is logged).
    PixelBuffer Render(std::string_view text, Rgba color, TextAlign align = TextAlign::Left,
                       int wrapWidth = 0) const;

    struct Face;
    explicit Font(std::shared_ptr<Face> face, int pixelSize);

  private:
    std::shared_ptr<Face> face;
    int pixelSize = 0;
};

/// An opened face, or the reason there is none.
struct FontResult {
    std::shared_ptr<Font> font;
    std::string error;
    bool Ok() const { return font != nullptr; }
    explicit operator bool() const { return Ok(); }
};

}  // namespace engine
