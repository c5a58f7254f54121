/*
 * Drives a world without a window. The pointer and key calls only queue events, which take effect
 * when a frame is stepped, so Tap, Drag and PressKey step between down and up to give each its own
 * frame.
 */
#include "engine/input/Harness.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

Harness::Harness(double frameStep) : step(frameStep > 0 ? frameStep : 1.0 / 60.0) {
    Time::UseVirtualClock(step);
    world = std::make_unique<World>();
}

Harness::~Harness() = default;

bool Harness::LoadScene(const std::string& name) {
    return world->LoadScene(name);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) world->Frame();
}

void Harness::StepSeconds(double seconds) {
    // The small subtraction absorbs rounding error: a quotient of 6.0000000001 gives 6 frames, not
    // 7, while 6.5 still gives 7.
    int frames = static_cast<int>(std::ceil(seconds / step - 1e-6));
    Step(frames < 1 ? 1 : frames);
}

void Harness::Press(Vec2 screen) {
    Input::InjectPointerDown(screen);
}
void Harness::Move(Vec2 screen) {
    Input::InjectPointerMove(screen);
}
void Harness::Release(Vec2 screen) {
    Input::InjectPointerUp(screen);
}

void Harness::Tap(Vec2 screen) {
    Press(screen);
    Step();
    Release(screen);
    Step();
}

void Harness::Drag(Vec2 from, Vec2 to, int steps) {
    Press(from);
    Step();
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps the moves land at 0.2, 0.4 and so on to 1.0, so the pointer already rests
        // on the target before the release.
        Move(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    Release(to);
    Step();
}

void Harness::PressKey(KeyCode key) {
    Input::InjectKeyDown(key);
    Step();
    Input::InjectKeyUp(key);
    Step();
}

}  // namespace engine
