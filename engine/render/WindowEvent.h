#pragma once

#include <cstdint>

#include "engine/core/KeyCode.h"

namespace engine {

/// One thing that happened to the window, in terms the input layer reads. Positions are pixels of
/// the drawing area with the origin at the bottom-left, y up.
struct WindowEvent {
    enum class Kind {
        MouseDown,
        MouseUp,
        MouseMove,
        TouchDown,
        TouchUp,
        TouchMove,
        Back,  // Escape, or the device's back button
        FocusLost,
        FocusGained,
        Minimised,
        Restored,
        Resized,  // width and height hold the new drawing size
        Quit,
        KeyDown,  // a key the game reads went down (not Escape, which is Back); `key` says which
        KeyUp,
    };

    Kind kind = Kind::Quit;
    float x = 0.0f;
    float y = 0.0f;
    int button = 0;           // mouse: 1 left, 2 middle, 3 right
    std::int64_t finger = 0;  // touch: the finger's id
    int width = 0;
    int height = 0;
    KeyCode key = KeyCode::None;  // KeyDown / KeyUp
};

}  // namespace engine
