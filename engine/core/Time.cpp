/*
 * Holds one process-wide set of clocks and moves it forward once per frame. AdvanceFrame picks the
 * frame's length, either the fixed step or measured time, and derives the deltas and totals from
 * it; the getters return those stored values, so they stay the same throughout a frame.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace engine {

namespace {
struct Clock {
    double gameTime = 0;
    double realTime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float timeScale = 1;
    std::uint64_t frame = 0;
    int targetFrameRate = -1;
    bool virtualClock = true;
    double step = 1.0 / 60.0;
    std::chrono::steady_clock::time_point last{};
    bool haveLast = false;
};

Clock& State() {
    static Clock clock;
    return clock;
}
}  // namespace

float Time::DeltaTime() {
    return State().delta;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDelta;
}
double Time::GameTime() {
    return State().gameTime;
}
double Time::RealtimeSinceStartup() {
    return State().realTime;
}
std::uint64_t Time::FrameCount() {
    return State().frame;
}
float Time::TimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.f, scale);
}
int Time::TargetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}

void Time::UseVirtualClock(double step) {
    State().virtualClock = true;
    // A step of 0 or less falls back to 1/60 s, so virtual time moves forward each frame.
    State().step = step > 0 ? step : 1.0 / 60.0;
}

void Time::UseRealClock() {
    State().virtualClock = false;
    // Forgets the last reading, so time that passed before the switch is not counted as one long
    // frame.
    State().haveLast = false;
}

bool Time::IsVirtualClock() {
    return State().virtualClock;
}
double Time::VirtualStep() {
    return State().step;
}

std::string Time::LocalDateTimeText(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[128] = {};
    // strftime gives 0 when the text does not fit the 128 bytes, and the result is then an empty
    // string.
    std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

void Time::Reset() {
    Clock& c = State();
    // The choice of clock and its step survive a reset; the time scale and target frame rate
    // return to their defaults.
    bool virtualClock = c.virtualClock;
    double step = c.step;
    c = Clock{};
    c.virtualClock = virtualClock;
    c.step = step;
}

void Time::AdvanceFrame() {
    Clock& c = State();
    double dt = c.step;
    if (!c.virtualClock) {
        auto now = std::chrono::steady_clock::now();
        dt = c.haveLast ? std::chrono::duration<double>(now - c.last).count() : 0.0;
        // After a 2 s stall the clocks move on by 1/3 s, not 2 s. The first real-clock frame has
        // no earlier reading and advances by 0.
        dt = std::min(dt, 1.0 / 3.0);
        c.last = now;
        c.haveLast = true;
    }
    ++c.frame;
    c.unscaledDelta = static_cast<float>(dt);
    c.delta = static_cast<float>(dt * c.timeScale);
    c.realTime += dt;
    // With a step of 0.02 and a time scale of 0.5, real time gains 0.02 and game time 0.01.
    c.gameTime += dt * c.timeScale;
}

}  // namespace engine
