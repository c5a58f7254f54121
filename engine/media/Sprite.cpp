/*
 * Builds sprites from drawn shapes, ready pixels, encoded bytes, picture files or JSON
 * descriptions, and produces their pixels on request. The factories check their input and return
 * either a sprite with a fresh id or error lines. ReadDescription sorts a JSON object into baked
 * art, a picture file or a shape, then ends in FromSource or FromShape, whose result Make turns
 * back into a sprite and problems. A sprite keeps one source of its picture, which MakePixels
 * hands out, draws or decodes. Shapes are drawn by signed distance, negative inside, turned into
 * coverage and blended pixel by pixel. The label painter and the id counter are shared by the
 * whole process, and the painter must be installed before a label can be drawn.
 */
#include "engine/media/Sprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/media/SpriteDescription.h"
#include "engine/reflect/FieldReader.h"

namespace engine {

namespace {

using nlohmann::json;

// Limits the memory one drawn shape can ask for: 4096 x 4096 pixels at 4 bytes each is 64 MiB. The
// size stated for baked art is held to the same limit.
constexpr int kMaxShapeSide = 4096;

// Starts at 1 and is atomic, so sprites made on different threads still get different ids. The
// factories take an id only after their checks pass, so refused input uses none up.
std::atomic<std::uint64_t> nextSpriteId{1};

// Collects field-level problems of one description, each naming the sprite.
class Problems {
  public:
    explicit Problems(std::string_view spriteName) : name(spriteName) {}
    void Add(std::string_view field, std::string_view problem) {
        // The name goes into each entry, so problems of several sprites can share one list and
        // still be told apart.
        list.push_back({name, 0, "", std::string(field), std::string(problem)});
    }
    bool Empty() const { return list.empty(); }
    std::vector<std::string> Take() { return ProblemLines(list); }

    std::string name;
    // ReadDescription works on this list directly: it hands it to the field reader and copies it
    // into the caller's list on failure.
    std::vector<ContentProblem> list;
};

// Channels outside 0..1 are clamped by FromFloats; 0.5 becomes 128, as 127.5 is rounded up.
Rgba ToRgba(const Color& c) {
    return Rgba::FromFloats(c.r, c.g, c.b, c.a);
}

// Adds every problem it finds instead of stopping at the first. The float tests are written as
// "not within range" because each comparison with NaN is false, so NaN is reported as well.
void CheckShape(const ShapeDescription& s, Problems& problems) {
    if (s.width < 1 || s.height < 1 || s.width > kMaxShapeSide || s.height > kMaxShapeSide)
        problems.Add("size", "each side must be 1.." + std::to_string(kMaxShapeSide) + " pixels");
    // The distance from the centre to the nearest side, which bounds how far an outline or ring
    // can reach inwards. A 64 x 32 shape allows at most 16.
    const float half = 0.5f * static_cast<float>(std::min(s.width, s.height));
    // The max keeps the upper bound at 0 when a side is negative; the size itself has been
    // reported above.
    if (!(s.outlineWidth >= 0.0f && s.outlineWidth <= std::max(half, 0.0f)))
        problems.Add("outlineWidth", "must be 0 .. half the smaller side");
    // There is no upper limit here, since Rasterise cuts the radius down to half the smaller side.
    if (!(s.cornerRadius >= 0.0f)) problems.Add("cornerRadius", "must not be negative");
    if (s.shape == SpriteShape::Ring && !(s.ringThickness > 0.0f && s.ringThickness <= half))
        problems.Add("ringThickness",
                     "a ring needs a thickness above 0, at most half the smaller side");
    if (s.shape == SpriteShape::Polygon && s.points.size() < 3)
        problems.Add("points", "a polygon needs at least three points");
    if (s.label && !(s.label->size >= 1.0f && s.label->size <= 512.0f))
        problems.Add("label.size", "must be 1..512 pixels");
}

// ---- drawing -------------------------------------------------------------------------------

struct P {
    // In pixels from the picture's centre, with y pointing up, unlike the rows of a PixelBuffer.
    float x, y;
};

float Length(P p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// Signed distance to a box with half sides hx and hy whose corners are rounded by r. The box is
// first shrunk by r, and subtracting r at the end grows it back with round corners. With hx 10, hy
// 5 and r 0, the point (12, 0) gives 2 and the centre gives -5.
float BoxDistance(P p, float hx, float hy, float r) {
    // The absolute values fold all four quadrants into one, so a single corner has to be handled.
    const float qx = std::fabs(p.x) - (hx - r), qy = std::fabs(p.y) - (hy - r);
    const P outside{std::max(qx, 0.0f), std::max(qy, 0.0f)};
    // Outside, the length counts and the min term is 0; inside, the length is 0 and the min term
    // gives the negative distance to the nearer side.
    return Length(outside) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Gradient-scaled implicit distance: close to exact near the edge, which is all coverage needs.
float EllipseDistance(P p, float a, float b) {
    // An ellipse without extent has no inside; the huge distance gives zero coverage and avoids
    // dividing by zero.
    if (a <= 0.0f || b <= 0.0f) return 1e9f;
    // k0 is 1 on the edge, below 1 inside and above 1 outside. For a circle with a = b = 10 and
    // the point (12, 0), k0 is 1.2 and k1 is 0.12, so the result is 1.2 * 0.2 / 0.12 = 2.
    const float k0 = Length(P{p.x / a, p.y / b});
    const float k1 = Length(P{p.x / (a * a), p.y / (b * b)});
    // At the centre k1 is 0 and the division below would fail, so the depth to the nearest edge is
    // returned directly.
    if (k1 <= 1e-12f) return -std::min(a, b);
    return k0 * (k0 - 1.0f) / k1;
}

// Signed distance to a closed polygon, found in one pass over its edges: the smallest squared
// distance to an edge gives the size, and the number of edges crossed gives the sign. Points may
// run in either direction. The list must not be empty, because v[0] is read and size() - 1 would
// wrap around; Rasterise calls this only with three points or more.
float PolygonDistance(P p, const std::vector<P>& v) {
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float sign = 1.0f;
    // j trails i by one and starts at the last point, so the first step handles the edge that
    // closes the outline.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const P e{v[j].x - v[i].x, v[j].y - v[i].y};
        const P w{p.x - v[i].x, p.y - v[i].y};
        const float ee = e.x * e.x + e.y * e.y;
        // t is the position of the nearest point along the edge, clamped so it stays between the
        // end points. Two equal neighbouring points make an edge of length zero, where t is 0 to
        // avoid dividing by zero.
        const float t = ee > 0.0f ? std::clamp((w.x * e.x + w.y * e.y) / ee, 0.0f, 1.0f) : 0.0f;
        const P b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, b.x * b.x + b.y * b.y);
        // An edge counts when it spans the point's height and lies on one particular side of it.
        // The >= at one end and < at the other make a corner shared by two edges count
        // consistently. An odd number of flips leaves the sign negative, which means inside.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// Spreads the edge over one pixel: a pixel centre half a pixel inside is fully covered, one on the
// edge is half covered, and one half a pixel outside is not covered.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Straight-alpha "over" of `src` with extra coverage onto the pixel at `dst`.
void BlendOver(std::uint8_t* dst, Rgba src, float coverage) {
    const float sa = coverage * static_cast<float>(src.a) / 255.0f;
    // Besides saving work, this keeps oa above 0 for the division below, even when the pixel
    // underneath is fully transparent.
    if (sa <= 0.0f) return;
    const float da = static_cast<float>(dst[3]) / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    const std::uint8_t s[3] = {src.r, src.g, src.b};
    for (int k = 0; k < 3; ++k) {
        // Each colour is weighted by its alpha and divided by the resulting alpha, so the hidden
        // colour of a transparent pixel does not darken edges. White at coverage 0.5 over
        // transparent black stays 255 in colour and gets alpha 128.
        const float c =
            (static_cast<float>(s[k]) * sa + static_cast<float>(dst[k]) * da * (1.0f - sa)) / oa;
        dst[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 255.0f)));
    }
    dst[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
}

// Returns a reference so that SetLabelPainter can assign through it. The painter is null until one
// is installed.
Sprite::LabelPainter& InstalledLabelPainter() {
    static Sprite::LabelPainter painter = nullptr;
    return painter;
}

void DrawLabel(PixelBuffer& out, const SpriteLabel& label, std::string_view spriteName) {
    const PixelBuffer text = Sprite::RasteriseLabel(label, spriteName);
    // Either there was no text or RasteriseLabel has logged the failure; the shape is kept without
    // its label.
    if (text.IsEmpty()) return;
    // Centres the text. The offsets are negative when the text is larger than the shape: text 80
    // wide on a shape 64 wide starts at -8, so 8 columns are cut off on each side by the test
    // below.
    const int ox = (out.Width() - text.Width()) / 2, oy = (out.Height() - text.Height()) / 2;
    for (int y = 0; y < text.Height(); ++y) {
        for (int x = 0; x < text.Width(); ++x) {
            const int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= out.Width() || ty >= out.Height()) continue;
            const Rgba c = text.At(x, y);
            // Coverage is 1 because the alpha of the text's own pixels already says how strongly
            // each one covers.
            BlendOver(out.Bytes().data() + (static_cast<std::size_t>(ty) * out.Width() + tx) * 4, c,
                      1.0f);
        }
    }
}

}  // namespace

PixelBuffer Sprite::RasteriseLabel(const SpriteLabel& label, std::string_view spriteName) {
    // An empty text is not a failure, so nothing is logged for it.
    if (label.text.empty()) return {};
    // Stands as the reason when no painter is installed.
    std::string error = "no text renderer is installed";
    PixelBuffer text;
    if (Sprite::LabelPainter paint = InstalledLabelPainter())
        text = paint(label.text, label.color, static_cast<int>(std::lround(label.size)), error);
    if (text.IsEmpty()) Log::Error(std::string(spriteName) + ": label not drawn: " + error);
    return text;
}

void Sprite::SetLabelPainter(LabelPainter painter) {
    InstalledLabelPainter() = painter;
}

std::string SpriteResult::Error() const {
    std::string joined;
    for (const std::string& e : errors) {
        if (!joined.empty()) joined += '\n';
        joined += e;
    }
    return joined;
}

// Draws the shape into a transparent picture by measuring the distance from each pixel centre to
// its edge, then puts the label on top. It makes no range checks of its own; FromShape makes them
// before a sprite can hold the shape.
PixelBuffer Sprite::Rasterise(const ShapeDescription& s, std::string_view spriteName) {
    PixelBuffer out(s.width, s.height);
    const float hx = 0.5f * static_cast<float>(s.width), hy = 0.5f * static_cast<float>(s.height);
    // A larger radius would turn the shrunken box in BoxDistance inside out. At the limit the
    // short sides become half circles.
    const float radius = std::min(s.cornerRadius, std::min(hx, hy));
    std::vector<P> poly;
    // Points are given from the lower left corner with y up; this moves them to the centre origin
    // used for pixels. In a 64 x 64 shape, (0, 0) becomes (-32, -32).
    for (const auto& [x, y] : s.points) poly.push_back(P{x - hx, y - hy});

    auto distance = [&](P p) -> float {
        switch (s.shape) {
            case SpriteShape::Rectangle:
                return BoxDistance(p, hx, hy, 0.0f);
            case SpriteShape::RoundedRectangle:
                return BoxDistance(p, hx, hy, radius);
            case SpriteShape::Ellipse:
                return EllipseDistance(p, hx, hy);
            case SpriteShape::Ring: {
                const float outer = EllipseDistance(p, hx, hy);
                const float ia = hx - s.ringThickness, ib = hy - s.ringThickness;
                // A ring as thick as half a side has no hole left, so the full ellipse is drawn.
                if (ia <= 0.0f || ib <= 0.0f) return outer;
                // Cuts the inner ellipse out of the outer one: its negated distance is positive in
                // the hole, and the larger value wins. In a 64 x 64 ring of thickness 8, the
                // centre gives max(-32, 24) = 24, which is outside.
                return std::max(outer, -EllipseDistance(p, ia, ib));
            }
            case SpriteShape::Polygon:
                return poly.size() >= 3 ? PolygonDistance(p, poly) : 1e9f;
        }
        return 1e9f;
    };

    // A fully transparent outline counts as none; otherwise the fill would still be drawn smaller
    // and leave a clear rim.
    const bool outlined = s.outlineWidth > 0.0f && s.outline.a > 0;
    for (int row = 0; row < s.height; ++row) {
        for (int col = 0; col < s.width; ++col) {
            // Pixel centre, origin at the picture's centre, y up.
            const P p{static_cast<float>(col) + 0.5f - hx,
                      static_cast<float>(s.height - row) - 0.5f - hy};
            const float d = distance(p);
            std::uint8_t* px =
                out.Bytes().data() + (static_cast<std::size_t>(row) * s.width + col) * 4;
            if (outlined) {
                // The outline colour is laid over the whole shape and the fill goes on top, moved
                // inwards by the outline's width, so the outline never enlarges the shape. With
                // width 2, a pixel at distance -1 shows only outline and one at -3 gets full fill.
                // A translucent fill lets the outline colour show through.
                BlendOver(px, s.outline, Coverage(d));
                BlendOver(px, s.fill, Coverage(d + s.outlineWidth));
            } else {
                BlendOver(px, s.fill, Coverage(d));
            }
        }
    }
    if (s.label) DrawLabel(out, *s.label, spriteName);
    return out;
}

// Returns the stored pixels if the sprite has them, otherwise draws the shape or decodes the
// picture. The sprite does not keep what is made here, so each call for such a sprite repeats the
// work. On failure the result is null and `error` holds the reason.
std::shared_ptr<const PixelBuffer> Sprite::MakePixels(std::string& error) const {
    if (pixels) return pixels;
    if (shape) return std::make_shared<const PixelBuffer>(Rasterise(*shape, name));
    PixelBufferResult decoded =
        encoded ? PixelBuffer::Decode(*encoded) : PixelBuffer::LoadFile(file);
    if (!decoded) {
        error = encoded ? name + ": " + decoded.error : decoded.error;
        return nullptr;
    }
    // Width and height were fixed when the sprite was made, but a file can be replaced on disk
    // afterwards. Pixels of another size would contradict them, so they are refused.
    if (decoded.pixels.Width() != width || decoded.pixels.Height() != height) {
        error = name + ": the picture changed size since it was loaded (" + std::to_string(width) +
                "x" + std::to_string(height) + ", now " + std::to_string(decoded.pixels.Width()) +
                "x" + std::to_string(decoded.pixels.Height()) + ")";
        return nullptr;
    }
    return std::make_shared<const PixelBuffer>(std::move(decoded.pixels));
}

// Returns a copy of the pixels, or an empty buffer after logging when they cannot be made.
PixelBuffer Sprite::Pixels() const {
    std::string error;
    std::shared_ptr<const PixelBuffer> made = MakePixels(error);
    if (!made) {
        Log::Error("sprite " + name + ": " + error);
        return {};
    }
    return *made;
}

// A sprite of a picture whose pixels are made when needed.
SpriteResult Sprite::FromSource(std::filesystem::path file,
                                std::shared_ptr<const std::vector<std::uint8_t>> encoded, int width,
                                int height, std::string_view name, float pixelsPerUnit,
                                float pivotX, float pivotY) {
    Problems problems(name);
    // The negated comparison catches NaN as well as zero and negative values; infinity passes it
    // and needs the second test.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit))
        problems.Add("pixelsPerUnit", "must be above 0");
    if (!std::isfinite(pivotX) || !std::isfinite(pivotY)) problems.Add("pivot", "must be finite");
    if (!problems.Empty()) return SpriteResult{nullptr, problems.Take()};
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->name = std::string(name);
    sprite->width = width;
    sprite->height = height;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->pivotX = pivotX;
    sprite->pivotY = pivotY;
    sprite->file = std::move(file);
    sprite->encoded = std::move(encoded);
    sprite->id = nextSpriteId++;
    return SpriteResult{std::move(sprite), {}};
}

SpriteResult Sprite::FromShape(const ShapeDescription& shape, std::string_view name,
                               float pixelsPerUnit, float pivotX, float pivotY) {
    Problems problems(name);
    // Shape, scale and pivot are all checked before returning, so the caller gets every problem at
    // once.
    CheckShape(shape, problems);
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit))
        problems.Add("pixelsPerUnit", "must be above 0");
    if (!std::isfinite(pivotX) || !std::isfinite(pivotY)) problems.Add("pivot", "must be finite");
    if (!problems.Empty()) return SpriteResult{nullptr, problems.Take()};
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->name = std::string(name);
    sprite->width = shape.width;
    sprite->height = shape.height;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->pivotX = pivotX;
    sprite->pivotY = pivotY;
    sprite->shape = shape;
    sprite->id = nextSpriteId++;
    return SpriteResult{std::move(sprite), {}};
}

SpriteResult Sprite::FromPixels(PixelBuffer pixels, std::string_view name, float pixelsPerUnit,
                                float pivotX, float pivotY) {
    Problems problems(name);
    if (pixels.IsEmpty()) problems.Add("", "the picture has no pixels");
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit))
        problems.Add("pixelsPerUnit", "must be above 0");
    if (!std::isfinite(pivotX) || !std::isfinite(pivotY)) problems.Add("pivot", "must be finite");
    if (!problems.Empty()) return SpriteResult{nullptr, problems.Take()};
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->name = std::string(name);
    sprite->width = pixels.Width();
    sprite->height = pixels.Height();
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->pivotX = pivotX;
    sprite->pivotY = pivotY;
    // Must come after the width and height are read above, because the move takes the buffer's
    // contents.
    sprite->pixels = std::make_shared<const PixelBuffer>(std::move(pixels));
    sprite->id = nextSpriteId++;
    return SpriteResult{std::move(sprite), {}};
}

SpriteResult Sprite::FromEncoded(std::span<const std::uint8_t> bytes, std::string_view name,
                                 float pixelsPerUnit, float pivotX, float pivotY) {
    // Bytes from outside are decoded whole once, so a damaged picture is refused now; the sprite
    // then keeps them, smaller than their pixels, and decodes again when drawn.
    PixelBufferResult decoded = PixelBuffer::Decode(bytes);
    if (!decoded) return SpriteResult{nullptr, {std::string(name) + ": " + decoded.error}};
    // The bytes are copied, so the caller's span need not outlive this call. The size comes from
    // the full decode, which MakePixels later compares against.
    return FromSource(
        {}, std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end()),
        decoded.pixels.Width(), decoded.pixels.Height(), name, pixelsPerUnit, pivotX, pivotY);
}

// Reads one description and returns the sprite, or null with its problems appended to `out`.
// `baseDir` matters only for relative image paths and `bakedPicture` only for 'svg'. Problems are
// gathered as far as possible before giving up, so an author sees many in one go.
std::shared_ptr<Sprite> Sprite::ReadDescription(const json& j, std::string_view name,
                                                const std::filesystem::path& baseDir,
                                                std::vector<ContentProblem>& out,
                                                const std::filesystem::path& bakedPicture) {
    Problems problems(name);
    auto fail = [&] {
        out.insert(out.end(), problems.list.begin(), problems.list.end());
        return nullptr;
    };
    if (!j.is_object()) {
        problems.Add("", "a sprite description must be a JSON object");
        return fail();
    }
    SpriteDescription d;
    FieldReader reader(problems.list);
    reader.SetWhere(problems.name, "");
    if (auto label = j.find("label"); label != j.end() && label->is_string()) {
        // A label given as its text alone.
        json whole = j;
        // Turns "GO" into {"text": "GO"}, so both spellings go through the same record reader.
        whole["label"] = json{{"text", *label}};
        reader.ReadRecord(whole, d);
    } else {
        reader.ReadRecord(j, d);
    }
    // A field that could not be read is told once; the checks below are about what read well.
    auto check = [&](const char* field, bool fine, std::string message) {
        if (!fine && !reader.Reported(field)) problems.Add(field, message);
    };
    check("pixelsPerUnit", d.pixelsPerUnit > 0.0f, "must be above 0");

    // Presence is taken from the JSON itself, so a key whose value could not be read still decides
    // which kind of sprite was meant.
    const bool hasImage = j.contains("image");
    const bool hasShape = j.contains("shape");
    const bool hasSvg = j.contains("svg");
    if (hasSvg && (hasImage || hasShape)) {
        problems.Add("", "give one of 'shape', 'image' or 'svg'");
        return fail();
    }
    if (hasSvg) {
        // Art baked at build time: drawn at `size`, from the picture baked at that size.
        for (const char* key : {"fill", "outline", "outlineWidth", "cornerRadius", "ringThickness",
                                "points", "label"}) {
            if (j.contains(key)) problems.Add(key, "applies to drawn shapes, not to baked art");
        }
        // An unset path fails this check too, so *d.svg is read below only when it holds a value.
        check("svg", d.svg && d.svg->ends_with(".svg"),
              "expected the source's path under the content folder, as art/GROUP/NAME.svg");
        // Comparing with floor refuses fractions such as 32.5 and also NaN, and the limits refuse
        // infinity, so the later casts to int stay in range.
        const bool wholeSize = d.size.x == std::floor(d.size.x) &&
                               d.size.y == std::floor(d.size.y) && d.size.x >= 1 && d.size.y >= 1 &&
                               d.size.x <= kMaxShapeSide && d.size.y <= kMaxShapeSide;
        if (!j.contains("size"))
            problems.Add("size", "missing: [width, height], the pixels it is baked and drawn at");
        else
            check("size", wholeSize,
                  "expected [width, height], whole pixels 1.." + std::to_string(kMaxShapeSide));
        if (!problems.Empty()) return fail();
        if (bakedPicture.empty()) {
            problems.Add("svg", "no baked picture of " + *d.svg);
            return fail();
        }
        // Only the header is read now; the pixels are decoded when drawn, like any picture.
        int w = 0, h = 0;
        if (std::string problem = PixelBuffer::InspectFile(bakedPicture, w, h); !problem.empty()) {
            problems.Add("svg", problem);
            return fail();
        }
        // A picture baked at another size still covers the size drawn (keyhole-check tells).
        const float scale = static_cast<float>(w) / d.size.x;
        if (w != static_cast<int>(d.size.x) || h != static_cast<int>(d.size.y))
            Log::Warning(problems.name + ": " + bakedPicture.string() + " is " + std::to_string(w) +
                         "x" + std::to_string(h) + ", not the size drawn");
        // Pixels per unit grow with the baked width, so the sprite keeps its size in the world.
        // Drawn 64 wide but baked 128 wide, the scale is 2: 100 pixels per unit become 200, and
        // 128 / 200 equals 64 / 100.
        return Make(FromSource(bakedPicture, nullptr, w, h, name, d.pixelsPerUnit * scale,
                               d.pivot.x, d.pivot.y),
                    problems.name, out);
    }
    // Equal flags mean that both keys are given or neither is; the message tells the two cases
    // apart.
    if (hasImage == hasShape) {
        problems.Add("", hasImage ? "give either 'shape' or 'image', not both"
                                  : "missing field 'shape' (or 'image' for a picture file, 'svg' "
                                    "for drawn art)");
        return fail();
    }

    if (hasImage) {
        for (const char* key : {"size", "fill", "outline", "outlineWidth", "cornerRadius",
                                "ringThickness", "points", "label"}) {
            if (j.contains(key)) problems.Add(key, "applies to drawn shapes, not to an image");
        }
        check("image", !d.image || !d.image->empty(), "expected the picture's file path");
        if (!problems.Empty()) return fail();
        std::filesystem::path file = *d.image;
        // Relative paths start at the description's folder when it came through LoadFile:
        // "hero.png" named in art/hero.json means art/hero.png.
        if (file.is_relative()) file = baseDir / file;
        int w = 0, h = 0;
        // Records the size without decoding; the pixels are read from the file when MakePixels is
        // called.
        if (std::string problem = PixelBuffer::InspectFile(file, w, h); !problem.empty()) {
            problems.Add("image", problem);
            return fail();
        }
        return Make(FromSource(file, nullptr, w, h, name, d.pixelsPerUnit, d.pivot.x, d.pivot.y),
                    problems.name, out);
    }

    ShapeDescription shape;
    shape.shape = d.shape;
    const bool wholeSize = d.size.x == std::floor(d.size.x) && d.size.y == std::floor(d.size.y) &&
                           d.size.x >= 1 && d.size.y >= 1 && d.size.x <= kMaxShapeSide &&
                           d.size.y <= kMaxShapeSide;
    if (!j.contains("size"))
        problems.Add("size", "missing: [width, height] in pixels");
    else
        check("size", wholeSize,
              "expected [width, height], whole pixels 1.." + std::to_string(kMaxShapeSide));
    // With an unusable size the shape keeps its default sides, so the other checks can still run
    // on it.
    if (wholeSize) {
        shape.width = static_cast<int>(d.size.x);
        shape.height = static_cast<int>(d.size.y);
    }
    shape.fill = ToRgba(d.fill);
    // A width alone asks for a visible (black) outline.
    shape.outline = j.contains("outlineWidth") && !j.contains("outline") ? Rgba{0, 0, 0, 255}
                                                                         : ToRgba(d.outline);
    shape.outlineWidth = d.outlineWidth;
    shape.cornerRadius = d.cornerRadius;
    shape.ringThickness = d.ringThickness;
    for (const Vec2& p : d.points) shape.points.emplace_back(p.x, p.y);
    if (j.contains("label"))
        shape.label = SpriteLabel{d.label.text, ToRgba(d.label.color), d.label.size};

    // If the kind could not be read, d.shape is not what the author wrote, and judging other
    // fields against it would give misleading problems.
    const bool knownKind = !reader.Reported("shape");
    if (knownKind) {
        if (j.contains("cornerRadius") && shape.shape != SpriteShape::RoundedRectangle)
            problems.Add("cornerRadius", "applies only to rounded_rectangle");
        if (j.contains("ringThickness") && shape.shape != SpriteShape::Ring)
            problems.Add("ringThickness", "applies only to ring");
        if (j.contains("points") && shape.shape != SpriteShape::Polygon)
            problems.Add("points", "applies only to polygon");
        // Range checks too, so one pass reports every problem of the description.
        Problems ranges(name);
        // Collected in a separate list so that each problem passes through check, which drops
        // those about fields the reader has already reported.
        CheckShape(shape, ranges);
        for (const ContentProblem& p : ranges.list) check(p.field.c_str(), false, p.message);
    }
    if (!problems.Empty()) return fail();
    // FromShape repeats the checks and adds the one for a finite pivot, which has not been made up
    // to here; Make passes on anything it refuses.
    return Make(FromShape(shape, name, d.pixelsPerUnit, d.pivot.x, d.pivot.y), problems.name, out);
}

// Turns a factory's result into the form ReadDescription returns: its error lines go to `out`, and
// the sprite is null if there were any.
std::shared_ptr<Sprite> Sprite::Make(SpriteResult result, const std::string& name,
                                     std::vector<ContentProblem>& out) {
    // The lines already name the sprite.
    const std::string lead = name + ": ";
    // The name has its own place in the entry, so it is cut from the text. For "hero", a line
    // starting with "hero: " loses those six characters; other lines are kept whole.
    for (const std::string& e : result.errors)
        out.push_back({name, 0, "", "", e.starts_with(lead) ? e.substr(lead.size()) : e});
    return std::move(result.sprite);
}

SpriteResult Sprite::FromJson(const json& j, std::string_view name,
                              const std::filesystem::path& baseDir) {
    std::vector<ContentProblem> problems;
    auto sprite = ReadDescription(j, name, baseDir, problems);
    if (sprite) return SpriteResult{std::move(sprite), {}};
    return SpriteResult{nullptr, ProblemLines(problems)};
}

SpriteResult Sprite::FromJsonText(std::string_view text, std::string_view name,
                                  const std::filesystem::path& baseDir) {
    json j;
    try {
        // The parser throws on malformed text; the exception is turned into an error line here, so
        // the caller gets a result either way.
        j = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        return SpriteResult{nullptr, {std::string(name) + ": " + e.what()}};
    }
    return FromJson(j, name, baseDir);
}

// Chooses the reader by the file's extension, ignoring case, so "Hero.PNG" counts as a picture.
// Whether a picture is PNG or JPEG is then decided by its bytes, not by its extension.
SpriteResult Sprite::LoadFile(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII letters.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        // Read through the picture reader, which refuses an oversized file before reading it.
        int w = 0, h = 0;
        if (std::string problem = PixelBuffer::InspectFile(path, w, h); !problem.empty())
            return SpriteResult{nullptr, {problem}};
        return FromSource(path, nullptr, w, h, path.string());
    }
    // Opened before the extension is judged, so a missing file is reported as such even when its
    // type is unsupported.
    std::ifstream in(path, std::ios::binary);
    if (!in) return SpriteResult{nullptr, {path.string() + ": cannot open the file"}};
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The description's own folder becomes the base for its relative image paths.
    if (ext == ".json") return FromJsonText(data, path.string(), path.parent_path());
    return SpriteResult{nullptr,
                        {path.string() + ": not a sprite file (.json, .png, .jpg, .jpeg)"}};
}

}  // namespace engine
