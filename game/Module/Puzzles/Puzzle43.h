#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

namespace engine {
class SpriteRenderer;
}
class Puzzle43_Level;

/// A series of sliding-block boards played in order; each finished board is remembered in
/// the stored settings, and a row of dots shows how far the player is.
class Puzzle43 : public Password {
  public:
    std::vector<engine::Ref<Puzzle43_Level>> LIST_LEVELS;
    /// One dot per level: white up to the current level, grey after it.
    std::vector<engine::Ref<engine::SpriteRenderer>> LIST_LEVEL_DOTS;
    int iCurrentLevel = 1;

    int iCURRENT_LEVEL() const { return iCurrentLevel; }
    void iCURRENT_LEVEL(int value);

    /// Shows the first unfinished level (the solved flag was read when created).
    void OnStart() override;
    /// Solved once every level is complete; asks for the rating popup each time it finds so.
    void CheckFinish() override;
    /// Puts the current level's bricks back; finished levels stay finished.
    void ResetPuzzle() override;

    /// The first unfinished level is shown and current; every other level is hidden.
    void UpdateLevelStatus();
};
