#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/services/ScreenRect.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class Canvas;

/// Layout of a UI element inside its parent's rectangle, in canvas units:
/// the anchors are fractions of the parent's rectangle (min = max pins a point, apart stretches),
/// `sizeDelta` is the size added to the anchors' span, `anchoredPosition` places the pivot relative
/// to the anchors' point at the pivot's fractions, and the pivot is a fraction of the own size.
/// The parent is the nearest ancestor with a RectTransform, or the canvas (the whole screen). The
/// object's Transform local scale (x, y) scales the element and its children about the pivot.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    /// Where the element is on a screen of `width` x `height` pixels (origin bottom-left).
    /// Without a canvas above it the canvas scale is 1 and the parent is the whole screen.
    ScreenRect ScreenRectFor(int width, int height) const;
    /// Where the element is on such a screen, with the pixels one canvas unit takes there.
    UiPlacement PlacementFor(int width, int height) const;
    /// Where the element is on the app's screen.
    ScreenRect GetScreenRect() const;
    /// Own size in canvas units, before scaling (the parent chain on the app's screen).
    Vec2 RectSize() const;
    /// True when `screen` (pixels, origin bottom-left) is inside GetScreenRect.
    bool ContainsScreenPoint(Vec2 screen) const;
    /// The canvas this element belongs to (nearest ancestor canvas), or nullptr.
    Canvas* GetCanvas() const;

    /// Pins all four anchors to the parent's corners and zeroes size and position (fill parent).
    void Stretch();
    /// Pins the anchors to one point of the parent and sets the size (anchors = pivot = point).
    void Pin(Vec2 anchor, Vec2 size, Vec2 position = {});
};

}  // namespace engine
