/*
 * Holds one board: it marks the cells its bricks cover, tells whether a cell is blocked, and
 * records completion in the stored settings. The grid is only a copy of the bricks' positions, so
 * it must be rebuilt after a brick moves and before it is read. A brick's release leads to
 * CheckFinish, which saves the result and lets the puzzle choose the next level.
 */
#include "game/Module/Puzzles/Puzzle43_Level.h"

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Settings.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/Password.h"
#include "game/Module/Puzzles/Puzzle43.h"
#include "game/Module/Puzzles/Puzzle43_Brick.h"

bool Puzzle43_Level::isComplete() const {
    // Read from the settings on each call, so levels sharing a strID would be finished together.
    return engine::Settings::GetInt(strID) > 0;
}

void Puzzle43_Level::OnCreate() {
    if (!thisOBJ) thisOBJ = GetObject();
    // Sets the grid's dimensions; later rebuilds clear the cells but keep the size, so iArraySizeX
    // and iArraySizeY must be set by now.
    ARRAY_BRICK_PLACE = Puzzle43Rules::EmptyGrid(iArraySizeX, iArraySizeY);
}

void Puzzle43_Level::OnStart() {
    UpdateArrayBrickPlace();
}

void Puzzle43_Level::UpdateArrayBrickPlace() {
    for (auto& column : ARRAY_BRICK_PLACE) column.assign(column.size(), false);
    for (const auto& ref : LIST_BRICK)
        if (const Puzzle43_Brick* brick = ref.Get())
            Puzzle43Rules::Mark(ARRAY_BRICK_PLACE, brick->Cells());
}

bool Puzzle43_Level::isCheckBrickAt(int x, int y) const {
    return Puzzle43Rules::IsBlocked(ARRAY_BRICK_PLACE, iArraySizeX, iArraySizeY, x, y);
}

void Puzzle43_Level::CheckFinish() {
    const Puzzle43_Brick* target = thisTargetBrick.Get();
    const engine::Transform* exit = tranRed_CheckPoint.Get();
    if (!target || !exit) return;
    if (!Puzzle43Rules::IsOnExit(target->vPOS(), exit->LocalPosition())) return;
    // Stored before the puzzle is told, because UpdateLevelStatus asks isComplete and would
    // otherwise pick this level again.
    engine::Settings::SetInt(strID, 1);
    TheDataManager::SaveSettings();
    if (Puzzle43* puzzle = thisPuzzle.Get()) {
        puzzle->UpdateLevelStatus();
        puzzle->CheckFinish();
        puzzle->UpdateLevelStatus();
    }
    Password::PlayClip(auFinish);
}

void Puzzle43_Level::ResetLevel() {
    for (const auto& ref : LIST_BRICK) {
        if (Puzzle43_Brick* brick = ref.Get()) {
            // Ends a drag under way, or the next update could pull the brick away from its start
            // again.
            brick->isDragging = false;
            brick->vPOS({brick->vOriginalPos.x, brick->vOriginalPos.y, 0});
            UpdateArrayBrickPlace();
        }
    }
}

KEYHOLE_REFLECT(Puzzle43_Level, engine::Component, FIELD(strID), FIELD(thisPuzzle),
                FIELD(iLevelIndex), FIELD(iArraySizeX), FIELD(iArraySizeY), FIELD(LIST_BRICK),
                FIELD(thisTargetBrick), FIELD(tranRed_CheckPoint), FIELD(auFinish), FIELD(thisOBJ),
                FIELD(auTouchDownBick), FIELD(auTouchUpBrick))
