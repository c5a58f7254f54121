#include "game/Module/Puzzles/Puzzle43_Brick.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/Password.h"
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
    return std::max(static_cast<int>(vSIZE.x), 1);
}

int Puzzle43_Brick::Height() const {
    return std::max(static_cast<int>(vSIZE.y), 1);
}

void Puzzle43_Brick::OnCreate() {
    if (!thisTran) thisTran = GetTransform();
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
    const engine::Transform* level = GetTransform()->Parent();
    return level ? level->InverseTransformPoint(world).XY() : world.XY();
}

int Puzzle43_Brick::GetMinX(int x, int y) const {
    const Puzzle43_Level* level = thisLevel.Get();
    while (level && !level->isCheckBrickAt(x - 1, y)) --x;
    return x;
}

int Puzzle43_Brick::GetMaxX(int x, int y) const {
    const Puzzle43_Level* level = thisLevel.Get();
    int end = x + Width();
    while (level && !level->isCheckBrickAt(end, y)) ++end;
    return end - Width();
}

int Puzzle43_Brick::GetMinY(int x, int y) const {
    const Puzzle43_Level* level = thisLevel.Get();
    while (level && !level->isCheckBrickAt(x, y - 1)) --y;
    return y;
}

int Puzzle43_Brick::GetMaxY(int x, int y) const {
    const Puzzle43_Level* level = thisLevel.Get();
    int end = y + Height();
    while (level && !level->isCheckBrickAt(x, end)) ++end;
    return end - Height();
}

void Puzzle43_Brick::UpdateLimitValue() {
    int minX = std::numeric_limits<int>::min(), maxX = std::numeric_limits<int>::max();
    for (int y = iY(); y < iY() + Height(); ++y) {
        minX = std::max(minX, GetMinX(iX(), y));
        maxX = std::min(maxX, GetMaxX(iX(), y));
    }
    int minY = std::numeric_limits<int>::min(), maxY = std::numeric_limits<int>::max();
    for (int x = iX(); x < iX() + Width(); ++x) {
        minY = std::max(minY, GetMinY(x, iY()));
        maxY = std::min(maxY, GetMaxY(x, iY()));
    }
    iLimit_MinX = static_cast<float>(minX);
    iLimit_MaxX = static_cast<float>(maxX);
    iLimit_MinY = static_cast<float>(minY);
    iLimit_MaxY = static_cast<float>(maxY);
    TheDataManager::DebugLog("X: " + Whole(iLimit_MinX) + "-" + Whole(iLimit_MaxX) +
                             ", Y: " + Whole(iLimit_MinY) + "-" + Whole(iLimit_MaxY));
}

void Puzzle43_Brick::OnPress(const engine::PointerEvent&) {
    Puzzle43_Level* level = thisLevel.Get();
    if (!level) return;
    level->UpdateArrayBrickPlace();
    for (int x = iX(); x < iX() + Width(); ++x)
        for (int y = iY(); y < iY() + Height(); ++y)
            TheDataManager::DebugLog(std::to_string(x) + std::to_string(y) + ": " +
                                     (level->isCheckBrickAt(x, y) ? "True" : "False") + ":");
    UpdateLimitValue();
    isDragging = true;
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
            return;
    }
    vPOS(p);
}

void Puzzle43_Brick::OnRelease(const engine::PointerEvent&) {
    Puzzle43_Level* level = thisLevel.Get();
    if (!isDragging || !level) return;
    level->UpdateArrayBrickPlace();
    isDragging = false;
    Snap();
    Password::PlayClip(level->auTouchUpBrick);
    level->CheckFinish();
}

KEYHOLE_REFLECT(Puzzle43_Brick, engine::Component, FIELD(thisLevel), FIELD(thisCamera),
                FIELD(vSIZE), FIELD(thisInput))
