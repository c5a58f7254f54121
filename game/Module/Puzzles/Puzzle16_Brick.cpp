/*
 * Turns a pointer drag into a slide along one axis of the board's grid. A press stores the gap
 * between brick and pointer; each update during the drag recomputes the free range from the
 * board's occupancy, clamps the brick into it and notifies the board. A release rounds the brick
 * to a whole cell. The cell is not stored but derived from the local position, so in mid-drag the
 * brick counts as being in its nearest cell.
 */
#include "game/Module/Puzzles/Puzzle16_Brick.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "game/Module/Password.h"
#include "game/Module/Puzzles/Puzzle16.h"

namespace {

// Rounds by the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5 gives 4.
int Cell(float v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

engine::Vec3 Puzzle16_Brick::vPOS() const {
    const engine::Vec3 p = GetTransform()->LocalPosition();
    return {p.x, p.y, 0};
}

void Puzzle16_Brick::vPOS(engine::Vec3 value) {
    GetTransform()->SetLocalPosition({value.x, value.y, 0});
}

int Puzzle16_Brick::iX() const {
    return Cell(vPOS().x);
}

int Puzzle16_Brick::iY() const {
    return Cell(vPOS().y);
}

int Puzzle16_Brick::Length() const {
    return Cells().Length();
}

// Snapping comes first so that the remembered start is a whole cell even if the brick was placed
// slightly off.
void Puzzle16_Brick::OnCreate() {
    if (!thisTran) thisTran = GetTransform();
    Snap();
    vOrignalPos = vPOS().XY();
}

void Puzzle16_Brick::Snap() {
    vPOS({static_cast<float>(iX()), static_cast<float>(iY()), 0});
}

// Going through the parent's inverse keeps the drag right on a moved or scaled board. With no
// camera the raw screen position is returned, unconverted.
engine::Vec2 Puzzle16_Brick::PointerOnBoard() const {
    const engine::Vec2 screen = engine::Input::PointerPosition();
    const engine::Camera* camera = thisCamera.Get();
    if (!camera) return screen;
    const engine::Vec3 world = camera->ScreenToWorldPoint(screen);
    const engine::Transform* board = GetTransform()->Parent();
    return board ? board->InverseTransformPoint(world).XY() : world.XY();
}

// The size is cut to whole cells: (3, 0) gives runX 3 and runY 0, a horizontal brick of length 3.
Puzzle16Rules::Brick Puzzle16_Brick::Cells() const {
    return {iX(), iY(), static_cast<int>(vSIZE.x), static_cast<int>(vSIZE.y), iArea_ToX, iArea_ToY};
}

// Writes only the pair of limits on the brick's own axis; the other pair keeps its old values, and
// OnUpdate does not read it.
void Puzzle16_Brick::UpdateLimitValue() {
    const Puzzle16* board = thisPuzzle.Get();
    if (!board) return;
    const auto [min, max] = Puzzle16Rules::Limits(board->ARRAY_BRICK_PLACE, board->iArraySizeX,
                                                  board->iArraySizeY, Cells());
    if (IsHorizontal()) {
        iLimit_MinX = static_cast<float>(min);
        iLimit_MaxX = static_cast<float>(max);
    } else {
        iLimit_MinY = static_cast<float>(min);
        iLimit_MaxY = static_cast<float>(max);
    }
}

void Puzzle16_Brick::OnPress(const engine::PointerEvent&) {
    Puzzle16* board = thisPuzzle.Get();
    if (!board || board->IsInputLocked()) return;
    isDragging = true;
    // Keeps the grip point: a brick at 2 pressed at 2.4 stores -0.4, so a pointer at 3.4 asks for
    // 3 and the brick does not jump to the finger.
    vOffset = vPOS().XY() - PointerOnBoard();
    Password::PlayClip(board->auTouchDownBick);
}

void Puzzle16_Brick::OnUpdate() {
    Puzzle16* board = thisPuzzle.Get();
    if (!isDragging || !board) return;
    UpdateLimitValue();
    vDragging = PointerOnBoard() + vOffset;
    engine::Vec3 p = vPOS();
    // The scans start at the brick's own cell, so min <= max always holds.
    if (IsHorizontal())
        p.x = std::clamp(vDragging.x, iLimit_MinX, iLimit_MaxX);
    else
        p.y = std::clamp(vDragging.y, iLimit_MinY, iLimit_MaxY);
    // The position is written before the board is notified, so whatever the board reads from this
    // brick is already the new cell.
    vPOS(p);
    board->UpdateArrayBrickPlace();
}

void Puzzle16_Brick::OnRelease(const engine::PointerEvent&) {
    // A press refused by a locked board never set the flag, so its release neither snaps nor plays
    // a sound.
    if (!isDragging) return;
    isDragging = false;
    Snap();
    if (Puzzle16* board = thisPuzzle.Get()) {
        board->UpdateArrayBrickPlace();
        Password::PlayClip(board->auTouchUpBrick);
    }
}

KEYHOLE_REFLECT(Puzzle16_Brick, engine::Component, FIELD(thisPuzzle), FIELD(thisCamera),
                FIELD(vSIZE), FIELD(iArea_ToX), FIELD(iArea_ToY))
