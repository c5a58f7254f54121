/*
 * Keeps the occupancy grid of a sliding-block board and unlocks the puzzle when the yellow brick
 * is at the exit. The grid is derived from the bricks' cells and is not updated by itself:
 * UpdateArrayBrickPlace has to run after bricks have moved. Blocking questions pass through
 * isCheckBrickAt to Puzzle16Rules and are answered from the last rebuild.
 */
#include "game/Module/Puzzles/Puzzle16.h"

#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Puzzles/Puzzle16_Brick.h"

void Puzzle16::MakeGrid() {
    ARRAY_BRICK_PLACE = Puzzle16Rules::EmptyGrid(iArraySizeX, iArraySizeY);
}

void Puzzle16::OnCreate() {
    Password::OnCreate();
    MakeGrid();
}

void Puzzle16::OnStart() {
    Password::OnStart();
    UpdateArrayBrickPlace();
}

void Puzzle16::UpdateArrayBrickPlace() {
    // A negative width counts as 0 here, just as in EmptyGrid, so the comparison agrees with the
    // grid MakeGrid builds.
    if (ARRAY_BRICK_PLACE.size() != static_cast<std::size_t>(iArraySizeX > 0 ? iArraySizeX : 0))
        MakeGrid();
    for (auto& column : ARRAY_BRICK_PLACE) column.assign(column.size(), false);
    for (const auto& ref : LIST_BRICK)
        if (const Puzzle16_Brick* brick = ref.Get())
            Puzzle16Rules::Mark(ARRAY_BRICK_PLACE, iArraySizeX, iArraySizeY, brick->Cells());
}

bool Puzzle16::isCheckBrickAt(int x, int y, const Puzzle16_Brick* brick) const {
    // Without a brick only the board's edges and the taken cells block; with one, the limit of its
    // authored area counts too.
    if (!brick)
        return Puzzle16Rules::IsBlocked(ARRAY_BRICK_PLACE, iArraySizeX, iArraySizeY, x, y, nullptr);
    const Puzzle16Rules::Brick cells = brick->Cells();
    return Puzzle16Rules::IsBlocked(ARRAY_BRICK_PLACE, iArraySizeX, iArraySizeY, x, y, &cells);
}

void Puzzle16::OnUpdate() {
    // Pointer hooks run before updates, so the released brick has already snapped.
    if (!IsInputLocked() && IsRelease()) CheckFinish();
}

void Puzzle16::CheckFinish() {
    const Puzzle16_Brick* yellow = thisYellowBrick.Get();
    const engine::Transform* exit = tranCheckPoint.Get();
    if (!yellow || !exit) return;
    if (Puzzle16Rules::IsAtExit(yellow->GetTransform()->Position(), exit->Position()))
        UNLOCKED(true);
}

void Puzzle16::ResetPuzzle() {
    for (const auto& ref : LIST_BRICK) {
        if (Puzzle16_Brick* brick = ref.Get()) {
            brick->isDragging = false;
            brick->vPOS({brick->vOrignalPos.x, brick->vOrignalPos.y, 0});
        }
    }
    // The marks still describe the cells the bricks have just left, so they are rebuilt before the
    // next blocking question.
    UpdateArrayBrickPlace();
}

KEYHOLE_REFLECT(Puzzle16, Password, FIELD(iArraySizeX), FIELD(iArraySizeY), FIELD(LIST_BRICK),
                FIELD(thisYellowBrick), FIELD(tranCheckPoint), FIELD(auTouchDownBick),
                FIELD(auTouchUpBrick))

static const bool kPuzzle16Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle16>();
