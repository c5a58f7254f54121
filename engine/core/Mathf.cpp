/*
 * Provides interpolation, clamping and stepping for plain numbers and for angles in degrees. The
 * angle functions rest on DeltaAngle, which uses Repeat to find the shorter way round.
 */
#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Mathf::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Mathf::Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}

int Mathf::Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Mathf::Approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger value; the second term keeps it above 0, so that two
    // zeros pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * scale, 1.1754944e-38f * 8.f);
}

float Mathf::Repeat(float t, float length) {
    if (length <= 0) return 0;
    // For t = -90 and length = 360 the floor is -1, giving 270. The clamp catches rounding at the
    // ends.
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    // From 350 to 10, Repeat gives 20; from 10 to 350 it gives 340, which becomes -20.
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta, not target: from 350 to 10 by 5 it heads for 370 and returns 355.
    return MoveTowards(current, current + delta, maxDelta);
}

}  // namespace engine
