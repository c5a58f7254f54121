#pragma once

#include <vector>

#include "engine/core/KeyCode.h"
#include "engine/core/Vec2.h"

namespace engine {

/// Where a touch is in its life.
enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger (the primary pointer is touch 0).
struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

/// Pointer and key state of the current frame. Events are queued (by the front end or by tests)
/// and taken into the frame's state in the input step, so every hook of a frame sees the same
/// state. Screen positions are pixels with the origin bottom-left.
class Input {
  public:
    /// Primary pointer went down this frame.
    static bool GetPointerDown();
    /// Primary pointer is held.
    static bool GetPointer();
    /// Primary pointer went up this frame.
    static bool GetPointerUp();
    /// Last known pointer position.
    static Vec2 PointerPosition();
    /// Pointer movement since the previous frame.
    static Vec2 PointerDelta();
    static int TouchCount();
    /// Touch by index (0..TouchCount()-1); a default touch when out of range.
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// The back key (Escape) went down this frame.
    static bool BackPressed() { return GetKeyDown(KeyCode::Escape); }

    /// Queues a press of the primary pointer at `screen`.
    static void InjectPointerDown(Vec2 screen);
    /// Queues a pointer move (drag when held).
    static void InjectPointerMove(Vec2 screen);
    /// Queues a release of the primary pointer at `screen`.
    static void InjectPointerUp(Vec2 screen);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);

    /// Takes the queued events into this frame's state (world frame step 3).
    static void BeginFrame();
    /// Forgets all state and queued events (a new world does this).
    static void Reset();
};

}  // namespace engine
