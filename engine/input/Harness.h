#pragma once

#include <memory>
#include <string>

#include "engine/core/KeyCode.h"
#include "engine/core/Vec2.h"
#include "engine/core/World.h"

namespace engine {

/// Headless driver for tests and the --headless run: a fresh world on the virtual clock, scene
/// loading by name, stepping frames or seconds, and injected pointer and key input.
class Harness {
  public:
    /// Makes a world whose clock advances `step` seconds per frame.
    explicit Harness(double step = 1.0 / 60.0);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    World& GetWorld() { return *world; }
    /// Loads a scene by name at once; false when unknown or failed.
    bool LoadScene(const std::string& name);
    /// Runs `frames` frames.
    void Step(int frames = 1);
    /// Runs as many frames as cover `seconds` of real time (at least one).
    void StepSeconds(double seconds);

    /// Pointer pressed at `screen`, taken in the next frame.
    void Press(Vec2 screen);
    /// Pointer moved to `screen`, taken in the next frame.
    void Move(Vec2 screen);
    /// Pointer released at `screen`, taken in the next frame.
    void Release(Vec2 screen);
    /// Press, one frame, release, one frame.
    void Tap(Vec2 screen);
    /// Press at `from`, `steps` frames of moves to `to`, release, one frame each.
    void Drag(Vec2 from, Vec2 to, int steps = 5);
    /// Key down, one frame, key up, one frame.
    void PressKey(KeyCode key);

  private:
    double step = 1.0 / 60.0;
    std::unique_ptr<World> world;
};

}  // namespace engine
