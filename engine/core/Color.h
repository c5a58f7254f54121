/*
 * Plain RGBA value usable in constant expressions; the channels are stored unclamped, and only
 * Lerp limits its t.
 */
#pragma once

namespace engine {

/// A colour with float channels in 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const Color&) const = default;

    /// Channel-wise interpolation with t clamped to 0..1.
    static constexpr Color Lerp(Color x, Color y, float t) {
        // NaN fails both comparisons and passes through into every channel.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Black at zero alpha, so Lerp from here to White at 0.5 gives half-transparent grey, {0.5,
    // 0.5, 0.5, 0.5}.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
