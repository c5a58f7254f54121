#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/WindowEvent.h"

namespace engine {

class World;

/// Turns window events into the game's input: the left mouse button and the first finger down
/// drive the primary pointer (one at a time), Escape and the device's back button press the back
/// key, losing focus or minimising pauses the app (World::SetAppPaused and App::NotifyPause) until
/// both are undone, and a close request asks to quit. Positions are the window's drawing pixels,
/// which the window keeps in the game's screen size.
class WindowInput {
  public:
    /// Feeds `world`; the world must outlive this.
    explicit WindowInput(World& world);

    /// Takes one event into the queued input of the next frame.
    void Handle(const WindowEvent& event);
    /// Takes events in order.
    void Handle(const std::vector<WindowEvent>& events);

    /// True once the window was asked to close.
    bool IsQuitRequested() const { return quitRequested; }
    /// True while focus is away or the window is minimised.
    bool IsPaused() const { return paused; }

  private:
    enum class Owner { None, Mouse, Touch };

    void PointerDown(Owner owner, std::int64_t finger, Vec2 at);
    void PointerMove(Owner owner, std::int64_t finger, Vec2 at);
    void PointerUp(Owner owner, std::int64_t finger, Vec2 at);
    void UpdatePause();

    World* world = nullptr;
    Owner owner = Owner::None;
    std::int64_t ownerFinger = 0;
    Vec2 lastPosition;
    bool focused = true;
    bool minimised = false;
    bool paused = false;
    bool quitRequested = false;
};

}  // namespace engine
