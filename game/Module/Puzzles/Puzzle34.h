#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

class Puzzle34_Num;

/// Counters moved in pairs by buttons; solved when every counter shows its answer.
class Puzzle34 : public Password {
  public:
    std::vector<engine::Ref<Puzzle34_Num>> LIST_NUMS;

    void CheckFinish() override;
    /// Every counter shows its answer (a board without counters never does).
    bool IsSolved() const;
    /// Every counter back to its start value; no sound.
    void ResetPuzzle() override;
};
