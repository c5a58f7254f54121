/*
 * Moves in the x/y plane: MoveTo stores a target and sets isMoving, then each Update steps closer
 * until arrival posts the finish event.
 */
#include "game/Module/MovingObj.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

engine::Vec2 MovingObj::vCurrentPos() const {
    return tranMovingObj ? tranMovingObj->Position().XY() : engine::Vec2{};
}

void MovingObj::MoveTo(engine::Vec2 _target) {
    vTarget = _target;
    isMoving = true;
}

void MovingObj::Update() {
    if (!isMoving || !tranMovingObj) return;
    const engine::Vec2 next =
        engine::Vec2::MoveTowards(vCurrentPos(), vTarget, fSpeed * engine::Time::DeltaTime());
    tranMovingObj->SetPosition({next.x, next.y, 0});
    const engine::Vec2 d = vTarget - next;
    if (d.x * d.x + d.y * d.y < 1e-10f) {
        // Cleared before the event, so a listener can call MoveTo and its new glide is kept.
        isMoving = false;
        MovingFinished();
    }
}

KEYHOLE_REFLECT(MovingObj, void, FIELD(fSpeed))
