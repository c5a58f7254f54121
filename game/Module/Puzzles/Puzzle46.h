#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

namespace engine {
class Transform;
}

/// Cards dragged onto marks (each card carries its own drag component); card i belongs on
/// point i. The check runs on each press, so it sees where the previous drag left the cards.
class Puzzle46 : public Password {
  public:
    std::vector<engine::Ref<engine::Transform>> Cards;
    std::vector<engine::Ref<engine::Transform>> CorrectPoints;

    void OnUpdate() override;
    void CheckFinish() override;
    /// Card i on point i, for every card (lists of unequal length never are).
    bool IsSolved() const;
};
