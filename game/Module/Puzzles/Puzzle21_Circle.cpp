/*
 * Turns one circle under a dragging pointer and tells the puzzle whether its mark is in place. A
 * press prepares the rotation helper with the circle and camera, drags let the helper turn it, and
 * a release makes the puzzle check its circles.
 */
#include "game/Module/Puzzles/Puzzle21_Circle.h"

#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Module/Puzzles/Puzzle21.h"

namespace {

constexpr float kMarkReach = 0.2f;

}  // namespace

// The bound is inclusive, and a missing mark or target counts as wrong.
bool Puzzle21_Circle::isCorrect() const {
    const engine::Transform* mark = tranCheckPoint.Get();
    const engine::Transform* target = tranCorrectCheckPoint.Get();
    return mark && target && Password::Distance(mark->Position(), target->Position()) <= kMarkReach;
}

// True when the circle must not react: its puzzle is locked, or it has none.
bool Puzzle21_Circle::IsSolved() const {
    const Puzzle21* puzzle = thisPuzzle.Get();
    return !puzzle || puzzle->IsInputLocked();
}

void Puzzle21_Circle::OnCreate() {
    thisTran = GetTransform();
}

void Puzzle21_Circle::OnPress(const engine::PointerEvent&) {
    if (IsSolved()) return;
    // Init has to come before the RotateObj calls of the drag that follows.
    thisRotateObj.Init(thisTran.Get(), thisCamera.Get());
    Password::PlayClip(auMouseDown);
}

void Puzzle21_Circle::OnDrag(const engine::PointerEvent&) {
    if (IsSolved()) return;
    thisRotateObj.RotateObj(thisTran.Get());
}

void Puzzle21_Circle::OnRelease(const engine::PointerEvent&) {
    if (Puzzle21* puzzle = thisPuzzle.Get()) puzzle->CheckFinish();
    Password::PlayClip(auMouseUp);
}

KEYHOLE_REFLECT(Puzzle21_Circle, engine::Component, FIELD(thisPuzzle), FIELD(thisRotateObj),
                FIELD(thisCamera), FIELD(tranCheckPoint), FIELD(tranCorrectCheckPoint),
                FIELD(auMouseDown), FIELD(auMouseUp))
