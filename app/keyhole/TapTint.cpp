/*
 * Counts the taps on an object and colours its sprite from that count, so the count alone decides
 * the colour.
 */
#include "TapTint.h"

#include <array>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

void TapTint::OnTap(const engine::PointerEvent&) {
    static constexpr std::array<engine::Color, 3> kCycle{engine::Color{0.3f, 1, 0.3f, 1},
                                                         engine::Color{0.4f, 0.6f, 1, 1},
                                                         engine::Color{1, 1, 1, 1}};
    // Counted even when the object has no sprite. Taps 1, 2 and 3 take entries 0, 1 and 2; tap 4
    // starts over.
    ++taps;
    if (auto* sprite = GetObject()->GetComponent<engine::SpriteRenderer>())
        sprite->color = kCycle[static_cast<std::size_t>(taps - 1) % kCycle.size()];
}
