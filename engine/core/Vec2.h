#pragma once

#include <cmath>

namespace engine {

/// A 2D vector of floats (world units or pixels).
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec2&) const = default;

    /// Length of the vector.
    float Length() const { return std::sqrt(x * x + y * y); }
    /// The vector scaled to length 1 (zero stays zero).
    Vec2 Normalized() const {
        float len = Length();
        return len > 1e-6f ? *this / len : Vec2{};
    }
    /// Dot product.
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    /// Linear interpolation with t clamped to 0..1.
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    /// Moves `current` towards `target` by at most `maxDelta`.
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
        Vec2 d = target - current;
        float len = d.Length();
        if (len <= maxDelta || len < 1e-9f) return target;
        return current + d / len * maxDelta;
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

}  // namespace engine
