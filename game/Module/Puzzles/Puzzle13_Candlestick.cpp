#include "game/Module/Puzzles/Puzzle13_Candlestick.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SortingGroup.h"
#include "game/Module/MovingObjWithDrag.h"
#include "game/Module/Password.h"
#include "game/Module/Puzzles/Puzzle13.h"
#include "game/Module/RaycastUIRemover.h"

engine::Vec3 Puzzle13_Candlestick::vPOS() const {
    const MovingObjWithDrag* drag = thisDragObj.Get();
    return drag ? drag->vPOS() : engine::Vec3{};
}

bool Puzzle13_Candlestick::isCorrectPos() const {
    const engine::Transform* target = tranCorrectPos.Get();
    return thisDragObj && target && Password::Distance(vPOS(), target->Position()) < 0.2f;
}

bool Puzzle13_Candlestick::PuzzleSolved() const {
    const Puzzle13* puzzle = thisPuzzle.Get();
    return puzzle && puzzle->UNLOCKED();
}

void Puzzle13_Candlestick::OnCreate() {
    if (!thisPuzzle) thisPuzzle = GetObject()->GetComponentInParent<Puzzle13>();
    if (!thisDragObj) thisDragObj = GetObject()->GetComponent<MovingObjWithDrag>();
    thisMovingObj.Init(GetTransform());
}

void Puzzle13_Candlestick::OnUpdate() {
    thisMovingObj.Update();
}

void Puzzle13_Candlestick::Lift(bool up) {
    if (auto* group = GetObject()->GetComponent<engine::SortingGroup>())
        group->sortingOrder = up ? 5 : 0;
    const float s = up ? 1.1f : 1.f;
    GetTransform()->SetLocalScale({s, s, s});
}

void Puzzle13_Candlestick::OnPress(const engine::PointerEvent&) {
    MovingObjWithDrag* drag = thisDragObj.Get();
    // A solved row stays as it is, and a press on the UI (a popup over the row) is not meant for
    // it: the object does not follow the finger.
    if (PuzzleSolved() || !thisPuzzle || RaycastUIRemover::isTouchedUI()) {
        if (drag) drag->IS_ALLOW(false);
        return;
    }
    if (drag) drag->IS_ALLOW(true);
    // The finger holds the object: a glide still under way would pull it away.
    thisMovingObj.isMoving = false;
    isTaken = true;
    Lift(true);
    Password::PlayClip(auMouseDown);
}

void Puzzle13_Candlestick::OnRelease(const engine::PointerEvent&) {
    // Also when the row was solved while this object was held, so it goes back into its slot.
    if (!isTaken) return;
    isTaken = false;
    if (Puzzle13* puzzle = thisPuzzle.Get()) puzzle->ReSort();
    Lift(false);
    Password::PlayClip(auMouseUp);
}

KEYHOLE_REFLECT(Puzzle13_Candlestick, engine::Component, FIELD(thisPuzzle), FIELD(thisMovingObj),
                FIELD(thisDragObj), FIELD(tranCorrectPos), FIELD(auMouseDown), FIELD(auMouseUp))
