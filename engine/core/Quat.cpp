/*
 * Builds, combines and interpolates rotations held as quaternions. Since q and -q are the same
 * rotation, Angle takes the absolute dot product and the interpolations flip one end when it is
 * negative. Rotating a vector relies on unit length, so the blends normalise their result.
 */
#include "engine/core/Quat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {
// fmod keeps the sign, so -90 stays -90 and then becomes 270. Results within 0.0001 of 360 turn
// into 0, so a tiny negative angle does not read as a full turn.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f - 1e-4f) r = 0;
    return r;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

Vec3 Quat::EulerAngles() const {
    Quat q = Normalized();
    // Sine of the x angle, valid for the y * x * z product that Euler builds; changing that order
    // means changing these formulas too. For x = 30 alone it is 2 * 0.966 * 0.259 = 0.5.
    float sx = 2.f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    if (std::fabs(sx) > 0.99999f) {
        // Gimbal lock: x is +-90 and only y+z is defined; keep z at 0 and read y from the
        // rotated x axis.
        ex = std::copysign(90.f, sx);
        ez = 0;
        Vec3 right = q * Vec3{1, 0, 0};
        ey = std::atan2(-right.z, right.x) * Mathf::Rad2Deg;
    } else {
        ex = std::asin(std::clamp(sx, -1.f, 1.f)) * Mathf::Rad2Deg;
        ey = std::atan2(2.f * (q.w * q.y + q.x * q.z), 1.f - 2.f * (q.x * q.x + q.y * q.y)) *
             Mathf::Rad2Deg;
        ez = std::atan2(2.f * (q.w * q.z + q.x * q.y), 1.f - 2.f * (q.x * q.x + q.z * q.z)) *
             Mathf::Rad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    // Short form of q * v * q^-1. A 90 degree turn about z takes (1, 0, 0) to t = (0, 1.414, 0)
    // and ends at (0, 1, 0).
    Vec3 t = Vec3::Cross(u, v) * 2.f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-9f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

float Quat::Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.f);
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0 ? -1.f : 1.f;
    Quat r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
           a.w + (b.w * sign - a.w) * t};
    return r.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
    t = Mathf::Clamp01(t);
    Quat na = a.Normalized();
    Quat nb = b.Normalized();
    float d = Dot(na, nb);
    if (d < 0) {
        nb = {-nb.x, -nb.y, -nb.z, -nb.w};
        d = -d;
    }
    // Below about 3.6 degrees apart, sin(theta) gets too small to divide by accurately, and a
    // straight blend is nearly the same.
    if (d > 0.9995f) return Lerp(na, nb, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{na.x * wa + nb.x * wb, na.y * wa + nb.y * wb, na.z * wa + nb.z * wb,
                na.w * wa + nb.w * wb}
        .Normalized();
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // The cap at 1 prevents overshoot: 30 of 90 degrees gives t = 1/3, 30 of 20 gives 1.
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace engine
