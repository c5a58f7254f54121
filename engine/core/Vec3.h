#pragma once

#include <cmath>

#include "engine/core/Vec2.h"

namespace engine {

/// A 3D vector of floats; z is the axis out of the screen.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue = 0)
        : x(xValue), y(yValue), z(zValue) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    /// The x and y parts.
    constexpr Vec2 XY() const { return {x, y}; }
    /// Length of the vector.
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    /// The vector scaled to length 1 (zero stays zero).
    Vec3 Normalized() const {
        float len = Length();
        return len > 1e-6f ? *this / len : Vec3{};
    }
    /// Component-wise product.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Dot product.
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross product.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Distance between two points.
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    /// Linear interpolation with t clamped to 0..1.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    /// Moves `current` towards `target` by at most `maxDelta`.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float len = d.Length();
        if (len <= maxDelta || len < 1e-9f) return target;
        return current + d / len * maxDelta;
    }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

}  // namespace engine
