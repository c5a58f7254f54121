/*
 * Slides a board tile and keeps track of which Puzzle55_Point it stands on. OnUpdate drives the
 * mover; when a slide ends, its finish event leads to OnArrived, which looks up the point by
 * position and then asks the owning Puzzle55 to check the board. The lookup has to come first,
 * because isCorrectPos compares the stored point, not the tile's live position.
 */
#include "game/Module/Puzzles/Puzzle55_Card.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/Puzzles/Puzzle55.h"
#include "game/Module/Puzzles/Puzzle55_Point.h"

engine::Vec2 Puzzle55_Card::vPOS() const {
    return thisTran ? thisTran->Position().XY() : engine::Vec2{};
}

// Two missing points are no match: a card that stands on no point is not correct even if its
// correct point is unset too.
bool Puzzle55_Card::IsOn(const Puzzle55_Point* current, const Puzzle55_Point* correct) {
    return current && current == correct;
}

bool Puzzle55_Card::isCorrectPos() const {
    return IsOn(thisCurrentPoint.Get(), thisCorrectPoint.Get());
}

Puzzle55_Point* Puzzle55_Card::PointAt(const std::vector<engine::Ref<Puzzle55_Point>>& points,
                                       engine::Vec2 position) {
    for (const auto& ref : points) {
        Puzzle55_Point* point = ref.Get();
        if (point && Password::Distance(point->vPOS(), position) < 0.5f) return point;
    }
    return nullptr;
}

void Puzzle55_Card::FindCurrentPoint() {
    thisCurrentPoint = nullptr;
    if (Puzzle55* puzzle = thisPuzzle.Get()) thisCurrentPoint = PointAt(puzzle->LIST_POINT, vPOS());
}

void Puzzle55_Card::CheckPuzzle() {
    if (Puzzle55* puzzle = thisPuzzle.Get()) puzzle->CheckFinish();
}

void Puzzle55_Card::OnArrived() {
    FindCurrentPoint();
    CheckPuzzle();
}

void Puzzle55_Card::OnCreate() {
    thisTran = GetTransform();
    if (!thisPuzzle) thisPuzzle = GetObject()->GetComponentInParent<Puzzle55>();
    thisMoving.Init(thisTran);
    // This handler checks with the point as stored; the "arrived" one added in OnEnable refreshes
    // it first. Separate keys let OnDisable drop that one alone.
    thisMoving.OnMovingFinished.Subscribe(
        engine::HandlerKey{this, "check"},
        [this] {
            TheDataManager::DebugLog("Check finish...");
            CheckPuzzle();
        },
        Life());
}

void Puzzle55_Card::OnEnable() {
    thisMoving.OnMovingFinished.Subscribe(
        engine::HandlerKey{this, "arrived"}, [this] { OnArrived(); }, Life());
    MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance();
    if (gameplay && gameplay->thisCountTime.isInGame) FindCurrentPoint();
}

void Puzzle55_Card::OnDisable() {
    thisMoving.OnMovingFinished.Unsubscribe(engine::HandlerKey{this, "arrived"});
}

void Puzzle55_Card::OnUpdate() {
    thisMoving.Update();
}

KEYHOLE_REFLECT(Puzzle55_Card, engine::Component, FIELD(thisPuzzle), FIELD(thisMoving),
                FIELD(thisCurrentPoint), FIELD(thisCorrectPoint))
