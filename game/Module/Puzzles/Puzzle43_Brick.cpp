/*
 * Lets the player drag a brick over its level's grid and brings it to rest on whole cells. A press
 * rebuilds the occupancy grid, works out the limits and stores the grab offset. While the drag
 * lasts, each update moves the brick along one axis within those limits. The release snaps it and
 * asks the level whether the target is on the exit.
 */
#include "game/Module/Puzzles/Puzzle43_Brick.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/Password.h"
#include "game/Module/Puzzles/Puzzle43.h"
#include "game/Module/Puzzles/Puzzle43_Level.h"

namespace {

int Cell(float v) {
    return static_cast<int>(std::nearbyint(v));
}

std::string Whole(float v) {
    return std::to_string(static_cast<int>(v));
}

}  // namespace

engine::Vec3 Puzzle43_Brick::vPOS() const {
    const engine::Vec3 p = GetTransform()->LocalPosition();
    return {p.x, p.y, 0};
}

void Puzzle43_Brick::vPOS(engine::Vec3 value) {
    GetTransform()->SetLocalPosition({value.x, value.y, 0});
}

int Puzzle43_Brick::iX() const {
    return Cell(vPOS().x);
}

int Puzzle43_Brick::iY() const {
    return Cell(vPOS().y);
}

int Puzzle43_Brick::Width() const {
    // The size is cut to a whole number, then raised to 1 if needed: 2.7 covers two cells and 0.5
    // still covers one.
    return std::max(static_cast<int>(vSIZE.x), 1);
}

int Puzzle43_Brick::Height() const {
    return std::max(static_cast<int>(vSIZE.y), 1);
}

void Puzzle43_Brick::OnCreate() {
    if (!thisTran) thisTran = GetTransform();
    // Snapped before it is stored, so the position ResetLevel restores lies on whole cells: a
    // brick placed at 1.9 starts and resets at 2.
    Snap();
    vOriginalPos = vPOS().XY();
}

void Puzzle43_Brick::OnStart() {
    thisInput.Init(thisCamera.Get());
}

void Puzzle43_Brick::Snap() {
    vPOS({static_cast<float>(iX()), static_cast<float>(iY()), 0});
}

engine::Vec2 Puzzle43_Brick::PointerOnLevel() const {
    const engine::Vec2 screen = engine::Input::PointerPosition();
    const engine::Camera* camera = thisCamera.Get();
    if (!camera) return screen;
    const engine::Vec3 world = camera->ScreenToWorldPoint(screen);
    // Brick positions are local to the parent, so the pointer is brought into the same space;
    // without this a shifted or scaled level would make the brick move differently from the
    // finger.
    const engine::Transform* level = GetTransform()->Parent();
    return level ? level->InverseTransformPoint(world).XY() : world.XY();
}

Puzzle43Rules::Rect Puzzle43_Brick::Cells() const {
    return {iX(), iY(), Width(), Height()};
}

// A brick outside any level has nowhere to go.
int Puzzle43_Brick::GetMinX(int x, int y) const {
    const Puzzle43_Level* l = thisLevel.Get();
    return l ? Puzzle43Rules::MinX(l->ARRAY_BRICK_PLACE, l->iArraySizeX, l->iArraySizeY, x, y) : x;
}

// Looks along row y only, while UpdateLimitValue takes every covered row into account. The result
// is for the origin: with column 6 blocked and a width of 2, the origin may reach 4.
int Puzzle43_Brick::GetMaxX(int x, int y) const {
    const Puzzle43_Level* l = thisLevel.Get();
    return l ? Puzzle43Rules::MaxX(l->ARRAY_BRICK_PLACE, l->iArraySizeX, l->iArraySizeY, x, y,
                                   Width())
             : x;
}

int Puzzle43_Brick::GetMinY(int x, int y) const {
    const Puzzle43_Level* l = thisLevel.Get();
    return l ? Puzzle43Rules::MinY(l->ARRAY_BRICK_PLACE, l->iArraySizeX, l->iArraySizeY, x, y) : y;
}

int Puzzle43_Brick::GetMaxY(int x, int y) const {
    const Puzzle43_Level* l = thisLevel.Get();
    return l ? Puzzle43Rules::MaxY(l->ARRAY_BRICK_PLACE, l->iArraySizeX, l->iArraySizeY, x, y,
                                   Height())
             : y;
}

void Puzzle43_Brick::UpdateLimitValue() {
    Puzzle43Rules::Limits l{iX(), iX(), iY(), iY()};
    // The brick's own cells are marked in this grid too, but the searches start just outside its
    // rectangle, so it does not block itself.
    if (const Puzzle43_Level* level = thisLevel.Get())
        l = Puzzle43Rules::LimitsOf(level->ARRAY_BRICK_PLACE, level->iArraySizeX,
                                    level->iArraySizeY, Cells());
    iLimit_MinX = static_cast<float>(l.minX);
    iLimit_MaxX = static_cast<float>(l.maxX);
    iLimit_MinY = static_cast<float>(l.minY);
    iLimit_MaxY = static_cast<float>(l.maxY);
    TheDataManager::DebugLog("X: " + Whole(iLimit_MinX) + "-" + Whole(iLimit_MaxX) +
                             ", Y: " + Whole(iLimit_MinY) + "-" + Whole(iLimit_MaxY));
}

void Puzzle43_Brick::OnPress(const engine::PointerEvent&) {
    Puzzle43_Level* level = thisLevel.Get();
    if (!level) return;
    // A skipped puzzle keeps its unfinished level on screen; its bricks stay where they are.
    if (const Puzzle43* puzzle = level->thisPuzzle.Get(); puzzle && puzzle->IsInputLocked()) return;
    // The limits below are read from the grid, so it must first match where the bricks are now.
    level->UpdateArrayBrickPlace();
    for (int x = iX(); x < iX() + Width(); ++x)
        for (int y = iY(); y < iY() + Height(); ++y)
            TheDataManager::DebugLog(std::to_string(x) + std::to_string(y) + ": " +
                                     (level->isCheckBrickAt(x, y) ? "True" : "False") + ":");
    UpdateLimitValue();
    isDragging = true;
    // Brick minus pointer, added back on each update so the brick does not jump to the finger: a
    // brick at x 2 grabbed at 2.4 keeps an offset of -0.4.
    vOffset = vPOS().XY() - PointerOnLevel();
    Password::PlayClip(level->auTouchDownBick);
}

void Puzzle43_Brick::OnUpdate() {
    Puzzle43_Level* level = thisLevel.Get();
    if (!isDragging || !level) return;
    level->UpdateArrayBrickPlace();
    thisInput.Update();
    vDragging = PointerOnLevel() + vOffset;
    engine::Vec3 p = vPOS();
    using Kind = DetectingInput::KIND_OF_INPUT;
    // Only the swipe's coordinate changes; the other keeps its present value. With x limits 1 to
    // 4, a drag to 5.3 stops at 4.
    switch (thisInput.eKIND_OF_INPUT()) {
        case Kind::Up:
        case Kind::Down:
            p.y = std::clamp(vDragging.y, iLimit_MinY, iLimit_MaxY);
            break;
        case Kind::Left:
        case Kind::Right:
            p.x = std::clamp(vDragging.x, iLimit_MinX, iLimit_MaxX);
            break;
        default:
            // With no direction to follow, the brick stays where it is.
            return;
    }
    vPOS(p);
}

void Puzzle43_Brick::OnRelease(const engine::PointerEvent&) {
    Puzzle43_Level* level = thisLevel.Get();
    // Also ends here when the press was refused, as on a locked puzzle, or when ResetLevel
    // cancelled the drag.
    if (!isDragging || !level) return;
    level->UpdateArrayBrickPlace();
    isDragging = false;
    // Must come before CheckFinish, whose exit test allows less than 0.2: a target let go at 3.6
    // would miss an exit at 4, but snapped to 4 it counts.
    Snap();
    Password::PlayClip(level->auTouchUpBrick);
    level->CheckFinish();
}

KEYHOLE_REFLECT(Puzzle43_Brick, engine::Component, FIELD(thisLevel), FIELD(thisCamera),
                FIELD(vSIZE), FIELD(thisInput))
