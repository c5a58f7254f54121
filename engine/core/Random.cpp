/*
 * All draws come from one shared engine with a fixed starting seed, so the same calls in the same
 * order repeat the same numbers.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine{5489u};
    return engine;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // Draws from the incomplete last block are thrown away; for a span of 6 these are the top four
    // values.
    std::uint64_t draw;
    do {
        draw = Engine()();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the result reach 1.
    return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace engine
