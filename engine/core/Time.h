#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// The world's clocks. Game time is scaled by the time scale; real time is not. Headless runs use
/// a virtual clock that advances by a fixed step per frame, so every run is repeatable; the window
/// front end switches to the real clock.
class Time {
  public:
    /// Game seconds the current frame advanced (scaled by TimeScale).
    static float DeltaTime();
    /// Real seconds the current frame advanced.
    static float UnscaledDeltaTime();
    /// Game seconds since the world started.
    static double GameTime();
    /// Real seconds since the world started.
    static double RealtimeSinceStartup();
    /// The fixed physics step, 0.02 s.
    static float FixedDeltaTime() { return 0.02f; }
    /// Number of the current frame; 0 before the first frame, 1 during the first.
    static std::uint64_t FrameCount();
    static float TimeScale();
    /// Sets the game-time scale (negative values are taken as 0).
    static void SetTimeScale(float scale);
    static int TargetFrameRate();
    /// Frame rate the front end aims for; -1 means as fast as possible.
    static void SetTargetFrameRate(int fps);

    /// Virtual clock (the default): each frame advances by `step` real seconds.
    static void UseVirtualClock(double step = 1.0 / 60.0);
    /// Real clock: each frame advances by the measured wall time (capped at 1/3 s).
    static void UseRealClock();
    static bool IsVirtualClock();
    static double VirtualStep();

    /// Local date and time as text, strftime format (default "2006-01-02 15:04:05" style).
    static std::string LocalDateTimeText(const char* format = "%Y-%m-%d %H:%M:%S");

    /// Starts the clocks from zero (a new world does this).
    static void Reset();
    /// Advances the clocks by one frame (the world's frame step 1).
    static void AdvanceFrame();
};

}  // namespace engine
