/*
 * Draws sprites, boxes, lines and text on an SDL renderer, either its own software one over a
 * memory surface or one lent by the caller. Callers give pixels counted from the bottom left, and
 * SdlY turns them into SDL's downward rows at the last step. Sprite and text draws look for a
 * texture in one cache and make it on a miss; upright pictures are then copied, turned or partly
 * filled ones go out as triangle fans. Between BeginFingerprint and EndFingerprint the same calls
 * are only hashed, so frames can be compared without drawing. BeginFrame refreshes the size, and
 * EndFrame presents and then tidies the cache.
 */
#include "engine/render/Painter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr int kMaxSurfaceSide = 16384;
// Pre-scaled copies kept per sprite at most (an animated size would otherwise make one a frame).
constexpr std::size_t kSizesPerSprite = 4;

using Texture = TextureCache::Texture;

SDL_Color ToSdl(Rgba c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}
// Impl has a ToSdl of its own for rectangles, which hides the colour ToSdl inside its methods;
// they use this name instead.
SDL_Color SdlColor(Rgba c) {
    return ToSdl(c);
}

// Multiplies channel by channel with 255 standing for one, and the added 127 rounds to nearest.
// For example 200 tinted by 128 gives (25600 + 127) / 255 = 100, while a tint of 255 leaves a
// channel as it was.
Rgba Tinted(Rgba c, Rgba tint) {
    auto mul = [](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((static_cast<int>(a) * b + 127) / 255);
    };
    return Rgba{mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b), mul(c.a, tint.a)};
}

struct UV {
    float u, v;
};

// Point where a ray from the centre of the unit square at `degrees` leaves the square.
UV SquareEdge(float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    // Scaling by the larger component puts that component exactly 0.5 from the centre, on the side
    // the ray crosses. At 0 degrees the point is (1, 0.5); at 45 degrees both components are about
    // 0.707, t is about 0.707 and the point is the corner (1, 1). The larger component is at least
    // about 0.707, so the division cannot hit zero.
    const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return UV{0.5f + c * t, 0.5f + s * t};
}

// The visible part of a sprite in its own 0..1 coordinates (v up), as a triangle fan.
std::vector<UV> FillFan(FillMethod method, float amount, FillOrigin origin, bool clockwise) {
    // The first point is the hub, and each later pair of neighbours makes a triangle with it.
    // Horizontal and vertical fills are a narrowed quad, and whatever method is left is swept
    // round the centre. Both callers pass an amount above 0 and at most 1.
    if (method == FillMethod::None || amount >= 1.0f) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (method == FillMethod::Horizontal) {
        if (origin == FillOrigin::Right) return {{1 - amount, 0}, {1, 0}, {1, 1}, {1 - amount, 1}};
        return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
    }
    if (method == FillMethod::Vertical) {
        if (origin == FillOrigin::Top) return {{0, 1 - amount}, {1, 1 - amount}, {1, 1}, {0, 1}};
        return {{0, 0}, {1, 0}, {1, amount}, {0, amount}};
    }
    // Angles grow counter-clockwise from 0 at the right, since v points up, so the default start
    // of -90 is the middle of the bottom side.
    float start = -90.0f;
    if (origin == FillOrigin::Right) start = 0.0f;
    if (origin == FillOrigin::Top) start = 90.0f;
    if (origin == FillOrigin::Left) start = 180.0f;
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    // Collects the sweep's start, the corners it passes and its end. Without the corners the
    // triangles would cut straight across them.
    std::vector<float> offsets{0.0f};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // The angle from the start to this corner along the sweep, brought into 0..360; 360 is
        // added before the second fmod because fmod keeps the sign of its input. For a quarter
        // fill counter-clockwise from the bottom, the corner at 315 gives 405, then 45, which lies
        // inside the sweep of 90, so the fan runs (0.5, 0), (1, 0), (1, 0.5) around the centre.
        const float off = std::fmod(std::fmod((corner - start) * dir, 360.0f) + 360.0f, 360.0f);
        // A corner exactly at the end of the sweep is left out, because the end point is added
        // below and would double it.
        if (off > 0.0f && off < sweep) offsets.push_back(off);
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.push_back(sweep);
    std::vector<UV> fan{{0.5f, 0.5f}};
    for (float off : offsets) fan.push_back(SquareEdge(start + dir * off));
    return fan;
}

// The part of a convex polygon inside the box [u0, u1] x [v0, v1] (Sutherland-Hodgman).
std::vector<UV> ClipToBox(std::vector<UV> poly, float u0, float v0, float u1, float v1) {
    // Cuts poly along one side of the box: inside points stay, and an edge that changes sides adds
    // its crossing point. The result replaces poly, so the next call cuts what this one left; an
    // empty polygon stays empty.
    auto clip = [&](auto inside, auto cross) {
        std::vector<UV> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const UV a = poly[i], b = poly[(i + 1) % poly.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
        poly = std::move(out);
    };
    auto atU = [](UV a, UV b, float u) {
        // The divisor is not zero, because a crossing is asked for only when one end is inside and
        // the other outside, so their u values differ. The same holds for v in atV.
        const float t = (u - a.u) / (b.u - a.u);
        return UV{u, a.v + (b.v - a.v) * t};
    };
    auto atV = [](UV a, UV b, float v) {
        const float t = (v - a.v) / (b.v - a.v);
        return UV{a.u + (b.u - a.u) * t, v};
    };
    clip([&](UV p) { return p.u >= u0; }, [&](UV a, UV b) { return atU(a, b, u0); });
    clip([&](UV p) { return p.u <= u1; }, [&](UV a, UV b) { return atU(a, b, u1); });
    clip([&](UV p) { return p.v >= v0; }, [&](UV a, UV b) { return atV(a, b, v0); });
    clip([&](UV p) { return p.v <= v1; }, [&](UV a, UV b) { return atV(a, b, v1); });
    return poly;
}

// A plain rectangle sprite's layers in its own 0..1 coordinates (v up): the whole of it in the
// outline colour, the inside in the fill colour (over the outline, as the drawn picture has it),
// and the label's picture where the drawn picture would put it.
struct RectangleLayers {
    struct Box {
        float u0, v0, u1, v1;
    };
    Box outer{0, 0, 1, 1};
    Box inner{0, 0, 1, 1};
    bool outlined = false;
    Rgba outline{};
    Rgba fill{};
    // Label: the box it covers (clipped to the sprite) and that box in the label's own 0..1
    // coordinates (v down, as textures are sampled).
    bool labelled = false;
    Box label{0, 0, 0, 0};
    Box labelUv{0, 0, 1, 1};
};

RectangleLayers LayersOf(const ShapeDescription& s, int labelWidth, int labelHeight) {
    // A label size of 0 stands for no label and leaves labelled false.
    RectangleLayers l;
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    l.fill = s.fill;
    // An outline with no width or no opacity does not count, and the fill then covers the whole
    // box instead of the inner one.
    l.outlined = s.outlineWidth > 0.0f && s.outline.a > 0;
    l.outline = s.outline;
    if (l.outlined) {
        // The outline is equally thick in pixels on all sides, so its share differs between the
        // axes. A 100 x 50 sprite with an outline of 5 gets bu = 0.05 and bv = 0.1, and the inner
        // box runs from (0.05, 0.1) to (0.95, 0.9).
        const float bu = s.outlineWidth / w, bv = s.outlineWidth / h;
        l.inner = {bu, bv, 1.0f - bu, 1.0f - bv};
    }
    if (labelWidth > 0 && labelHeight > 0) {
        // Placed as the drawn picture places it: whole pixels from the top-left corner.
        const int ox = (s.width - labelWidth) / 2, oy = (s.height - labelHeight) / 2;
        // A label larger than the sprite is cut to it, evenly on both sides. With a sprite 40 wide
        // and a label 60 wide, ox is -10, x0 is 0 and x1 is min(50, 40) = 40, so labelUv runs from
        // 10/60 to 50/60 across.
        const float x0 = static_cast<float>(std::max(ox, 0));
        const float x1 = static_cast<float>(std::min(ox + labelWidth, s.width));
        const float y0 = static_cast<float>(std::max(oy, 0));  // rows from the top
        const float y1 = static_cast<float>(std::min(oy + labelHeight, s.height));
        if (x1 > x0 && y1 > y0) {
            l.labelled = true;
            // Rows counted from the top become v counted from the bottom, so the lower row edge y1
            // gives the smaller v.
            l.label = {x0 / w, 1.0f - y1 / h, x1 / w, 1.0f - y0 / h};
            const float lw = static_cast<float>(labelWidth), lh = static_cast<float>(labelHeight);
            l.labelUv = {(x0 - ox) / lw, (y0 - oy) / lh, (x1 - ox) / lw, (y1 - oy) / lh};
        }
    }
    return l;
}

}  // namespace

// Sums up what a frame would draw, coarse enough that motion too slow to show on screen (a
// quarter pixel, a twentieth of a degree) does not count as a change.
class Print {
  public:
    // Keeps a reference, not a copy: the sum lives with the caller, so a short-lived Print made in
    // each draw call carries on the same hash.
    explicit Print(std::uint64_t& h) : hash(h) {}
    // Takes the value's eight bytes, lowest first. Mixing by xor and then multiplying makes the
    // result depend on order, so the same draws in another order give another print.
    Print& Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (v >> (8 * i)) & 0xFF;
            hash *= 0x100000001b3ull;
        }
        return *this;
    }
    Print& Add(float v, float steps) {
        // Rounds to whole steps, so at 4 steps a pixel 10.10 and 10.12 both count as 40 and 10.20
        // as 41. Infinite and NaN values count as 0, because llround has no defined result for
        // them.
        return Add(static_cast<std::uint64_t>(std::llround(std::isfinite(v) ? v * steps : 0.0f)));
    }
    Print& Add(Rgba c) {
        return Add((std::uint64_t{c.r} << 24) | (std::uint64_t{c.g} << 16) | (c.b << 8) | c.a);
    }
    Print& Add(std::string_view text) {
        // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
        // must differ from "a" then "bc".
        Add(text.size());
        for (char ch : text) {
            hash ^= static_cast<unsigned char>(ch);
            hash *= 0x100000001b3ull;
        }
        return *this;
    }
    Print& Add(const ScreenRect& r) {
        return Add(r.x, kPixelSteps)
            .Add(r.y, kPixelSteps)
            .Add(r.width, kPixelSteps)
            .Add(r.height, kPixelSteps);
    }
    // A field that changes the picture has to be added here, or a change to it alone goes
    // unnoticed. One scale step of 1/4096 moves the far edge of a 1000-pixel sprite by about a
    // quarter pixel, in line with the position steps.
    Print& Add(const SpriteDraw& d) {
        return Add(d.position.x, kPixelSteps)
            .Add(d.position.y, kPixelSteps)
            .Add(d.scaleX, 4096.0f)
            .Add(d.scaleY, 4096.0f)
            .Add(d.rotation, 20.0f)
            .Add(d.tint)
            .Add(static_cast<std::uint64_t>(d.fill))
            .Add(d.fillAmount, 1000.0f)
            .Add(static_cast<std::uint64_t>(d.fillOrigin))
            .Add(std::uint64_t{d.fillClockwise});
    }
    Print& Add(const TextStyle& t) {
        return Add(t.size, 4.0f)
            .Add(t.color)
            .Add(static_cast<std::uint64_t>(t.align))
            .Add(static_cast<std::uint64_t>(t.vAlign))
            .Add(t.wrapWidth, 1.0f)
            .Add(t.rotation, 20.0f);
    }
    static constexpr float kPixelSteps = 4.0f;

  private:
    std::uint64_t& hash;
};

// The software renderer steps a triangle's texture and colour in 32-bit sums that grow with its
// area times the texture's side; a big turned picture overflows them and draws in pieces. Such
// triangles are cut into four at their edges' middles, all to the same depth so that shared
// edges meet at the same points and no crack opens between them.
constexpr double kSoftwareStepLimit = 1 << 28;
// Each round makes four triangles of one, so six rounds make 4096; the cap bounds how far a single
// draw can grow.
constexpr int kMostSplits = 6;

// The result is the same with a and b swapped, so triangles on both sides of a shared edge get the
// same middle whichever way they walk it. Colours are averaged in int, with halves rounded up.
SDL_Vertex Middle(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    return SDL_Vertex{
        SDL_FPoint{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
        SDL_Color{mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
                  mid(a.color.a, b.color.a)},
        SDL_FPoint{(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

// How many times the largest of the triangles must be halved for the software renderer.
int SplitsNeeded(const std::vector<SDL_Vertex>& v, const std::vector<int>& indices, float scale,
                 int textureSide) {
    double largest = 0.0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const SDL_FPoint a = v[indices[i]].position, b = v[indices[i + 1]].position,
                         c = v[indices[i + 2]].position;
        // The cross product of two edges is twice the triangle's area. Its sign depends on the
        // winding, which a mirrored sprite reverses, hence fabs.
        const double cross = std::fabs(static_cast<double>(b.x - a.x) * (c.y - a.y) -
                                       static_cast<double>(b.y - a.y) * (c.x - a.x));
        largest = std::max(largest, cross);
    }
    // The renderer's sums: twice the area, in half pixels, times the texture's side.
    double steps = largest * 4.0 * scale * scale * std::max(textureSide, 256);
    int splits = 0;
    // Halving the edges quarters the area. A right triangle with sides of 1000 and a 1024-pixel
    // texture at scale 1 starts at 1,000,000 * 4 * 1024 = 4,096,000,000, falls to 1,024,000,000
    // and then to 256,000,000, which is below the limit of 268,435,456, so it needs 2 splits.
    while (steps >= kSoftwareStepLimit && splits < kMostSplits) {
        steps /= 4.0;
        ++splits;
    }
    return splits;
}

// Adds new vertices at the end of v, so existing indices stay valid, and replaces the index list.
// Neighbouring triangles do not share their middles but get equal copies of them.
void SplitTriangles(std::vector<SDL_Vertex>& v, std::vector<int>& indices, int splits) {
    for (int s = 0; s < splits; ++s) {
        std::vector<int> next;
        next.reserve(indices.size() * 4);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            const int ab = static_cast<int>(v.size());
            // The three middles must be added in this order, since bc and ca below are counted on
            // from ab.
            v.push_back(Middle(v[a], v[b]));
            v.push_back(Middle(v[b], v[c]));
            v.push_back(Middle(v[c], v[a]));
            const int bc = ab + 1, ca = ab + 2;
            // Three corner triangles and the one between the middles, all wound the same way as
            // the triangle they replace.
            next.insert(next.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        indices = std::move(next);
    }
}

struct Painter::Impl {
    SDL_Surface* surface = nullptr;  // owned when headless
    SDL_Renderer* renderer = nullptr;
    // False for a renderer handed to ForRenderer, which ~Impl then leaves alone.
    bool ownsRenderer = false;
    int width = 0;
    int height = 0;
    std::unique_ptr<TextureCache> cache;
    // The sizes of each sprite's pre-scaled copies, oldest first.
    std::unordered_map<std::uint64_t, std::vector<TextureKey>> sizedCopies;
    // Ids of sprites whose picture or label could not be made. Both lookups ask here after the
    // cache, so a failure is not tried again at the next draw.
    std::unordered_set<std::uint64_t> failedSprites;
    bool fontErrorLogged = false;
    // Fingerprinting: draws are only summed up (see BeginFingerprint).
    bool fingerprinting = false;
    // The running hash. It is kept here because each draw call wraps it in a new Print.
    std::uint64_t print = 0;
    bool software = false;  // pre-scaled copies pay off only on the software renderer
    // Counts pictures whose pixels had to be made in the middle of a draw because none had been
    // decoded ahead.
    std::size_t decodedAtDraw = 0;
    std::size_t uploadedAtDraw = 0;

    ~Impl() {
        cache.reset();  // before the renderer its textures belong to
        if (ownsRenderer && renderer) SDL_DestroyRenderer(renderer);
        // Goes last, because the software renderer draws into this surface.
        if (surface) SDL_FreeSurface(surface);
    }

    // SDL_RenderGeometry, with big triangles cut small enough for the software renderer.
    void Geometry(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices,
                  std::vector<int>& indices) {
        // Splitting changes both vectors in place, so callers pass lists built for this one draw.
        if (software && !indices.empty()) {
            int tw = 0, th = 0;
            if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            float sx = 1.0f, sy = 1.0f;
            // The renderer steps in output pixels, so a scale set on it makes triangles larger
            // than their coordinates say. Taking the larger axis errs towards more splits.
            SDL_RenderGetScale(renderer, &sx, &sy);
            const int splits = SplitsNeeded(vertices, indices, std::max(sx, sy), std::max(tw, th));
            if (splits > 0) SplitTriangles(vertices, indices, splits);
        }
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
    }

    // A logical size set on the renderer (a window drawing at the game's screen size) wins over
    // the output's pixels.
    void TakeOutputSize() {
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(renderer, &lw, &lh);
        // SDL reports 0 x 0 when no logical size is set.
        if (lw > 0 && lh > 0) {
            width = lw;
            height = lh;
        } else {
            SDL_GetRendererOutputSize(renderer, &width, &height);
        }
    }

    // Where a logical-size picture lands in the output, in output pixels; false without one.
    bool LetterBox(SDL_Rect& box) const {
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(renderer, &lw, &lh);
        // On false, callers read the output directly without rescaling.
        if (surface || lw <= 0 || lh <= 0) return false;
        SDL_Rect view;
        float sx = 1.0f, sy = 1.0f;
        // SDL gives the viewport in units already divided by the scale, so it is multiplied back.
        // A logical 320 x 180 in a 1280 x 800 window has scale 4 and a viewport starting at y =
        // 10, which gives a box at (0, 40) of 1280 x 720.
        SDL_RenderGetViewport(renderer, &view);
        SDL_RenderGetScale(renderer, &sx, &sy);
        box = SDL_Rect{static_cast<int>(view.x * sx), static_cast<int>(view.y * sy),
                       std::max(1, static_cast<int>(view.w * sx)),
                       std::max(1, static_cast<int>(view.h * sy))};
        return true;
    }

    // Flips an edge, not a pixel row: on a surface 100 high, y = 0 becomes 100 and y = 100 becomes
    // 0. ReadPixel, which addresses rows, subtracts one more.
    float SdlY(float y) const { return static_cast<float>(height) - y; }

    SDL_FRect ToSdl(const ScreenRect& r) const {
        // SDL places a rectangle by its top-left corner, so the upper edge is the one flipped. On
        // a surface 100 high, a rectangle at y = 10 with height 20 starts at row 70.
        return SDL_FRect{r.x, SdlY(r.y + r.height), r.width, r.height};
    }

    // The sprite's texture, uploaded on first use from the pixels decoded ahead or made now;
    // the pixels are let go once uploaded.
    const Texture* SpriteTextureFor(const Sprite& sprite) {
        // Tries the cache, then the failure list, then pixels decoded ahead, and makes the pixels
        // from the sprite last, as the costliest way.
        const TextureKey key = TextureKey::Of(TextureKind::Sprite, sprite.Id());
        if (const Texture* found = cache->Find(key)) return found;
        if (failedSprites.contains(sprite.Id())) return nullptr;
        std::string error;
        std::shared_ptr<const PixelBuffer> pixels = cache->TakePixels(sprite.Id());
        if (!pixels) {
            pixels = sprite.MakePixels(error);
            ++decodedAtDraw;
        }
        const Texture* texture =
            pixels ? cache->Upload(key, *pixels, sprite.Life(), error) : nullptr;
        ++uploadedAtDraw;
        if (!texture) {
            // Remembering the id also keeps the error below to one log line per sprite instead of
            // one per draw.
            failedSprites.insert(sprite.Id());
            Log::Error("sprite " + sprite.Name() + " cannot be drawn: " + error);
        }
        return texture;
    }

    // A plain rectangle's label as a texture of the label's size; null without one.
    const Texture* LabelTextureFor(const Sprite& sprite) {
        const ShapeDescription* shape = sprite.Shape();
        if (!shape || !shape->label || shape->label->text.empty()) return nullptr;
        // The label has its own texture kind, so it can sit in the cache beside the sprite's full
        // picture under the same id.
        const TextureKey key = TextureKey::Of(TextureKind::Label, sprite.Id());
        if (const Texture* found = cache->Find(key)) return found;
        if (failedSprites.contains(sprite.Id())) return nullptr;
        const PixelBuffer pixels = Sprite::RasteriseLabel(*shape->label, sprite.Name());
        std::string error;
        const Texture* texture =
            pixels.IsEmpty() ? nullptr : cache->Upload(key, pixels, sprite.Life(), error);
        // A label that cannot be drawn is left out, as the drawn picture leaves it out.
        if (!texture) failedSprites.insert(sprite.Id());
        return texture;
    }

    const Texture* TextTextureFor(std::string_view text, const TextStyle& style) {
        // Rounded and clamped to the range Font::Open accepts, so sizes that open the same face
        // share one texture: 15.6 and 16 both become 16.
        const int pixelSize = std::clamp(static_cast<int>(std::lround(style.size)), 1, 512);
        const int wrap = std::max(0, static_cast<int>(std::lround(style.wrapWidth)));
        TextureKey key = TextureKey::Of(TextureKind::Text, 0);
        // Everything that shapes the picture is in the key, with the text last so that slashes in
        // it cannot make two keys alike. "Hi" at size 15.6, unwrapped and left aligned, gives
        // 16/0/0/Hi.
        key.text = std::to_string(pixelSize) + '/' + std::to_string(wrap) + '/' +
                   std::to_string(static_cast<int>(style.align)) + '/';
        key.text += text;
        if (const Texture* found = cache->Find(key)) return found;
        FontResult font = Font::OpenDefault(pixelSize);
        if (!font) {
            // The default face is the same for all text, so its failure is logged once and not at
            // each draw.
            if (!fontErrorLogged) Log::Error("text cannot be drawn: " + font.error);
            fontErrorLogged = true;
            return nullptr;
        }
        // Drawn white once and coloured per draw, so a colour change costs no new texture.
        PixelBuffer pixels = font.font->Render(text, Rgba{255, 255, 255, 255}, style.align, wrap);
        // Not logged here, since Font::Render logs its own rendering errors.
        if (pixels.IsEmpty()) return nullptr;
        std::string error;
        // Text belongs to no sprite, so an empty life is passed where sprite textures pass
        // sprite.Life().
        const Texture* texture = cache->Upload(key, pixels, {}, error);
        if (!texture) Log::Error("text cannot be drawn: " + error);
        return texture;
    }

    // The sprite's texture pre-scaled to w x h pixels, drawn from its texture on the renderer on
    // first request (nearest sampling, as the renderer's own scaled copy draws); null on failure.
    const Texture* SizedTextureFor(const Sprite& sprite, const Texture& base, int w, int h) {
        const TextureKey key = TextureKey::Of(TextureKind::Sized, sprite.Id(), w, h);
        if (const Texture* found = cache->Find(key)) return found;
        SDL_Texture* copy =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!copy) return nullptr;
        // Remembered because the frame being drawn may itself go to a texture; later draws must
        // land where earlier ones did.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        bool ok = SDL_SetRenderTarget(renderer, copy) == 0;
        if (ok) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            // With blending on, the colours would be multiplied by their alpha here and once more
            // when the copy is drawn, which darkens soft edges. Without it, colour and alpha
            // arrive unchanged.
            SDL_SetTextureBlendMode(base.texture, SDL_BLENDMODE_NONE);
            // Removes the tint an earlier draw left on the texture, which would otherwise be baked
            // into the copy.
            SDL_SetTextureColorMod(base.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(base.texture, 255);
            ok = SDL_RenderCopy(renderer, base.texture, nullptr, nullptr) == 0;
            // Restored even when the copy failed, because other draws use this same texture and
            // need it blended.
            SDL_SetTextureBlendMode(base.texture, SDL_BLENDMODE_BLEND);
            SDL_SetRenderTarget(renderer, previous);
        }
        // The cache does not hold the copy yet, so it has to be destroyed here; after Adopt the
        // cache keeps it.
        if (!ok || SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND) != 0) {
            SDL_DestroyTexture(copy);
            return nullptr;
        }
        std::vector<TextureKey>& sizes = sizedCopies[sprite.Id()];
        // A fifth size pushes out the oldest of the four, from the cache and from this list
        // together, so the two stay in step.
        if (sizes.size() >= kSizesPerSprite) {
            cache->Drop(sizes.front());
            sizes.erase(sizes.begin());
        }
        sizes.push_back(key);
        return cache->Adopt(key, copy, w, h, sprite.Life());
    }

    void EndFrame() {
        cache->EndFrame();
        // Forget the sizes of copies the cache let go of.
        for (auto it = sizedCopies.begin(); it != sizedCopies.end();) {
            // Stale keys would count towards kSizesPerSprite and push out copies still in use.
            // Runs after the cache's own step, so that what it dropped this frame is seen. Sprites
            // left without copies lose their entry, and the loop goes on from the iterator erase
            // returns.
            std::erase_if(it->second, [&](const TextureKey& k) { return !cache->Has(k); });
            it = it->second.empty() ? sizedCopies.erase(it) : std::next(it);
        }
    }

    // Draws the UV polygon `poly` of a sprite drawn as `d`, in one colour or (with `texture`)
    // sampling the texture at the points `uv` gives for each.
    template <typename UvOf>
    void DrawPolygon(const std::vector<UV>& poly, const SpriteDraw& d, float w, float h, float px,
                     float py, SDL_Color color, SDL_Texture* texture, UvOf uvOf) {
        // Clipping can leave nothing of a piece.
        if (poly.size() < 3) return;
        // Whole turns are taken off first, since a large angle in radians loses precision in a
        // float.
        const float r = std::fmod(d.rotation, 360.0f) * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        std::vector<SDL_Vertex> vertices;
        vertices.reserve(poly.size());
        for (const UV& p : poly) {
            // Measured from the pivot, so the turn below goes round d.position. A negative w or h
            // puts the points on the other side and so mirrors the sprite.
            const float lx = (p.u - px) * w, ly = (p.v - py) * h;
            const float sx = d.position.x + lx * cs - ly * sn,
                        sy = d.position.y + lx * sn + ly * cs;
            const UV t = uvOf(p);
            vertices.push_back(SDL_Vertex{SDL_FPoint{sx, SdlY(sy)}, color, SDL_FPoint{t.u, t.v}});
        }
        std::vector<int> indices;
        // Triangles from the first corner, which cover the shape because it is convex: four points
        // give (0, 1, 2) and (0, 2, 3).
        for (std::size_t i = 1; i + 1 < poly.size(); ++i)
            indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
        Geometry(texture, vertices, indices);
    }

    // A plain rectangle drawn as filled boxes and its label's small texture, never a picture
    // of its size. False when it needs its picture after all (a label under a partial fill).
    bool DrawRectangle(const Sprite& sprite, const SpriteDraw& d) {
        // Must be called for plain rectangles, as Shape() is used without a null check.
        const ShapeDescription& shape = *sprite.Shape();
        const float w = static_cast<float>(sprite.Width()) * d.scaleX;
        const float h = static_cast<float>(sprite.Height()) * d.scaleY;
        // Nothing to show counts as drawn; returning false would send the caller on to make the
        // full picture.
        if (w == 0.0f || h == 0.0f || d.tint.a == 0 || !std::isfinite(w) || !std::isfinite(h))
            return true;
        const float amount = std::clamp(d.fillAmount, 0.0f, 1.0f);
        const bool partial = d.fill != FillMethod::None && amount < 1.0f;
        if (partial && amount <= 0.0f) return true;
        const Texture* label = LabelTextureFor(sprite);
        // The label's box below is drawn whole and is not cut to the fill's fan, so this case is
        // left to the picture.
        if (partial && label) return false;
        const RectangleLayers layers =
            LayersOf(shape, label ? label->width : 0, label ? label->height : 0);
        const float turn = std::fmod(d.rotation, 360.0f);
        const float px = sprite.PivotX(), py = sprite.PivotY();
        const Rgba outline = Tinted(layers.outline, d.tint), fill = Tinted(layers.fill, d.tint);

        if (!partial && turn == 0.0f) {
            // Upright: boxes and one copy, as the picture's plain copy would land.
            auto screenBox = [&](const RectangleLayers::Box& b) {
                // A mirrored sprite swaps the edges, hence min and fabs below. With the position
                // at 200, a pivot of 0 and w = -100, the whole box gives x0 = 200 and x1 = 100,
                // which becomes a rectangle at 100 that is 100 wide.
                const float x0 = d.position.x + (b.u0 - px) * w,
                            x1 = d.position.x + (b.u1 - px) * w;
                const float y0 = d.position.y + (b.v0 - py) * h,
                            y1 = d.position.y + (b.v1 - py) * h;
                return ScreenRect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0),
                                  std::fabs(y1 - y0)};
            };
            auto fillBox = [&](const ScreenRect& r, Rgba c) {
                if (c.a == 0 || r.width <= 0.0f || r.height <= 0.0f) return;
                // An opaque colour gives the same pixels written straight as blended, so the
                // costlier blending is kept for translucent ones.
                SDL_SetRenderDrawBlendMode(renderer,
                                           c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                const SDL_FRect f = ToSdl(r);
                SDL_RenderFillRectF(renderer, &f);
            };
            if (layers.outlined) fillBox(screenBox(layers.outer), outline);
            fillBox(screenBox(layers.outlined ? layers.inner : layers.outer), fill);
            if (label && layers.labelled) {
                const ScreenRect at = screenBox(layers.label);
                const RectangleLayers::Box& t = layers.labelUv;
                // Turns the fractions back into whole label pixels. The label 60 wide on a sprite
                // 40 wide has 10/60 to 50/60, which gives x = 10 and a width of 40.
                const SDL_Rect src{static_cast<int>(std::lround(t.u0 * label->width)),
                                   static_cast<int>(std::lround(t.v0 * label->height)),
                                   static_cast<int>(std::lround((t.u1 - t.u0) * label->width)),
                                   static_cast<int>(std::lround((t.v1 - t.v0) * label->height))};
                const SDL_FRect dst = ToSdl(at);
                const int flip =
                    (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);
                SDL_SetTextureColorMod(label->texture, d.tint.r, d.tint.g, d.tint.b);
                SDL_SetTextureAlphaMod(label->texture, d.tint.a);
                SDL_RenderCopyExF(renderer, label->texture, &src, &dst, 0.0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            }
            return true;
        }

        // Turned or partly filled: the visible fan's triangles, cut to each layer's box.
        const std::vector<UV> fan =
            FillFan(d.fill, partial ? amount : 1.0f, d.fillOrigin, d.fillClockwise);
        std::vector<std::vector<UV>> pieces;
        // The whole sprite is one convex quad and can be clipped as it is. A radial fill past half
        // a turn is not convex, which ClipToBox needs, so a partial fill is clipped triangle by
        // triangle.
        if (fan.size() == 4 && !partial) {
            pieces.push_back(fan);
        } else {
            for (std::size_t i = 1; i + 1 < fan.size(); ++i)
                pieces.push_back({fan[0], fan[i], fan[i + 1]});
        }
        auto noUv = [](UV) { return UV{0, 0}; };
        // Geometry without a texture uses the renderer's own blend mode, which an opaque box may
        // have left at none.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        auto drawLayer = [&](const RectangleLayers::Box& b, Rgba c) {
            if (c.a == 0) return;
            // Clipping is done in the sprite's own coordinates, where the layer's box is still
            // upright; DrawPolygon turns the result afterwards.
            for (const std::vector<UV>& piece : pieces)
                DrawPolygon(ClipToBox(piece, b.u0, b.v0, b.u1, b.v1), d, w, h, px, py, SdlColor(c),
                            nullptr, noUv);
        };
        if (layers.outlined) drawLayer(layers.outer, outline);
        drawLayer(layers.outlined ? layers.inner : layers.outer, fill);
        if (label && layers.labelled) {
            const RectangleLayers::Box& b = layers.label;
            const RectangleLayers::Box& t = layers.labelUv;
            const std::vector<UV> box{{b.u0, b.v0}, {b.u1, b.v0}, {b.u1, b.v1}, {b.u0, b.v1}};
            // The tint travels in the vertex colours here. A tint left on the texture by an
            // upright draw would be multiplied in as well.
            SDL_SetTextureColorMod(label->texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(label->texture, 255);
            DrawPolygon(box, d, w, h, px, py, SdlColor(d.tint), label->texture, [&](UV p) {
                // Maps a point's place in the label's box to the same place in labelUv. The v axis
                // is reversed, since the bottom of the box, b.v0, shows the label's lowest rows at
                // t.v1.
                return UV{t.u0 + (p.u - b.u0) / (b.u1 - b.u0) * (t.u1 - t.u0),
                          t.v1 - (p.v - b.v0) / (b.v1 - b.v0) * (t.v1 - t.v0)};
            });
        }
        return true;
    }
};

Painter::Painter(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Painter::~Painter() = default;

PainterResult Painter::CreateHeadless(int width, int height) {
    // Checked before SDL is asked, so the caller gets a message that names the limit and the size
    // wanted.
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        return PainterResult{nullptr, "headless surface size must be 1.." +
                                          std::to_string(kMaxSurfaceSide) + " pixels a side, not " +
                                          std::to_string(width) + "x" + std::to_string(height)};
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface)
        return PainterResult{nullptr, std::string("cannot make the surface: ") + SDL_GetError()};
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    // The message is built before impl is destroyed, and ~Impl then frees the surface made above.
    if (!impl->renderer)
        return PainterResult{nullptr,
                             std::string("cannot make the software renderer: ") + SDL_GetError()};
    // Set only after creation succeeded; from here on ~Impl destroys the renderer.
    impl->ownsRenderer = true;
    impl->software = true;
    impl->cache = std::make_unique<TextureCache>(impl->renderer);
    impl->width = width;
    impl->height = height;
    return PainterResult{std::unique_ptr<Painter>(new Painter(std::move(impl))), {}};
}

// The renderer is borrowed: it is not destroyed with the Painter and must outlive it, because the
// cache holds textures made on it.
std::unique_ptr<Painter> Painter::ForRenderer(SDL_Renderer* renderer) {
    auto impl = std::make_unique<Impl>();
    impl->renderer = renderer;
    impl->cache = std::make_unique<TextureCache>(renderer);
    impl->TakeOutputSize();
    SDL_RendererInfo info;
    // If SDL cannot describe the renderer it is treated as not software, so no pre-scaled copies
    // are made and no triangles are split.
    impl->software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return std::unique_ptr<Painter>(new Painter(std::move(impl)));
}

int Painter::Width() const {
    return impl->width;
}
int Painter::Height() const {
    return impl->height;
}
bool Painter::IsHeadless() const {
    return impl->surface != nullptr;
}

void Painter::BeginFrame() {
    // The output may have been resized since the last frame. A headless surface keeps the size
    // CreateHeadless gave it.
    if (!impl->surface) impl->TakeOutputSize();
}

// Until EndFingerprint, the draw calls return before they touch the renderer or the cache, and
// they report success even for a sprite that could not be drawn.
void Painter::BeginFingerprint() {
    if (!impl->surface) impl->TakeOutputSize();
    impl->fingerprinting = true;
    impl->print = 0xcbf29ce484222325ull;
    // The size goes in first, so the same draws at another output size count as a change.
    Print(impl->print)
        .Add(static_cast<std::uint64_t>(impl->width))
        .Add(static_cast<std::uint64_t>(impl->height));
}

std::uint64_t Painter::EndFingerprint() {
    impl->fingerprinting = false;
    return impl->print;
}

void Painter::EndFrame() {
    // Presenting comes first, so this frame's draws are done with their textures before the
    // cache's end-of-frame step.
    SDL_RenderPresent(impl->renderer);
    impl->EndFrame();
}

void Painter::Clear(Rgba c) {
    if (impl->fingerprinting) {
        // The first number names the kind of call, a different one for each, so calls of different
        // kinds with equal arguments do not hash alike.
        Print(impl->print).Add(1).Add(c);
        return;
    }
    SDL_SetRenderDrawColor(impl->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(impl->renderer);
}

void Painter::FillRect(const ScreenRect& rect, Rgba c) {
    if (impl->fingerprinting) {
        Print(impl->print).Add(2).Add(rect).Add(c);
        return;
    }
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    SDL_SetRenderDrawBlendMode(impl->renderer,
                               c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(impl->renderer, c.r, c.g, c.b, c.a);
    const SDL_FRect r = impl->ToSdl(rect);
    SDL_RenderFillRectF(impl->renderer, &r);
}

void Painter::OutlineRect(const ScreenRect& r, Rgba c, float width) {
    // Limited to half of each side so that opposite edges cannot overlap. A 10 x 4 rectangle with
    // width 3 gets min(3, 5, 2) = 2; the top and bottom strips then cover it, and FillRect skips
    // the side strips of height 0. Fingerprinting needs no code here, since FillRect does it.
    const float w = std::min({width, r.width * 0.5f, r.height * 0.5f});
    if (w <= 0.0f) return;
    FillRect({r.x, r.y, r.width, w}, c);
    FillRect({r.x, r.y + r.height - w, r.width, w}, c);
    // The sides stop short of the top and bottom strips, because a translucent colour drawn twice
    // would show darker corners.
    FillRect({r.x, r.y + w, w, r.height - 2 * w}, c);
    FillRect({r.x + r.width - w, r.y + w, w, r.height - 2 * w}, c);
}

void Painter::DrawLine(std::span<const ScreenPoint> points, float width, Rgba c, bool loop) {
    if (impl->fingerprinting) {
        Print print(impl->print);
        print.Add(3).Add(width, 4.0f).Add(c).Add(std::uint64_t{loop}).Add(points.size());
        for (const ScreenPoint& p : points)
            print.Add(p.x, Print::kPixelSteps).Add(p.y, Print::kPixelSteps);
        return;
    }
    if (points.size() < 2 || width <= 0.0f || c.a == 0) return;
    // Lines thinner than a pixel are drawn one pixel wide, so that they do not break up or vanish.
    const float half = std::max(width, 1.0f) * 0.5f;
    const SDL_Color color = ToSdl(c);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    auto vertex = [&](float x, float y) {
        vertices.push_back(SDL_Vertex{SDL_FPoint{x, impl->SdlY(y)}, color, SDL_FPoint{0, 0}});
        return static_cast<int>(vertices.size() - 1);
    };
    // A loop has one segment more, from the last point back to the first, which the modulo below
    // picks up.
    const std::size_t segments = loop ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const ScreenPoint a = points[i], b = points[(i + 1) % points.size()];
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        // Repeated points have no direction, and the division by len below would fail on them.
        if (len <= 0.0f) continue;
        // The segment's normal, half the width long. From (0, 0) to (10, 0) with width 4 it is (0,
        // 2), so the quad's corners are (0, 2), (10, 2), (10, -2) and (0, -2).
        const float nx = -dy / len * half, ny = dx / len * half;
        const int v0 = vertex(a.x + nx, a.y + ny), v1 = vertex(b.x + nx, b.y + ny);
        const int v2 = vertex(b.x - nx, b.y - ny), v3 = vertex(a.x - nx, a.y - ny);
        indices.insert(indices.end(), {v0, v1, v2, v0, v2, v3});
    }
    // Round joints fill the notches between wide segments.
    if (half > 1.0f) {
        // An open line has joints only at its inner points, so its two ends stay square; in a loop
        // each point is a joint.
        const std::size_t first = loop ? 0 : 1, last = loop ? points.size() : points.size() - 1;
        for (std::size_t i = first; i < last; ++i) {
            const int centre = vertex(points[i].x, points[i].y);
            constexpr int kSteps = 12;
            int previous = -1, firstRim = -1;
            for (int k = 0; k < kSteps; ++k) {
                const float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kSteps;
                const int rim =
                    vertex(points[i].x + half * std::cos(t), points[i].y + half * std::sin(t));
                if (previous >= 0) indices.insert(indices.end(), {centre, previous, rim});
                if (firstRim < 0) firstRim = rim;
                previous = rim;
            }
            // Closes the disc from the last rim point back to the first.
            indices.insert(indices.end(), {centre, previous, firstRim});
        }
    }
    // Reached with no triangles when all points coincide and the line is too thin for joints.
    if (indices.empty()) return;
    impl->Geometry(nullptr, vertices, indices);
}

bool Painter::DrawSprite(const Sprite& sprite, const SpriteDraw& d) {
    if (impl->fingerprinting) {
        Print(impl->print).Add(4).Add(sprite.Id()).Add(d);
        return true;
    }
    // DrawRectangle returns false when it needs the full picture, and the general path below then
    // draws it.
    if (sprite.IsPlainRectangle() && impl->DrawRectangle(sprite, d)) return true;
    const Texture* base = impl->SpriteTextureFor(sprite);
    if (!base) return false;
    const Texture* tex = base;
    const float w = static_cast<float>(tex->width) * d.scaleX;
    const float h = static_cast<float>(tex->height) * d.scaleY;
    if (w == 0.0f || h == 0.0f || d.tint.a == 0 || !std::isfinite(w) || !std::isfinite(h))
        return true;
    const float amount = std::clamp(d.fillAmount, 0.0f, 1.0f);
    const bool partial = d.fill != FillMethod::None && amount < 1.0f;
    if (partial && amount <= 0.0f) return true;
    const float turn = std::fmod(d.rotation, 360.0f);
    const float px = sprite.PivotX(), py = sprite.PivotY();

    if (!partial && turn == 0.0f) {
        // Axis-aligned: a plain (possibly mirrored) copy, the renderers' fastest path.
        const float aw = std::fabs(w), ah = std::fabs(h);
        // The position marks the pivot, and in a mirrored copy the pivot lies as far from the
        // other side. With a pivot of 0.25 and a width of 100, the left edge is 25 left of the
        // position, or 75 when mirrored.
        const float left = d.position.x - (w < 0 ? 1.0f - px : px) * aw;
        const float bottom = d.position.y - (h < 0 ? 1.0f - py : py) * ah;
        SDL_FRect dst{left, impl->SdlY(bottom + ah), aw, ah};
        const int iw = static_cast<int>(std::lround(aw)), ih = static_cast<int>(std::lround(ah));
        // The software renderer would rescale the picture at each draw, so a scaled size gets its
        // own copy and is then drawn one to one. Very large results are left to direct scaling,
        // and the product is taken in 64 bits because two int sides can overflow.
        if (impl->software && (iw != tex->width || ih != tex->height) && iw > 0 && ih > 0 &&
            static_cast<std::int64_t>(iw) * ih <= std::int64_t{4096} * 4096) {
            // Without a copy, tex stays the base texture and is stretched to the unrounded size.
            if (const Texture* sized = impl->SizedTextureFor(sprite, *base, iw, ih)) {
                tex = sized;
                dst.w = static_cast<float>(iw);
                dst.h = static_cast<float>(ih);
            }
        }
        const int flip = (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);
        // Must come after SizedTextureFor, which resets the tint on the base texture.
        SDL_SetTextureColorMod(tex->texture, d.tint.r, d.tint.g, d.tint.b);
        SDL_SetTextureAlphaMod(tex->texture, d.tint.a);
        SDL_RenderCopyExF(impl->renderer, tex->texture, nullptr, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        return true;
    }

    const std::vector<UV> fan =
        FillFan(d.fill, partial ? amount : 1.0f, d.fillOrigin, d.fillClockwise);
    const float r = turn * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    const SDL_Color color = ToSdl(d.tint);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(fan.size());
    for (const UV& p : fan) {
        const float lx = (p.u - px) * w, ly = (p.v - py) * h;
        const float sx = d.position.x + lx * cs - ly * sn, sy = d.position.y + lx * sn + ly * cs;
        // Textures count v from the top and the fan counts it from the bottom, hence 1 - p.v.
        vertices.push_back(
            SDL_Vertex{SDL_FPoint{sx, impl->SdlY(sy)}, color, SDL_FPoint{p.u, 1.0f - p.v}});
    }
    std::vector<int> indices;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i)
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex->texture, 255);
    impl->Geometry(tex->texture, vertices, indices);
    return true;
}

bool Painter::DrawSpriteInRect(const Sprite& sprite, const ScreenRect& rect, SpriteDraw d) {
    // Both sizes are divisors below.
    if (sprite.Width() <= 0 || sprite.Height() <= 0) return false;
    d.scaleX = rect.width / static_cast<float>(sprite.Width());
    d.scaleY = rect.height / static_cast<float>(sprite.Height());
    // DrawSprite places the pivot, so the pivot's point in the rectangle is passed. For a
    // rectangle at (10, 20) of 200 x 100 and a pivot of (0.5, 0.5) that is (110, 70), and a
    // rotation in d turns about it.
    d.position =
        ScreenPoint{rect.x + sprite.PivotX() * rect.width, rect.y + sprite.PivotY() * rect.height};
    return DrawSprite(sprite, d);
}

bool Painter::DrawText(std::string_view text, ScreenPoint anchor, const TextStyle& style) {
    if (impl->fingerprinting) {
        Print(impl->print)
            .Add(5)
            .Add(text)
            .Add(anchor.x, Print::kPixelSteps)
            .Add(anchor.y, Print::kPixelSteps)
            .Add(style);
        return true;
    }
    if (text.empty() || style.color.a == 0) return true;
    const Texture* tex = impl->TextTextureFor(text, style);
    if (!tex) return false;
    const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    float left = anchor.x;
    // Half of an odd width would put the copy between pixels and blur it, so it is rounded: 51
    // wide moves left by 26.
    if (style.align == TextAlign::Center) left -= std::round(w * 0.5f);
    if (style.align == TextAlign::Right) left -= w;
    float bottom = anchor.y;
    if (style.vAlign == TextVAlign::Top) bottom -= h;
    if (style.vAlign == TextVAlign::Middle) bottom -= std::round(h * 0.5f);
    const SDL_FRect dst{left, impl->SdlY(bottom + h), w, h};
    // SDL takes the centre of rotation relative to dst. Using the anchor keeps it fixed while the
    // text turns, whatever the alignment.
    const SDL_FPoint centre{anchor.x - left, impl->SdlY(anchor.y) - dst.y};
    SDL_SetTextureColorMod(tex->texture, style.color.r, style.color.g, style.color.b);
    SDL_SetTextureAlphaMod(tex->texture, style.color.a);
    // SDL turns clockwise for positive angles, whereas the rotation here is counter-clockwise,
    // hence the minus sign.
    SDL_RenderCopyExF(impl->renderer, tex->texture, nullptr, &dst,
                      -static_cast<double>(style.rotation), &centre, SDL_FLIP_NONE);
    return true;
}

bool Painter::DrawTextInRect(std::string_view text, const ScreenRect& rect,
                             const TextStyle& style) {
    // Moves the anchor to the side, corner or middle that the alignment names, and DrawText then
    // aligns to the same point. The rectangle neither wraps nor clips the text.
    ScreenPoint anchor{rect.x, rect.y};
    if (style.align == TextAlign::Center) anchor.x += rect.width * 0.5f;
    if (style.align == TextAlign::Right) anchor.x += rect.width;
    if (style.vAlign == TextVAlign::Top) anchor.y += rect.height;
    if (style.vAlign == TextVAlign::Middle) anchor.y += rect.height * 0.5f;
    return DrawText(text, anchor, style);
}

bool Painter::DrawTextLines(const TextLines& lines, const ScreenRect& rect, Rgba color,
                            TextAlign align, TextVAlign vAlign) {
    if (impl->fingerprinting) {
        Print print(impl->print);
        print.Add(6)
            .Add(rect)
            .Add(color)
            .Add(static_cast<std::uint64_t>(align))
            .Add(static_cast<std::uint64_t>(vAlign));
        print.Add(static_cast<std::uint64_t>(lines.pixelSize))
            .Add(static_cast<std::uint64_t>(lines.lineAdvance));
        for (const auto& line : lines.lines) print.Add(line.text);
        return true;
    }
    if (lines.lines.empty() || color.a == 0) return true;
    TextStyle style;
    style.size = static_cast<float>(lines.pixelSize);
    // Each line has its own texture, placed by LineLeft, so the alignment must stay out of the
    // cache key; the same line aligned another way reuses the texture.
    style.align = TextAlign::Left;
    // BlockTop is measured down from the rectangle's upper edge, while y grows upwards, so it is
    // subtracted.
    const float top = rect.y + rect.height - TextLayout::BlockTop(lines, vAlign, rect.height);
    bool ok = true;
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        const std::string& text = lines.lines[i].text;
        // An empty line needs no texture but still takes up its height, because the position below
        // comes from i.
        if (text.empty()) continue;
        const Texture* tex = impl->TextTextureFor(text, style);
        if (!tex) {
            // One line that fails does not stop the others, but the caller learns that the block
            // is incomplete.
            ok = false;
            continue;
        }
        const float left = rect.x + TextLayout::LineLeft(lines, i, align, rect.width);
        const float lineTop = top - static_cast<float>(i) * static_cast<float>(lines.lineAdvance);
        // Whole pixels keep the one-to-one copy of the glyphs sharp.
        const SDL_FRect dst{std::round(left), std::round(impl->SdlY(lineTop)),
                            static_cast<float>(tex->width), static_cast<float>(tex->height)};
        SDL_SetTextureColorMod(tex->texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(tex->texture, color.a);
        SDL_RenderCopyF(impl->renderer, tex->texture, nullptr, &dst);
    }
    return ok;
}

bool Painter::DrawSpriteSliced(const Sprite& sprite, const ScreenRect& rect, float border,
                               float borderScale, Rgba tint) {
    if (impl->fingerprinting) {
        Print(impl->print)
            .Add(7)
            .Add(sprite.Id())
            .Add(rect)
            .Add(border, 4.0f)
            .Add(borderScale, 1024.0f)
            .Add(tint);
        return true;
    }
    if (rect.width <= 0.0f || rect.height <= 0.0f || tint.a == 0) return true;
    const ShapeDescription* shape = sprite.Shape();
    // A rectangle without a label is drawn as at most two boxes, with no texture. The test relies
    // on Shape() not being null for a plain rectangle.
    const bool boxes = sprite.IsPlainRectangle() && (!shape->label || shape->label->text.empty());
    const Texture* texture = boxes ? nullptr : impl->SpriteTextureFor(sprite);
    if (!boxes && !texture) return false;
    const int texWidth = sprite.Width(), texHeight = sprite.Height();
    // Source border in sprite pixels, kept below half the picture so a middle remains.
    const int b = std::clamp(static_cast<int>(std::lround(border)), 0,
                             std::max(0, std::min(texWidth, texHeight) / 2 - 1));
    // Screen border, shrunk evenly when the rectangle is smaller than two corners.
    float d = static_cast<float>(b) * std::max(0.0f, borderScale);
    d = std::min({d, rect.width * 0.5f, rect.height * 0.5f});
    d = std::round(d);
    const int sx[4] = {0, b, texWidth - b, texWidth};
    const int sy[4] = {0, b, texHeight - b, texHeight};  // image order, row 0 on top
    // The outer edges are rounded before the inner ones are derived from them, and neighbouring
    // slices share an edge value, so no gap can open between them.
    const float left = std::round(rect.x), right = std::round(rect.x + rect.width);
    const float topY = std::round(impl->SdlY(rect.y + rect.height)),
                bottomY = std::round(impl->SdlY(rect.y));
    const float dx[4] = {left, left + d, right - d, right};
    const float dy[4] = {topY, topY + d, bottomY - d, bottomY};
    if (boxes) {
        // Where a sprite pixel edge lands: each slice maps its span of the sprite linearly.
        auto place = [](float at, const int* from, const float* to) {
            for (int i = 0; i < 3; ++i) {
                // Finds the slice that holds the edge; the last one takes whatever is left. With b
                // = 8 and d = 16, an outline of 2 lies a quarter into the first slice and lands at
                // left + 4, so the outline is scaled as the picture's border would be.
                if (at <= static_cast<float>(from[i + 1]) || i == 2) {
                    const float span = static_cast<float>(from[i + 1] - from[i]);
                    const float t = span > 0.0f ? (at - static_cast<float>(from[i])) / span : 0.0f;
                    return to[i] + t * (to[i + 1] - to[i]);
                }
            }
            return to[3];
        };
        auto box = [&](float inset, Rgba c) {
            const Rgba color = Tinted(c, tint);
            if (color.a == 0) return;
            const float x0 = place(inset, sx, dx), x1 = place(texWidth - inset, sx, dx);
            const float y0 = place(inset, sy, dy), y1 = place(texHeight - inset, sy, dy);
            // Nothing is drawn when the insets from both sides meet.
            if (x1 <= x0 || y1 <= y0) return;
            SDL_SetRenderDrawBlendMode(impl->renderer,
                                       color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(impl->renderer, color.r, color.g, color.b, color.a);
            const SDL_FRect f{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderFillRectF(impl->renderer, &f);
        };
        const bool outlined = shape->outlineWidth > 0.0f && shape->outline.a > 0;
        if (outlined) box(0.0f, shape->outline);
        // The fill goes over the outline box, inset by the outline's width or covering everything
        // without one.
        box(outlined ? shape->outlineWidth : 0.0f, shape->fill);
        return true;
    }
    const Texture& tex = *texture;
    SDL_SetTextureColorMod(tex.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex.texture, tint.a);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const SDL_FRect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // With a border of 0 only the middle slice has a size. The middle can also vanish: a
            // side of 5 with d rounded from 2.5 to 3 leaves it -1 wide.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0.0f || dst.h <= 0.0f) continue;
            SDL_RenderCopyF(impl->renderer, tex.texture, &src, &dst);
        }
    }
    return true;
}

TextExtent Painter::MeasureText(std::string_view text, const TextStyle& style) const {
    // Size and wrap width are rounded as in TextTextureFor, so the measure matches what DrawText
    // draws. Without a font the extent is 0 x 0.
    FontResult font = Font::OpenDefault(static_cast<int>(std::lround(style.size)));
    if (!font) return {};
    return font.font->Measure(text, std::max(0, static_cast<int>(std::lround(style.wrapWidth))));
}

PixelBuffer Painter::Capture() const {
    // The result has the size callers draw at, with its top row first, and is empty on failure. On
    // a window, call it before EndFrame, because SDL leaves the drawn contents undefined after
    // presenting.
    PixelBuffer out(impl->width, impl->height);
    if (out.IsEmpty()) return out;
    if (SDL_Rect box; impl->LetterBox(box)) {
        // The picture is drawn scaled into the letterbox: read it at the output's pixels, then
        // bring it to the logical size the caller sees.
        PixelBuffer shown(box.w, box.h);
        if (shown.IsEmpty() || SDL_RenderReadPixels(impl->renderer, &box, SDL_PIXELFORMAT_RGBA32,
                                                    shown.Bytes().data(), box.w * 4) != 0) {
            Log::Error(std::string("cannot read the drawn pixels: ") + SDL_GetError());
            return PixelBuffer();
        }
        // These surfaces only wrap the two buffers' memory, so the stretch writes straight into
        // out, and freeing them leaves the pixels in place.
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
            shown.Bytes().data(), box.w, box.h, 32, box.w * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* to =
            SDL_CreateRGBSurfaceWithFormatFrom(out.Bytes().data(), impl->width, impl->height, 32,
                                               impl->width * 4, SDL_PIXELFORMAT_RGBA32);
        // SDL_SoftStretch needs both surfaces in the same format, which is why both are RGBA32.
        const bool ok = from && to && SDL_SoftStretch(from, nullptr, to, nullptr) == 0;
        if (!ok) Log::Error(std::string("cannot read the drawn pixels: ") + SDL_GetError());
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
        return ok ? out : PixelBuffer();
    }
    if (SDL_RenderReadPixels(impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.Bytes().data(),
                             impl->width * 4) != 0) {
        Log::Error(std::string("cannot read the drawn pixels: ") + SDL_GetError());
        return PixelBuffer();
    }
    return out;
}

Rgba Painter::ReadPixel(int x, int y) const {
    // Outside the picture, and when reading fails, the answer is transparent black, which a drawn
    // pixel could also be.
    if (x < 0 || y < 0 || x >= impl->width || y >= impl->height) return Rgba{0, 0, 0, 0};
    std::uint8_t px[4] = {0, 0, 0, 0};
    // y counts from the bottom and SDL's rows from the top: on a surface 100 high, y = 0 is row
    // 99.
    SDL_Rect r{x, impl->height - 1 - y, 1, 1};
    if (SDL_Rect box; impl->LetterBox(box)) {
        // Moves the logical pixel into the letterbox. With a width of 320 and a box 640 wide
        // starting at 80, x = 10 reads output column 80 + 10 * 640 / 320 = 100.
        r.x = box.x + r.x * box.w / impl->width;
        r.y = box.y + r.y * box.h / impl->height;
    }
    if (SDL_RenderReadPixels(impl->renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0)
        return Rgba{0, 0, 0, 0};
    return Rgba{px[0], px[1], px[2], px[3]};
}

std::size_t Painter::CachedSpriteTextures() const {
    return impl->cache->Count(TextureKind::Sprite);
}
std::size_t Painter::CachedTextTextures() const {
    return impl->cache->Count(TextureKind::Text);
}

bool Painter::CanDrawAtOnce(const Sprite& sprite) const {
    // A rectangle's label is a small texture, made at its first draw.
    if (sprite.IsPlainRectangle()) return true;
    // True when a draw would not have to decode the picture; pixels that are waiting still need
    // their upload.
    return impl->cache->Has(TextureKey::Of(TextureKind::Sprite, sprite.Id())) ||
           impl->cache->HasPixels(sprite.Id());
}

void Painter::KeepPixels(const Sprite& sprite, std::shared_ptr<const PixelBuffer> pixels) {
    // A picture of another size is refused, because DrawSprite takes the drawn size from the
    // texture while DrawSpriteInRect scales by the sprite's own size.
    if (!pixels || pixels->Width() != sprite.Width() || pixels->Height() != sprite.Height()) return;
    // With the texture already there, the pixels would be held for nothing.
    if (impl->cache->Has(TextureKey::Of(TextureKind::Sprite, sprite.Id()))) return;
    impl->cache->KeepPixels(sprite.Id(), std::move(pixels), sprite.Life());
}

bool Painter::UploadAhead(double seconds) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds));
    // The first upload ignores the time limit, so even 0 seconds makes progress, and false means
    // that it had nothing to do. The clock is read between uploads, so the last one may run past
    // the limit.
    if (!impl->cache->UploadKeptPixels()) return false;
    while (std::chrono::steady_clock::now() < until && impl->cache->UploadKeptPixels()) {
    }
    return true;
}

std::size_t Painter::PixelsWaiting() const {
    return impl->cache->KeptPixels();
}

void Painter::SetTextureBudget(std::size_t bytes) {
    impl->cache->SetBudget(bytes);
}
std::size_t Painter::TextureBudget() const {
    return impl->cache->Budget();
}
std::size_t Painter::CachedBytes() const {
    return impl->cache->Bytes();
}
std::size_t Painter::PicturesDecodedAtDraw() const {
    return impl->decodedAtDraw;
}
std::size_t Painter::PicturesUploadedAtDraw() const {
    return impl->uploadedAtDraw;
}

}  // namespace engine
