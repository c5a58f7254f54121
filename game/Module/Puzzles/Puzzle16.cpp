#include "game/Module/Puzzles/Puzzle16.h"

#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Puzzles/Puzzle16_Brick.h"

namespace {

constexpr float kExitReach = 0.5f;

}  // namespace

void Puzzle16::MakeGrid() {
    // An authored size below one cell leaves an empty board, where every cell is blocked.
    const int w = iArraySizeX > 0 ? iArraySizeX : 0;
    const int h = iArraySizeY > 0 ? iArraySizeY : 0;
    ARRAY_BRICK_PLACE.assign(static_cast<std::size_t>(w),
                             std::vector<bool>(static_cast<std::size_t>(h), false));
}

void Puzzle16::OnCreate() {
    Password::OnCreate();
    MakeGrid();
}

void Puzzle16::OnStart() {
    Password::OnStart();
    UpdateArrayBrickPlace();
}

void Puzzle16::Mark(int x, int y) {
    // A brick authored partly off the board marks only the cells that exist.
    if (x < 0 || y < 0 || x >= iArraySizeX || y >= iArraySizeY) return;
    if (static_cast<std::size_t>(x) >= ARRAY_BRICK_PLACE.size()) return;
    auto& column = ARRAY_BRICK_PLACE[static_cast<std::size_t>(x)];
    if (static_cast<std::size_t>(y) < column.size()) column[static_cast<std::size_t>(y)] = true;
}

void Puzzle16::UpdateArrayBrickPlace() {
    if (ARRAY_BRICK_PLACE.size() != static_cast<std::size_t>(iArraySizeX > 0 ? iArraySizeX : 0))
        MakeGrid();
    for (auto& column : ARRAY_BRICK_PLACE) column.assign(column.size(), false);
    for (const auto& ref : LIST_BRICK) {
        const Puzzle16_Brick* brick = ref.Get();
        if (!brick) continue;
        const int x = brick->iX();
        const int y = brick->iY();
        for (int i = 0; i < static_cast<int>(brick->vSIZE.x); ++i) Mark(x + i, y);
        for (int j = 0; j < static_cast<int>(brick->vSIZE.y); ++j) Mark(x, y + j);
    }
}

bool Puzzle16::isCheckBrickAt(int x, int y, const Puzzle16_Brick* brick) const {
    if (x < 0 || y < 0 || x >= iArraySizeX || y >= iArraySizeY) return true;
    if (brick && brick->IsHorizontal() && x > brick->iArea_ToX) return true;
    if (brick && !brick->IsHorizontal() && y > brick->iArea_ToY) return true;
    if (static_cast<std::size_t>(x) >= ARRAY_BRICK_PLACE.size()) return true;
    const auto& column = ARRAY_BRICK_PLACE[static_cast<std::size_t>(x)];
    return static_cast<std::size_t>(y) >= column.size() || column[static_cast<std::size_t>(y)];
}

void Puzzle16::OnUpdate() {
    // Pointer hooks run before updates, so the released brick has already snapped.
    if (!IsInputLocked() && IsRelease()) CheckFinish();
}

void Puzzle16::CheckFinish() {
    const Puzzle16_Brick* yellow = thisYellowBrick.Get();
    const engine::Transform* exit = tranCheckPoint.Get();
    if (!yellow || !exit) return;
    if (Distance(yellow->GetTransform()->Position(), exit->Position()) < kExitReach) UNLOCKED(true);
}

void Puzzle16::ResetPuzzle() {
    for (const auto& ref : LIST_BRICK) {
        if (Puzzle16_Brick* brick = ref.Get()) {
            brick->isDragging = false;
            brick->vPOS({brick->vOrignalPos.x, brick->vOrignalPos.y, 0});
        }
    }
    UpdateArrayBrickPlace();
}

KEYHOLE_REFLECT(Puzzle16, Password, FIELD(iArraySizeX), FIELD(iArraySizeY), FIELD(LIST_BRICK),
                FIELD(thisYellowBrick), FIELD(tranCheckPoint), FIELD(auTouchDownBick),
                FIELD(auTouchUpBrick))

static const bool kPuzzle16Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle16>();
