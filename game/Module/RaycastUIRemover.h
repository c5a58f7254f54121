#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

/// Tells whether a tap landed on the user interface rather than on the scene.
class RaycastUIRemover : public engine::Component {
  public:
    /// Replaces the interface toolkit's answer (headless runs without a canvas); unset, the
    /// toolkit is asked.
    static inline std::function<bool(engine::Vec2 screenPos)> IsUIElementAt;

    /// The first touch when it has just ended, else the mouse pointer: is it over the UI?
    static bool isTouchedUI();
    /// Is the screen point over the UI (as the buttons judged this frame's press or release)?
    static bool IsUIAt(engine::Vec2 screenPos);
};
