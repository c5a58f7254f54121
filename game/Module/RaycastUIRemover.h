#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

/// Tells whether a tap landed on the user interface rather than on the scene.
class RaycastUIRemover : public engine::Component {
  public:
    /// Whether the interface has an element under a screen position; the interface toolkit
    /// installs it. Unset: nothing is over the interface.
    static inline std::function<bool(engine::Vec2 screenPos)> IsUIElementAt;

    /// The first touch when it has just ended, else the mouse pointer: is it over the UI?
    static bool isTouchedUI();
};
