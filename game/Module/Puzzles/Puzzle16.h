#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Module/Password.h"

class Puzzle16_Brick;

/// A sliding-block board: bricks slide along their own axis on a grid until the yellow brick
/// reaches the exit. Cells are whole local units of the board.
class Puzzle16 : public Password {
  public:
    int iArraySizeX = 8;
    int iArraySizeY = 6;
    /// Occupancy, indexed [x][y]; rebuilt from the bricks' cells.
    std::vector<std::vector<bool>> ARRAY_BRICK_PLACE;
    std::vector<engine::Ref<Puzzle16_Brick>> LIST_BRICK;
    engine::Ref<Puzzle16_Brick> thisYellowBrick;
    /// The exit the yellow brick must reach.
    engine::Ref<engine::Transform> tranCheckPoint;
    std::shared_ptr<const engine::AudioClipAsset> auTouchDownBick;
    std::shared_ptr<const engine::AudioClipAsset> auTouchUpBrick;

    void OnCreate() override;
    void OnStart() override;
    /// Checks the answer on every release, after the released brick has snapped.
    void OnUpdate() override;
    void CheckFinish() override;
    /// Every brick back to its starting cell; no sound.
    void ResetPuzzle() override;

    /// Clears the grid and marks each brick's run of cells.
    void UpdateArrayBrickPlace();
    /// Off the grid, past the brick's authored area, or taken.
    bool isCheckBrickAt(int x, int y, const Puzzle16_Brick* brick) const;

  private:
    void MakeGrid();
};
