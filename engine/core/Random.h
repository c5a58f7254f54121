#pragma once

#include <cstdint>

namespace engine {

/// Process-wide seedable random source (main thread only).
class Random {
  public:
    /// Restarts the sequence from `seed`.
    static void Seed(std::uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [min, max] (either order).
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float Value();
};

}  // namespace engine
