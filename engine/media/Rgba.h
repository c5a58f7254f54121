#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

/// A colour with 8-bit channels and straight (not premultiplied) alpha, as pixels are stored.
struct Rgba {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    /// Converts channels in 0..1 (clamped) to bytes.
    static Rgba FromFloats(float r, float g, float b, float a = 1.0f) {
        return Rgba{ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    }
    static std::uint8_t ToByte(float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace engine
