#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/media/PixelBuffer.h"
#include "engine/media/Rgba.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/services/ScreenRect.h"

struct SDL_Renderer;

namespace engine {

class Sprite;
struct PainterResult;

/// Screen coordinates in pixels, origin at the bottom-left corner, y up (as pointer positions).
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// ScreenRect (an axis-aligned rectangle, (x, y) its bottom-left corner) is shared with the
// app services' screen and safe area.
/// How a UI image shows only part of itself.
enum class FillMethod { None, Horizontal, Vertical, Radial };
/// Where the filled part starts: Left/Right for horizontal, Bottom/Top for vertical, any side
/// (the sweep starts at that side's middle) for radial.
enum class FillOrigin { Bottom, Right, Top, Left };

/// How one sprite is drawn.
struct SpriteDraw {
    ScreenPoint position;  // where the sprite's pivot lands
    float scaleX = 1.0f;   // screen pixels per sprite pixel; negative mirrors
    float scaleY = 1.0f;
    float rotation = 0.0f;                 // degrees, counter-clockwise, about the pivot
    Rgba tint = Rgba{255, 255, 255, 255};  // multiplies the pixels; alpha fades
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;                     // 0..1
    FillOrigin fillOrigin = FillOrigin::Bottom;  // horizontal: Right, else from the left
    bool fillClockwise = true;                   // radial only
};

/// How one text is drawn.
struct TextStyle {
    float size = 24.0f;  // font size in pixels
    Rgba color = Rgba{0, 0, 0, 255};
    TextAlign align = TextAlign::Center;  // the anchor is the left edge, centre or right edge
    TextVAlign vAlign = TextVAlign::Middle;
    float wrapWidth = 0.0f;  // wrap lines longer than this many pixels; 0 = only at '\n'
    float rotation = 0.0f;   // degrees, counter-clockwise, about the anchor
};

/// Draws into an SDL renderer: a software one on an off-screen surface (headless, no display
/// needed) or a window's. Coordinates are screen pixels with the origin at the bottom-left.
/// Textures of sprites and texts live in one cache under a byte budget (TextureCache): a
/// sprite's texture is made on first draw, its pixels let go once uploaded, and it goes when the
/// sprite is gone or the budget needs the room. Plain rectangles are drawn as boxes, without a
/// texture of their size. Main thread only.
class Painter {
  public:
    /// A painter on a new off-screen surface of width x height pixels.
    static PainterResult CreateHeadless(int width, int height);
    /// A painter on an existing renderer (the window's); it does not own the renderer.
    static std::unique_ptr<Painter> ForRenderer(SDL_Renderer* renderer);

    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int Width() const;
    int Height() const;
    bool IsHeadless() const;

    /// Starts a frame: takes up the current output size.
    void BeginFrame();
    /// Ends a frame: shows it (window) and lets go of unused cached textures.
    void EndFrame();
    /// Until EndFingerprint, draws draw nothing and are only summed up: a frame whose sum is the
    /// last drawn frame's shows the same picture and need not be drawn or shown. Motion under a
    /// quarter pixel (or a twentieth of a degree) does not change the sum.
    void BeginFingerprint();
    std::uint64_t EndFingerprint();

    /// Fills the whole target.
    void Clear(Rgba color);
    /// Fills a rectangle, blending by the colour's alpha.
    void FillRect(const ScreenRect& rect, Rgba color);
    /// Draws the edge of a rectangle, `width` pixels thick, inside the rectangle.
    void OutlineRect(const ScreenRect& rect, Rgba color, float width = 1.0f);
    /// Draws a polyline `width` pixels wide (closed when `loop`).
    void DrawLine(std::span<const ScreenPoint> points, float width, Rgba color, bool loop = false);
    /// Draws a sprite; false (and one logged error per sprite) when it cannot be uploaded.
    bool DrawSprite(const Sprite& sprite, const SpriteDraw& draw);
    /// Draws a sprite stretched over `rect` (UI images); `draw.position` and scale are ignored.
    bool DrawSpriteInRect(const Sprite& sprite, const ScreenRect& rect, SpriteDraw draw);
    /// Draws text at an anchor point; false when the font cannot be opened (logged once).
    bool DrawText(std::string_view text, ScreenPoint anchor, const TextStyle& style);
    /// Draws text aligned inside a rectangle by the style's alignments.
    bool DrawTextInRect(std::string_view text, const ScreenRect& rect, const TextStyle& style);
    /// Draws laid-out lines inside `rect` (see TextLayout), each line aligned on its own.
    bool DrawTextLines(const TextLines& lines, const ScreenRect& rect, Rgba color, TextAlign align,
                       TextVAlign vAlign);
    /// Draws `sprite` as nine slices over `rect`: the corners keep their size (`border` sprite
    /// pixels each side, drawn `borderScale` screen pixels per sprite pixel), the edges stretch
    /// along one axis and the middle both. Tint as for DrawSprite.
    bool DrawSpriteSliced(const Sprite& sprite, const ScreenRect& rect, float border,
                          float borderScale, Rgba tint);
    /// Size of `text` in the default face at the style's size and wrap width.
    TextExtent MeasureText(std::string_view text, const TextStyle& style) const;

    /// Copies what has been drawn so far (rows from the top, image order).
    PixelBuffer Capture() const;
    /// One drawn pixel at screen position (x, y), origin bottom-left.
    Rgba ReadPixel(int x, int y) const;

    /// Numbers of cached textures (for tests of the caches).
    std::size_t CachedSpriteTextures() const;
    std::size_t CachedTextTextures() const;
    /// Whether `sprite` draws without decoding or drawing its picture first: its texture or its
    /// decoded pixels are at hand, or it is drawn as boxes.
    bool CanDrawAtOnce(const Sprite& sprite) const;
    /// Keeps pixels decoded ahead for `sprite`'s first draw (the cache's budget applies).
    void KeepPixels(const Sprite& sprite, std::shared_ptr<const PixelBuffer> pixels);
    /// Uploads pixels decoded ahead, so a sprite's first frame need not: the window calls it once
    /// a frame. Small pictures go whole, big ones a band of rows at a time, as many steps as fit
    /// in `seconds` of this frame (at least one). False when there were none.
    static constexpr double kUploadSeconds = 0.004;
    bool UploadAhead(double seconds = kUploadSeconds);
    /// Sprites decoded ahead and not uploaded yet.
    std::size_t PixelsWaiting() const;
    /// Bytes the texture cache may keep beyond what one frame draws (TextureCache).
    void SetTextureBudget(std::size_t bytes);
    std::size_t TextureBudget() const;
    /// Bytes of textures and pixels the cache holds now.
    std::size_t CachedBytes() const;
    /// Sprite pictures so far whose first draw had to decode them (not decoded ahead), and sprite
    /// textures uploaded by draws: what makes a frame stall (bench_window reports them).
    std::size_t PicturesDecodedAtDraw() const;
    std::size_t PicturesUploadedAtDraw() const;

    struct Impl;

  private:
    explicit Painter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

/// A painter, or the reason there is none.
struct PainterResult {
    std::unique_ptr<Painter> painter;
    std::string error;
    bool Ok() const { return painter != nullptr; }
    explicit operator bool() const { return Ok(); }
};

}  // namespace engine
