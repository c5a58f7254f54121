#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/reflect/OptionalString.h"

namespace engine {

enum class SpriteShape;

/// The label of a drawn shape as a file gives it: {"text", "color", "size"} (or just the text).
struct SpriteLabelDescription {
    std::string text;
    Color color = Color::Black();
    float size = 24.0f;
};

/// A sprite description file (see engine/render/README.md): a drawn shape, a picture file
/// with its pivot, or art baked from an SVG source. Read with the field reader; Sprite::FromJson
/// checks what the fields mean.
struct SpriteDescription {
    OptionalString image;
    OptionalString svg;
    SpriteShape shape{};
    Vec2 size;
    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};
    Color fill = Color::White();
    Color outline = Color::Clear();
    float outlineWidth = 0.0f;
    float cornerRadius = 0.0f;
    float ringThickness = 0.0f;
    std::vector<Vec2> points;
    SpriteLabelDescription label;
};

}  // namespace engine
