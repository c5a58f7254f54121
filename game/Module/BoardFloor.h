#pragma once

#include "engine/core/Component.h"

/// The fewest moves one board is meant to need, where it differs from the floor of its class
/// (a plug has one part to move, a clock two hands). Placed beside the puzzle; only
/// keyhole-check --boards reads it.
class BoardFloor : public engine::Component {
  public:
    int iFewestMoves = 0;
};
