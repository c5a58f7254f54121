#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class AudioClipAsset;
class Object;
}  // namespace engine
class Puzzle43;
class Puzzle43_Brick;

/// One board of a Puzzle43: rectangular bricks on a grid, done when the target brick reaches
/// the exit point. Completion is kept in the stored settings under strID.
class Puzzle43_Level : public engine::Component {
  public:
    std::string strID;
    engine::Ref<Puzzle43> thisPuzzle;
    int iLevelIndex = 1;
    int iArraySizeX = 8;
    int iArraySizeY = 6;
    /// Occupancy, indexed [x][y].
    std::vector<std::vector<bool>> ARRAY_BRICK_PLACE;
    std::vector<engine::Ref<Puzzle43_Brick>> LIST_BRICK;
    engine::Ref<Puzzle43_Brick> thisTargetBrick;
    /// The exit, compared in local coordinates.
    engine::Ref<engine::Transform> tranRed_CheckPoint;
    std::shared_ptr<const engine::AudioClipAsset> auFinish;
    /// Shown while this level is played; the level's own object unless authored.
    engine::Ref<engine::Object> thisOBJ;
    std::shared_ptr<const engine::AudioClipAsset> auTouchDownBick;
    std::shared_ptr<const engine::AudioClipAsset> auTouchUpBrick;

    /// Stored setting strID above 0.
    bool isComplete() const;

    void OnCreate() override;
    void OnStart() override;

    /// Clears the grid and marks every brick's rectangle.
    void UpdateArrayBrickPlace();
    /// Off the grid or taken.
    bool isCheckBrickAt(int x, int y) const;
    /// The target on the exit: the level is stored complete and the puzzle moves on.
    void CheckFinish();
    /// Every brick back to where it started.
    void ResetLevel();
};
