#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class Painter;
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

/// A UI text drawn inside its RectTransform: wrapped at word boundaries to the rectangle's
/// width, each line aligned by `alignment`, the block placed by it vertically. With `bestFit` the
/// size is the largest in minFontSize..maxFontSize at which the text fits the rectangle.
class Text : public Component {
  public:
    std::string text;
    Color color = Color::Black();
    /// Font size in canvas units (scaled with the canvas); unused with bestFit.
    float fontSize = 32.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Baseline to baseline, in line heights of the face.
    float lineSpacing = 1.0f;
    bool bestFit = false;
    /// The size range best fit chooses from, in canvas units.
    float minFontSize = 10.0f;
    float maxFontSize = 40.0f;
    /// Whether the text counts for IsPointerOverUI and catches button presses.
    bool raycastTarget = true;

    /// The element's layout, or nullptr when the object has none.
    RectTransform* GetRect() const;

    /// The lines as drawn at `placement` (the text's rectangle and canvas units there).
    TextLines LayoutAt(const UiPlacement& placement) const;
    /// The lines as drawn on a screen of `width` x `height` pixels.
    TextLines LayoutOnScreen(int width, int height) const;
    /// Whether the text fits its rectangle on a `width` x `height` screen: no line wider, the
    /// block no taller, no word cut. An empty text always fits.
    bool FitsOnScreen(int width, int height) const;
    /// Whether it fits on the app's screen.
    bool Fits() const;

    /// Draws the text at `placement`.
    void Draw(Painter& painter, const UiPlacement& placement) const;
};

}  // namespace engine
