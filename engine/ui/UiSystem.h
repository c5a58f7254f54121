#pragma once

namespace engine {

class Button;
class World;

/// Plugs the UI into a world's frame: button presses and clicks in the UI events step. The world
/// set-up (harness, app) calls Install once; canvases and buttons also call it when created, so
/// a world with UI always has it. Installing again into the same world does nothing.
class UiSystem {
  public:
    /// Adds the UI events hook to `world` unless it is there already.
    static void Install(World& world);
    /// True when `world` has the hook.
    static bool IsInstalled(const World& world);

  private:
    friend struct UiEvents;
    static void SetPressed(Button& button, bool pressed);
};

}  // namespace engine
