#pragma once

namespace engine {

/// Scalar helpers; angles in degrees.
class Mathf {
  public:
    static constexpr float Pi = 3.14159265358979f;
    static constexpr float Deg2Rad = Pi / 180.f;
    static constexpr float Rad2Deg = 180.f / Pi;

    /// a + (b - a) * t with t clamped to 0..1.
    static float Lerp(float a, float b, float t);
    /// a + (b - a) * t without clamping.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// `value` limited to min..max.
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    /// `value` limited to 0..1.
    static float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
    /// Moves `current` towards `target` by at most `maxDelta`.
    static float MoveTowards(float current, float target, float maxDelta);
    /// True when a and b differ by less than a small relative tolerance.
    static bool Approximately(float a, float b);
    /// Shortest signed difference from angle `current` to angle `target`, in -180..180.
    static float DeltaAngle(float current, float target);
    /// `t` wrapped into 0..length.
    static float Repeat(float t, float length);
    /// Interpolates angles the short way round.
    static float LerpAngle(float a, float b, float t);
    /// Moves an angle towards a target angle by at most `maxDelta` degrees.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
};

}  // namespace engine
