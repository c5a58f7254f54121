#pragma once

#include <functional>

#include "engine/ui/UiPlacement.h"

namespace engine {

class Canvas;
class Object;
class RectTransform;

/// Lays out one canvas's tree top-down and visits its elements in drawing order.
class UiTree {
  public:
    using Visitor = std::function<void(Object& object, const UiPlacement& placement)>;

    /// The canvas's own placement: the whole `width` x `height` screen at the canvas scale.
    static UiPlacement Root(const Canvas& canvas, int width, int height);
    /// Placement of `rect` (with its object's local scale) inside `parent`.
    static UiPlacement Place(const RectTransform& rect, const UiPlacement& parent);
    /// Visits the canvas's object and its active descendants in pre-order (later = on top),
    /// each with its placement; an object without a RectTransform takes its parent's. Subtrees
    /// of nested canvases are left to those canvases.
    static void Walk(const Canvas& canvas, int width, int height, const Visitor& visit);
};

}  // namespace engine
