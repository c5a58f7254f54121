#include "engine/media/Sprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr int kMaxShapeSide = 4096;

std::atomic<std::uint64_t> nextSpriteId{1};

// Collects field-level problems of one description, each prefixed with the sprite's name.
class Problems {
  public:
    explicit Problems(std::string_view spriteName) : name(spriteName) {}
    void Add(std::string_view field, std::string_view problem) {
        std::string line = name;
        line += ": ";
        if (!field.empty()) {
            line += "field '";
            line += field;
            line += "': ";
        }
        line += problem;
        list.push_back(std::move(line));
    }
    bool Empty() const { return list.empty(); }
    std::vector<std::string> Take() { return std::move(list); }

  private:
    std::string name;
    std::vector<std::string> list;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr const char* kColourForms =
    "expected a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b] / [r, g, b, a] in 0..1";

std::optional<Rgba> ParseColour(const json& j) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        std::uint8_t channel[4] = {0, 0, 0, 255};
        for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channel[k] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        return Rgba{channel[0], channel[1], channel[2], channel[3]};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return std::nullopt;
            c[i] = j[i].get<float>();
            if (!(c[i] >= 0.0f && c[i] <= 1.0f)) return std::nullopt;
        }
        return Rgba::FromFloats(c[0], c[1], c[2], c[3]);
    }
    return std::nullopt;
}

std::optional<std::pair<float, float>> ParsePair(const json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return std::nullopt;
    const float a = j[0].get<float>(), b = j[1].get<float>();
    if (!std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
    return std::make_pair(a, b);
}

std::optional<SpriteShape> ParseShapeName(std::string_view s) {
    if (s == "rectangle") return SpriteShape::Rectangle;
    if (s == "rounded_rectangle") return SpriteShape::RoundedRectangle;
    if (s == "ellipse") return SpriteShape::Ellipse;
    if (s == "ring") return SpriteShape::Ring;
    if (s == "polygon") return SpriteShape::Polygon;
    return std::nullopt;
}

// Reads a number field; reports and returns nullopt when present but not a finite number.
std::optional<float> NumberField(const json& j, const char* key, Problems& problems) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        problems.Add(key, "expected a number");
        return std::nullopt;
    }
    return it->get<float>();
}

void CheckShape(const ShapeDescription& s, Problems& problems) {
    if (s.width < 1 || s.height < 1 || s.width > kMaxShapeSide || s.height > kMaxShapeSide)
        problems.Add("size", "each side must be 1.." + std::to_string(kMaxShapeSide) + " pixels");
    const float half = 0.5f * static_cast<float>(std::min(s.width, s.height));
    if (!(s.outlineWidth >= 0.0f && s.outlineWidth <= std::max(half, 0.0f)))
        problems.Add("outlineWidth", "must be 0 .. half the smaller side");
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
    float x, y;
};

float Length(P p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

float BoxDistance(P p, float hx, float hy, float r) {
    const float qx = std::fabs(p.x) - (hx - r), qy = std::fabs(p.y) - (hy - r);
    const P outside{std::max(qx, 0.0f), std::max(qy, 0.0f)};
    return Length(outside) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Gradient-scaled implicit distance: close to exact near the edge, which is all coverage needs.
float EllipseDistance(P p, float a, float b) {
    if (a <= 0.0f || b <= 0.0f) return 1e9f;
    const float k0 = Length(P{p.x / a, p.y / b});
    const float k1 = Length(P{p.x / (a * a), p.y / (b * b)});
    if (k1 <= 1e-12f) return -std::min(a, b);
    return k0 * (k0 - 1.0f) / k1;
}

float PolygonDistance(P p, const std::vector<P>& v) {
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float sign = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const P e{v[j].x - v[i].x, v[j].y - v[i].y};
        const P w{p.x - v[i].x, p.y - v[i].y};
        const float ee = e.x * e.x + e.y * e.y;
        const float t = ee > 0.0f ? std::clamp((w.x * e.x + w.y * e.y) / ee, 0.0f, 1.0f) : 0.0f;
        const P b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, b.x * b.x + b.y * b.y);
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Straight-alpha "over" of `src` with extra coverage onto the pixel at `dst`.
void BlendOver(std::uint8_t* dst, Rgba src, float coverage) {
    const float sa = coverage * static_cast<float>(src.a) / 255.0f;
    if (sa <= 0.0f) return;
    const float da = static_cast<float>(dst[3]) / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    const std::uint8_t s[3] = {src.r, src.g, src.b};
    for (int k = 0; k < 3; ++k) {
        const float c =
            (static_cast<float>(s[k]) * sa + static_cast<float>(dst[k]) * da * (1.0f - sa)) / oa;
        dst[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 255.0f)));
    }
    dst[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
}

void DrawLabel(PixelBuffer& out, const SpriteLabel& label, std::string_view spriteName) {
    if (label.text.empty()) return;
    FontResult font = Font::OpenDefault(static_cast<int>(std::lround(label.size)));
    if (!font) {
        Log::Error(std::string(spriteName) + ": label not drawn: " + font.error);
        return;
    }
    const PixelBuffer text = font.font->Render(label.text, label.colour, TextAlign::Center);
    const int ox = (out.Width() - text.Width()) / 2, oy = (out.Height() - text.Height()) / 2;
    for (int y = 0; y < text.Height(); ++y) {
        for (int x = 0; x < text.Width(); ++x) {
            const int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= out.Width() || ty >= out.Height()) continue;
            const Rgba c = text.At(x, y);
            BlendOver(out.Bytes().data() + (static_cast<std::size_t>(ty) * out.Width() + tx) * 4, c,
                      1.0f);
        }
    }
}

}  // namespace

std::string SpriteResult::Error() const {
    std::string joined;
    for (const std::string& e : errors) {
        if (!joined.empty()) joined += '\n';
        joined += e;
    }
    return joined;
}

PixelBuffer Sprite::Rasterise(const ShapeDescription& s, std::string_view spriteName) {
    PixelBuffer out(s.width, s.height);
    const float hx = 0.5f * static_cast<float>(s.width), hy = 0.5f * static_cast<float>(s.height);
    const float radius = std::min(s.cornerRadius, std::min(hx, hy));
    std::vector<P> poly;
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
                if (ia <= 0.0f || ib <= 0.0f) return outer;
                return std::max(outer, -EllipseDistance(p, ia, ib));
            }
            case SpriteShape::Polygon:
                return poly.size() >= 3 ? PolygonDistance(p, poly) : 1e9f;
        }
        return 1e9f;
    };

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

const PixelBuffer& Sprite::Pixels() const {
    std::call_once(drawn, [this] {
        if (shape && pixels.IsEmpty()) pixels = Rasterise(*shape, name);
    });
    return pixels;
}

SpriteResult Sprite::FromShape(const ShapeDescription& shape, std::string_view name,
                               float pixelsPerUnit, float pivotX, float pivotY) {
    Problems problems(name);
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
    sprite->pixels = std::move(pixels);
    sprite->id = nextSpriteId++;
    return SpriteResult{std::move(sprite), {}};
}

SpriteResult Sprite::FromEncoded(std::span<const std::uint8_t> bytes, std::string_view name,
                                 float pixelsPerUnit, float pivotX, float pivotY) {
    PixelBufferResult decoded = PixelBuffer::Decode(bytes);
    if (!decoded) return SpriteResult{nullptr, {std::string(name) + ": " + decoded.error}};
    return FromPixels(std::move(decoded.pixels), name, pixelsPerUnit, pivotX, pivotY);
}

SpriteResult Sprite::FromJson(const json& j, std::string_view name,
                              const std::filesystem::path& baseDir) {
    Problems problems(name);
    if (!j.is_object()) {
        problems.Add("", "a sprite description must be a JSON object");
        return SpriteResult{nullptr, problems.Take()};
    }
    static const std::set<std::string> known = {
        "shape",        "size",         "pixelsPerUnit", "pivot",  "fill",  "outline",
        "outlineWidth", "cornerRadius", "ringThickness", "points", "label", "image"};
    for (const auto& [key, value] : j.items()) {
        if (!known.contains(key)) problems.Add(key, "unknown field");
    }

    const float ppu = NumberField(j, "pixelsPerUnit", problems).value_or(100.0f);
    if (j.contains("pixelsPerUnit") && !(ppu > 0.0f))
        problems.Add("pixelsPerUnit", "must be above 0");
    float pivotX = 0.5f, pivotY = 0.5f;
    if (auto it = j.find("pivot"); it != j.end()) {
        if (auto pair = ParsePair(*it)) {
            std::tie(pivotX, pivotY) = *pair;
        } else {
            problems.Add("pivot", "expected [x, y], fractions of the size from the bottom-left");
        }
    }

    const bool hasImage = j.contains("image");
    const bool hasShape = j.contains("shape");
    if (hasImage == hasShape) {
        problems.Add("", hasImage ? "give either 'shape' or 'image', not both"
                                  : "missing field 'shape' (or 'image' for a picture file)");
        return SpriteResult{nullptr, problems.Take()};
    }

    if (hasImage) {
        for (const char* key : {"size", "fill", "outline", "outlineWidth", "cornerRadius",
                                "ringThickness", "points", "label"}) {
            if (j.contains(key)) problems.Add(key, "applies to drawn shapes, not to an image");
        }
        const json& image = j["image"];
        if (!image.is_string() || image.get_ref<const std::string&>().empty()) {
            problems.Add("image", "expected the picture's file path");
        }
        if (!problems.Empty()) return SpriteResult{nullptr, problems.Take()};
        std::filesystem::path file = image.get<std::string>();
        if (file.is_relative()) file = baseDir / file;
        PixelBufferResult decoded = PixelBuffer::LoadFile(file);
        if (!decoded)
            return SpriteResult{nullptr, {std::string(name) + ": field 'image': " + decoded.error}};
        return FromPixels(std::move(decoded.pixels), name, ppu, pivotX, pivotY);
    }

    ShapeDescription shape;
    const json& shapeName = j["shape"];
    std::optional<SpriteShape> kind = shapeName.is_string()
                                          ? ParseShapeName(shapeName.get_ref<const std::string&>())
                                          : std::nullopt;
    if (!kind) {
        problems.Add("shape",
                     "expected one of rectangle, rounded_rectangle, ellipse, ring, polygon");
    } else {
        shape.shape = *kind;
    }

    if (auto it = j.find("size"); it == j.end()) {
        problems.Add("size", "missing: [width, height] in pixels");
    } else if (auto pair = ParsePair(*it);
               !pair || pair->first != std::floor(pair->first) ||
               pair->second != std::floor(pair->second) || pair->first < 1 || pair->second < 1 ||
               pair->first > kMaxShapeSide || pair->second > kMaxShapeSide) {
        problems.Add("size",
                     "expected [width, height], whole pixels 1.." + std::to_string(kMaxShapeSide));
    } else {
        shape.width = static_cast<int>(pair->first);
        shape.height = static_cast<int>(pair->second);
    }

    for (const char* key : {"fill", "outline"}) {
        if (auto it = j.find(key); it != j.end()) {
            if (auto colour = ParseColour(*it)) {
                (std::string_view(key) == "fill" ? shape.fill : shape.outline) = *colour;
            } else {
                problems.Add(key, kColourForms);
            }
        }
    }
    shape.outlineWidth = NumberField(j, "outlineWidth", problems).value_or(0.0f);
    if (j.contains("outlineWidth") && !j.contains("outline"))
        shape.outline = Rgba{0, 0, 0, 255};  // a width alone asks for a visible (black) outline
    shape.cornerRadius = NumberField(j, "cornerRadius", problems).value_or(0.0f);
    shape.ringThickness = NumberField(j, "ringThickness", problems).value_or(0.0f);

    const bool knownKind = kind.has_value();
    if (knownKind) {
        if (j.contains("cornerRadius") && shape.shape != SpriteShape::RoundedRectangle)
            problems.Add("cornerRadius", "applies only to rounded_rectangle");
        if (j.contains("ringThickness") && shape.shape != SpriteShape::Ring)
            problems.Add("ringThickness", "applies only to ring");
        if (j.contains("points") && shape.shape != SpriteShape::Polygon)
            problems.Add("points", "applies only to polygon");
    }

    if (auto it = j.find("points"); it != j.end()) {
        if (!it->is_array()) {
            problems.Add("points", "expected a list of [x, y] pixel positions");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                if (auto pair = ParsePair((*it)[i])) {
                    shape.points.push_back(*pair);
                } else {
                    problems.Add("points[" + std::to_string(i) + "]", "expected [x, y] in pixels");
                }
            }
        }
    }

    if (auto it = j.find("label"); it != j.end()) {
        SpriteLabel label;
        if (it->is_string()) {
            label.text = it->get<std::string>();
        } else if (!it->is_object()) {
            problems.Add("label", "expected text or {\"text\", \"color\", \"size\"}");
        } else {
            for (const auto& [key, value] : it->items()) {
                if (key != "text" && key != "color" && key != "size")
                    problems.Add("label." + key, "unknown field");
            }
            if (auto t = it->find("text"); t == it->end() || !t->is_string()) {
                problems.Add("label.text", "expected a string");
            } else {
                label.text = t->get<std::string>();
            }
            if (auto c = it->find("color"); c != it->end()) {
                if (auto colour = ParseColour(*c)) {
                    label.colour = *colour;
                } else {
                    problems.Add("label.color", kColourForms);
                }
            }
            if (auto sz = it->find("size"); sz != it->end()) {
                if (sz->is_number() && std::isfinite(sz->get<double>())) {
                    label.size = sz->get<float>();
                } else {
                    problems.Add("label.size", "expected a number");
                }
            }
        }
        shape.label = std::move(label);
    }

    // Range checks too, so one pass reports every problem of the description.
    if (knownKind) CheckShape(shape, problems);
    if (!problems.Empty()) return SpriteResult{nullptr, problems.Take()};
    return FromShape(shape, name, ppu, pivotX, pivotY);
}

SpriteResult Sprite::FromJsonText(std::string_view text, std::string_view name,
                                  const std::filesystem::path& baseDir) {
    json j;
    try {
        j = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        return SpriteResult{nullptr, {std::string(name) + ": " + e.what()}};
    }
    return FromJson(j, name, baseDir);
}

SpriteResult Sprite::LoadFile(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::ifstream in(path, std::ios::binary);
    if (!in) return SpriteResult{nullptr, {path.string() + ": cannot open the file"}};
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (ext == ".json") return FromJsonText(data, path.string(), path.parent_path());
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        return FromEncoded(
            std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()),
            path.string());
    }
    return SpriteResult{nullptr,
                        {path.string() + ": not a sprite file (.json, .png, .jpg, .jpeg)"}};
}

}  // namespace engine
