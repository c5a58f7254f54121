#pragma once

#include "engine/core/Vec3.h"

namespace engine {

/// A unit quaternion rotation. Euler angles are degrees, applied z, then x, then y; z is the
/// screen axis, so a 2D turn is Quat::Euler(0, 0, angle) (positive turns x towards y).
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quat() = default;
    constexpr Quat(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat Identity() { return {}; }
    /// Rotation from Euler angles in degrees.
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Rotation of `degrees` about `axis`.
    static Quat AngleAxis(float degrees, Vec3 axis);
    /// Euler angles in degrees, each in 0..360.
    Vec3 EulerAngles() const;

    /// Composition: apply `o` first, then this.
    Quat operator*(const Quat& o) const;
    /// This rotation applied to a vector.
    Vec3 operator*(Vec3 v) const;

    Quat Normalized() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    static float Dot(const Quat& a, const Quat& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees between two rotations (0..180).
    static float Angle(const Quat& a, const Quat& b);
    /// Normalised linear interpolation, t clamped to 0..1, taking the short way.
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    /// Spherical interpolation, t clamped to 0..1, taking the short way.
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    /// Turns `from` towards `to` by at most `maxDegrees`.
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
};

}  // namespace engine
