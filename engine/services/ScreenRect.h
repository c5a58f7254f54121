#pragma once

namespace engine {

/// A rectangle on the screen in pixels, origin bottom-left.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine
