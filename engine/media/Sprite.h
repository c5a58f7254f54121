#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/media/PixelBuffer.h"
#include "engine/media/Rgba.h"
#include "engine/reflect/ContentProblem.h"

namespace engine {

struct SpriteResult;

/// Kinds of drawn placeholder picture.
enum class SpriteShape { Rectangle, RoundedRectangle, Ellipse, Ring, Polygon };

/// Text drawn centred on a drawn shape.
struct SpriteLabel {
    std::string text;
    Rgba color = Rgba{0, 0, 0, 255};
    float size = 24.0f;  // font size in pixels
};

/// A drawn picture. Sizes are in pixels; polygon points are pixels from the picture's bottom-left
/// corner, y up.
struct ShapeDescription {
    SpriteShape shape = SpriteShape::Rectangle;
    int width = 64;
    int height = 64;
    Rgba fill = Rgba{255, 255, 255, 255};
    Rgba outline = Rgba{0, 0, 0, 0};
    float outlineWidth = 0.0f;
    float cornerRadius = 0.0f;   // rounded rectangle
    float ringThickness = 0.0f;  // ring: width of the band, from the outer edge inwards
    std::vector<std::pair<float, float>> points;  // polygon, at least three
    std::optional<SpriteLabel> label;
};

/// A picture: decoded from a PNG/JPEG file or drawn from a shape description. A sprite keeps only
/// what its pixels are made from (the file's path, the encoded bytes, the shape); the pixels are
/// made on request and held by whoever asked (the painter's cache until they are uploaded), so a
/// scene full of pictures costs little until they are drawn. Only a sprite made of ready pixels
/// keeps them. The pivot is the point that sits on the owner's position, as fractions of the size
/// from the bottom-left corner. Sprites are immutable and shared.
class Sprite {
  public:
    /// Loads `path`: a .json shape (or image) description, or a .png/.jpg/.jpeg picture. A
    /// picture's header is checked now; its pixels are decoded when they are needed.
    static SpriteResult LoadFile(const std::filesystem::path& path);
    /// Reads a description (see engine/render/README.md). Relative "image" paths resolve against
    /// `baseDir`. Every problem is reported, each naming `name` and the field.
    static SpriteResult FromJson(const nlohmann::json& description, std::string_view name,
                                 const std::filesystem::path& baseDir = {});
    /// As FromJson, with the problems as they are found (file = `name`, field, message). An
    /// "svg" description is drawn from `bakedPicture`, the picture the build baked from it,
    /// which the caller finds (content knows where baked pictures live).
    static std::shared_ptr<Sprite> ReadDescription(const nlohmann::json& description,
                                                   std::string_view name,
                                                   const std::filesystem::path& baseDir,
                                                   std::vector<ContentProblem>& problems,
                                                   const std::filesystem::path& bakedPicture = {});
    /// As FromJson, from JSON text; syntax errors carry the library's position.
    static SpriteResult FromJsonText(std::string_view text, std::string_view name,
                                     const std::filesystem::path& baseDir = {});
    /// Checks a shape description and makes a sprite of it.
    static SpriteResult FromShape(const ShapeDescription& shape, std::string_view name,
                                  float pixelsPerUnit = 100.0f, float pivotX = 0.5f,
                                  float pivotY = 0.5f);
    /// Makes a sprite of an encoded PNG/JPEG held in memory.
    static SpriteResult FromEncoded(std::span<const std::uint8_t> bytes, std::string_view name,
                                    float pixelsPerUnit = 100.0f, float pivotX = 0.5f,
                                    float pivotY = 0.5f);
    /// Makes a sprite of ready pixels.
    static SpriteResult FromPixels(PixelBuffer pixels, std::string_view name,
                                   float pixelsPerUnit = 100.0f, float pivotX = 0.5f,
                                   float pivotY = 0.5f);

    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& Name() const { return name; }
    int Width() const { return width; }
    int Height() const { return height; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    float PivotX() const { return pivotX; }
    float PivotY() const { return pivotY; }
    /// Size in world units (pixels divided by pixels per unit).
    float WorldWidth() const { return static_cast<float>(width) / pixelsPerUnit; }
    float WorldHeight() const { return static_cast<float>(height) / pixelsPerUnit; }

    /// The shape it was drawn from, or null for a decoded picture.
    const ShapeDescription* Shape() const { return shape ? &*shape : nullptr; }
    /// Whether the sprite is a plain rectangle (fill, maybe an outline, maybe a label), which a
    /// painter draws without a picture of its size.
    bool IsPlainRectangle() const { return shape && shape->shape == SpriteShape::Rectangle; }

    /// Makes the pixels: decodes the file or bytes, or draws the shape; a sprite of ready pixels
    /// hands out its own. Thread-safe; nothing is kept. Null with `error` set on failure (a file
    /// that went missing or changed since the sprite was loaded).
    std::shared_ptr<const PixelBuffer> MakePixels(std::string& error) const;
    /// As MakePixels; empty (and the reason logged) on failure.
    PixelBuffer Pixels() const;

    /// A number no other sprite of this process has (keys the renderers' texture caches).
    std::uint64_t Id() const { return id; }
    /// Expires when this sprite is destroyed, so caches can let go of its textures.
    LifeToken Life() const { return life; }

    /// Draws a label's text centred into a new image at `pixelSize`; empty with `error` set when
    /// it cannot. Text drawing sits above media; the render layer installs it.
    using LabelPainter = PixelBuffer (*)(std::string_view text, Rgba color, int pixelSize,
                                         std::string& error);
    static void SetLabelPainter(LabelPainter painter);

    /// Draws a shape description into a new image (no checks; FromShape validates first).
    static PixelBuffer Rasterise(const ShapeDescription& shape, std::string_view name = "sprite");
    /// Draws a label's text alone, as Rasterise places it centred on its shape; empty (logged)
    /// when it cannot be drawn.
    static PixelBuffer RasteriseLabel(const SpriteLabel& label, std::string_view name = "sprite");

  private:
    Sprite() = default;
    static SpriteResult FromSource(std::filesystem::path file,
                                   std::shared_ptr<const std::vector<std::uint8_t>> encoded,
                                   int width, int height, std::string_view name,
                                   float pixelsPerUnit = 100.0f, float pivotX = 0.5f,
                                   float pivotY = 0.5f);
    static std::shared_ptr<Sprite> Make(SpriteResult result, const std::string& name,
                                        std::vector<ContentProblem>& problems);

    std::string name;
    int width = 0;
    int height = 0;
    float pixelsPerUnit = 100.0f;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::optional<ShapeDescription> shape;
    std::filesystem::path file;                                // a picture file
    std::shared_ptr<const std::vector<std::uint8_t>> encoded;  // a picture in memory
    std::shared_ptr<const PixelBuffer> pixels;                 // ready pixels, the only source
    std::uint64_t id = 0;
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
};

/// A sprite, or every problem that kept it from being made.
struct SpriteResult {
    std::shared_ptr<Sprite> sprite;
    std::vector<std::string> errors;
    bool Ok() const { return sprite != nullptr; }
    explicit operator bool() const { return Ok(); }
    /// The errors joined into one line per problem.
    std::string Error() const;
};

}  // namespace engine
