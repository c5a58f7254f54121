#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {

class Object;

/// Which way a LayoutGroup lines its children up.
enum class LayoutAxis { Horizontal, Vertical };

/// Lines up the active children of its object (each at its own size, `sizeDelta`) along one
/// axis with `spacing` between them: left to right or top to bottom, the whole row placed at the
/// `childAlignment` point of the group's rectangle. Hidden children leave no gap, so a button
/// that shows only on some platforms needs no layout of its own. Children get pinned anchors and
/// positions; their own anchors and positions are overwritten.
class LayoutGroup : public Component {
  public:
    LayoutAxis axis = LayoutAxis::Horizontal;
    /// Canvas units between neighbours.
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::MiddleCenter;

    /// Places the children now.
    void Apply();
    /// Applies every group in `root`'s tree, inactive parts included, deepest first (checks of
    /// content that never ran a frame).
    static void ApplyAll(Object& root);

    void OnEnable() override;
    /// Every frame: children may have been shown or hidden.
    void OnUpdate() override;
};

}  // namespace engine
