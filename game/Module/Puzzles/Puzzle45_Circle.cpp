/*
 * Rotate hands the ring's transform to its RotateObj and raises isRotating, OnUpdate advances the
 * turn each frame, and the OnFinished event lowers the flag again. The puzzle reads that flag to
 * decide whether gems may be touched.
 */
#include "game/Module/Puzzles/Puzzle45_Circle.h"

#include "engine/reflect/Reflect.h"

void Puzzle45_Circle::Rotate() {
    if (isStaticCircle) return;
    thisRotateObj.Rotate(thisTran.Get(), isClock);
    isRotating = true;
}

void Puzzle45_Circle::ResetAngle() {
    // A turn left running would carry the ring back off zero, and its puzzle waits for it.
    thisRotateObj.isAllowRotate = false;
    isRotating = false;
    if (engine::Transform* tran = thisTran.Get()) tran->SetEulerAngles({0, 0, 0});
}

void Puzzle45_Circle::OnCreate() {
    thisTran = GetTransform();
}

void Puzzle45_Circle::OnEnable() {
    // Paired with the removal in OnDisable, so enabling the ring again does not leave it
    // subscribed twice.
    thisRotateObj.OnFinished.Subscribe(this, &Puzzle45_Circle::OnTurnFinished);
}

void Puzzle45_Circle::OnDisable() {
    thisRotateObj.OnFinished.Unsubscribe(this, &Puzzle45_Circle::OnTurnFinished);
}

void Puzzle45_Circle::OnUpdate() {
    thisRotateObj.Update();
}

void Puzzle45_Circle::OnTurnFinished(RotateObj*) {
    isRotating = false;
}

KEYHOLE_REFLECT(Puzzle45_Circle, engine::Component, FIELD(isStaticCircle), FIELD(thisRotateObj),
                FIELD(isClock))
