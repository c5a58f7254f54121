#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

/// Where a UI text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A UI text drawn inside its RectTransform, wrapped at the rectangle's width.
class Text : public Component {
  public:
    std::string text;
    Color color = Color::Black();
    /// Font size in canvas units (scaled with the canvas).
    float fontSize = 32.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Whether the text counts for IsPointerOverUI and catches button presses.
    bool raycastTarget = true;

    /// The element's layout, or nullptr when the object has none.
    RectTransform* GetRect() const;
};

}  // namespace engine
