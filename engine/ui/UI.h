#pragma once

#include "engine/core/Vec2.h"
#include "engine/services/ScreenRect.h"

namespace engine {

class Component;
class World;

/// Questions about the UI of the live world.
class UI {
  public:
    /// True when the mouse pointer, or the first touch if there is one, is over a UI element:
    /// an active raycast-target Image or Text, or a Button, on an active canvas.
    static bool IsPointerOverUI();
    /// True when the touch with `fingerId` is over a UI element; false when no such touch.
    static bool IsPointerOverUI(int fingerId);
    /// True when the screen point (pixels, origin bottom-left) is over a UI element. In a frame
    /// where the pointer went down or up, its point also counts as over the UI when it was so
    /// as the buttons saw it (before any click of the frame hid or moved them), and a release
    /// whose press was on the UI counts as on the UI: scene code asking later in that frame
    /// gets the buttons' answer.
    static bool IsScreenPointOverUI(Vec2 screen);
    /// Remembers whether this frame's pointer press or release is over the UI, before the
    /// buttons act on it (the UI events step calls it first).
    static void NoteFramePointer(const World& world);
    /// The topmost UI element (Image, Text or Button) under `screen` in `world`, or nullptr.
    /// Canvases are searched from the highest sorting order; inside a canvas, later in the
    /// hierarchy is on top.
    static Component* Raycast(const World& world, Vec2 screen);
    /// The part of the screen not covered by notches or rounded corners (from engine::App).
    static ScreenRect SafeArea();
};

}  // namespace engine
