#include "game/Module/Puzzles/Puzzle43_Level.h"

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Settings.h"
#include "game/Module/Password.h"
#include "game/Module/Puzzles/Puzzle43.h"
#include "game/Module/Puzzles/Puzzle43_Brick.h"

namespace {

constexpr float kOnExit = 0.2f;

}  // namespace

bool Puzzle43_Level::isComplete() const {
    return engine::Settings::GetInt(strID) > 0;
}

void Puzzle43_Level::OnCreate() {
    if (!thisOBJ) thisOBJ = GetObject();
    const int w = iArraySizeX > 0 ? iArraySizeX : 0;
    const int h = iArraySizeY > 0 ? iArraySizeY : 0;
    ARRAY_BRICK_PLACE.assign(static_cast<std::size_t>(w),
                             std::vector<bool>(static_cast<std::size_t>(h), false));
}

void Puzzle43_Level::OnStart() {
    UpdateArrayBrickPlace();
}

void Puzzle43_Level::UpdateArrayBrickPlace() {
    for (auto& column : ARRAY_BRICK_PLACE) column.assign(column.size(), false);
    for (const auto& ref : LIST_BRICK) {
        const Puzzle43_Brick* brick = ref.Get();
        if (!brick) continue;
        for (int x = brick->iX(); x < brick->iX() + brick->Width(); ++x) {
            for (int y = brick->iY(); y < brick->iY() + brick->Height(); ++y) {
                // A brick authored partly off the board marks only the cells that exist.
                if (x < 0 || y < 0 || x >= static_cast<int>(ARRAY_BRICK_PLACE.size())) continue;
                auto& column = ARRAY_BRICK_PLACE[static_cast<std::size_t>(x)];
                if (y < static_cast<int>(column.size())) column[static_cast<std::size_t>(y)] = true;
            }
        }
    }
}

bool Puzzle43_Level::isCheckBrickAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= iArraySizeX || y >= iArraySizeY) return true;
    if (x >= static_cast<int>(ARRAY_BRICK_PLACE.size())) return true;
    const auto& column = ARRAY_BRICK_PLACE[static_cast<std::size_t>(x)];
    return y >= static_cast<int>(column.size()) || column[static_cast<std::size_t>(y)];
}

void Puzzle43_Level::CheckFinish() {
    const Puzzle43_Brick* target = thisTargetBrick.Get();
    const engine::Transform* exit = tranRed_CheckPoint.Get();
    if (!target || !exit) return;
    if (Password::Distance(target->vPOS(), exit->LocalPosition()) >= kOnExit) return;
    engine::Settings::SetInt(strID, 1);
    engine::Settings::Save();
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
