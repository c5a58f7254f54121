#pragma once

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {

/// One camera's view onto a painter's target: world point to screen pixel (origin bottom-left).
struct RenderView {
    Vec3 centre;                 // the camera's world position
    float pixelsPerUnit = 1.0f;  // screen pixels per world unit
    float width = 0.0f;          // target size in pixels
    float height = 0.0f;

    /// Screen pixel of a world point (z ignored).
    Vec2 ToScreen(Vec3 world) const {
        return {width * 0.5f + (world.x - centre.x) * pixelsPerUnit,
                height * 0.5f + (world.y - centre.y) * pixelsPerUnit};
    }
};

}  // namespace engine
