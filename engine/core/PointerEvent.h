#pragma once

#include "engine/core/Vec2.h"

namespace engine {

/// What a pointer hook receives: where the pointer is, on screen (pixels, origin bottom-left) and
/// in the world (through the camera that saw the hit).
struct PointerEvent {
    Vec2 screenPosition;
    Vec2 worldPosition;
    /// Touch or button id; 0 for the primary pointer.
    int pointerId = 0;
};

}  // namespace engine
