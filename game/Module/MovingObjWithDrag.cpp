/*
 * Turns pointer events into positions for one transform. A press stores the gap between pointer
 * and object, a drag subtracts that gap and lets DragTo hold the result to the chosen axis and its
 * limits, and a release can switch the close-up camera on. OnStart has to run first, as it
 * supplies a missing transform, the z that axis drags return to and the camera object that the
 * zoom test reads.
 */
#include "game/Module/MovingObjWithDrag.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Module/RaycastUIRemover.h"

namespace {

// A clamp that tolerates limits authored the wrong way round.
float Limit(float v, float a, float b) {
    // std::clamp is undefined when its low bound exceeds its high one, so the bounds are sorted
    // first: Limit(5, 3, -3) gives 3.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

}  // namespace

engine::Vec3 MovingObjWithDrag::vPOS() const {
    return thisTran ? thisTran->Position() : engine::Vec3{};
}

void MovingObjWithDrag::vPOS(engine::Vec3 value) {
    if (thisTran) thisTran->SetPosition(value);
}

// A missing limit counts as 0, so with both missing a horizontal drag holds x at 0.
float MovingObjWithDrag::fMinX() const {
    return tranLimit_min ? tranLimit_min->Position().x : 0;
}
float MovingObjWithDrag::fMaxX() const {
    return tranLimit_max ? tranLimit_max->Position().x : 0;
}
float MovingObjWithDrag::fMinY() const {
    return tranLimit_min ? tranLimit_min->Position().y : 0;
}
float MovingObjWithDrag::fMaxY() const {
    return tranLimit_max ? tranLimit_max->Position().y : 0;
}

void MovingObjWithDrag::OnStart() {
    if (!thisTran) thisTran = GetTransform();
    vStartingPos = vPOS();
    if (thisCamera) objCamera = thisCamera->GetObject();
}

bool MovingObjWithDrag::ZoomActive() const {
    return objCamera && objCamera->ActiveInHierarchy();
}

engine::Vec2 MovingObjWithDrag::PointerWorld(const engine::PointerEvent& e) const {
    return thisCamera ? thisCamera->ScreenToWorldPoint(e.screenPosition).XY() : e.worldPosition;
}

void MovingObjWithDrag::OnPress(const engine::PointerEvent& e) {
    if (RaycastUIRemover::isTouchedUI()) return;
    // Held where the finger took it, so a drag that starts on the piece always moves it and it
    // lands under the finger.
    if (!isNeedZoom || ZoomActive()) {
        vInputDown = PointerWorld(e);
        // With the pointer at x 3 on an object at x 2 the offset is 1; dragging to x 5 then asks
        // for x 4, so the object doesn't jump to the pointer.
        vOffset = vInputDown - vPOS().XY();
        vInput = vPOS().XY();
    }
    if (TheAudioManager* audio = TheAudioManager::GetInstance(); audio && auMouseDown)
        audio->SOUND.PlayOneShot(auMouseDown, 1.f);
}

void MovingObjWithDrag::OnRelease(const engine::PointerEvent&) {
    if (RaycastUIRemover::isTouchedUI()) return;
    // The first press and release only zoom in.
    if (isNeedZoom && !ZoomActive() && objCamera) objCamera->SetActive(true);
    if (TheAudioManager* audio = TheAudioManager::GetInstance(); audio && auMouseUp)
        audio->SOUND.PlayOneShot(auMouseUp, 1.f);
}

void MovingObjWithDrag::OnDrag(const engine::PointerEvent& e) {
    // isAllow stops only the movement; a press or release still plays its sound.
    if (!isAllow || (isNeedZoom && !ZoomActive()) || !thisTran) return;
    const engine::Vec2 p = PointerWorld(e);
    vInput = p;
    vPOS(DragTo(p - vOffset));
}

engine::Vec3 MovingObjWithDrag::DragTo(engine::Vec2 wanted) const {
    const engine::Vec3 pos = vPOS();
    switch (eDirction) {
        case DIRECTION::horizotal:
            return {Limit(wanted.x, fMinX(), fMaxX()), pos.y, vStartingPos.z};
        case DIRECTION::vertical:
            return {pos.x, Limit(wanted.y, fMinY(), fMaxY()), vStartingPos.z};
        case DIRECTION::free:
            // Free movement ignores the limits and puts z at 0, not at the starting z.
            return {wanted.x, wanted.y, 0};
    }
    return pos;
}

KEYHOLE_ENUM(MovingObjWithDrag::DIRECTION, horizotal, vertical, free)
KEYHOLE_REFLECT(MovingObjWithDrag, engine::Component, FIELD(eDirction), FIELD(isNeedZoom),
                FIELD(thisTran), FIELD(thisCamera), FIELD(tranLimit_min), FIELD(tranLimit_max),
                FIELD(auMouseDown), FIELD(auMouseUp))
