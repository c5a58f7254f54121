#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

class Puzzle21_Circle;

/// Circles turned freely by the finger until each one's mark reaches its target; checked on
/// every release on a circle.
class Puzzle21 : public Password {
  public:
    std::vector<engine::Ref<Puzzle21_Circle>> LIST_CIRCLE;

    void CheckFinish() override;
    /// Every circle's mark on its target (a puzzle without circles never is).
    bool IsSolved() const;
};
