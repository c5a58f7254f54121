/*
 * Turns the listed discs by dragging and unlocks the puzzle when the first three line up. OnUpdate
 * runs the gesture: a press picks the disc and prepares the rotation helper, holding turns it, and
 * release drops it and calls CheckFinish. thisCurrentCircle carries the disc from frame to frame
 * and is null when no drag is on.
 */
#include "game/Module/Puzzles/Puzzle36.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"

namespace {

constexpr int kSameAngle = 10;

}  // namespace

void Puzzle36::OnStart() {
    for (const auto& disc : ListCircleTran) thisRotateObjWithDrag.SetRandomAngleZ(disc.Get());
    if (engine::Object* done = ojbFinished.Get()) done->SetActive(isUnlocked);
}

engine::Transform* Puzzle36::DiscUnderPointer() {
    engine::Object* hit = GetObjUnderPointer();
    if (!hit) return nullptr;
    // The puzzle's own backing collider is not a disc to turn.
    for (const auto& disc : ListCircleTran)
        if (disc.Get() && disc->GetObject() == hit) return disc.Get();
    return nullptr;
}

void Puzzle36::OnUpdate() {
    if (IsInputLocked()) return;
    if (IsPress()) {
        // A press off the discs stores null, so the hold and release that follow do nothing.
        thisCurrentCircle = DiscUnderPointer();
        if (thisCurrentCircle) {
            thisRotateObjWithDrag.Init(thisCurrentCircle.Get(), thisRoomCamera.Get());
            PlayClip(auMouseDown);
        }
    } else if (IsHeld() && thisCurrentCircle) {
        thisRotateObjWithDrag.RotateObj(thisCurrentCircle.Get());
    }
    // Tested apart from the press and hold branches, so a press and release seen in the same frame
    // still end the drag and run the check.
    if (IsRelease() && thisCurrentCircle) {
        thisCurrentCircle = nullptr;
        PlayClip(auMouseUp);
        CheckFinish();
    }
}

bool Puzzle36::IsSolved() const {
    if (ListCircleTran.size() < 3) return false;
    const engine::Transform* d0 = ListCircleTran[0].Get();
    const engine::Transform* d1 = ListCircleTran[1].Get();
    const engine::Transform* d2 = ListCircleTran[2].Get();
    if (!d0 || !d1 || !d2) return false;
    const int a0 = RotateObjWithDrag::GetAngleZ360(d0);
    const int a1 = RotateObjWithDrag::GetAngleZ360(d1);
    const int a2 = RotateObjWithDrag::GetAngleZ360(d2);
    // Round the dial: 359 and 3 point the same way, as the player sees them.
    auto apart = [](int a, int b) {
        // For 355 and 2, d is 353 and the result is 360 - 353 = 7, which passes; 10 and 21 give
        // 11, which does not.
        const int d = std::abs(a - b) % 360;
        return std::min(d, 360 - d);
    };
    return apart(a0, a1) <= kSameAngle && apart(a1, a2) <= kSameAngle;
}

void Puzzle36::CheckFinish() {
    // Passing IsSolved guarantees three non-null discs, so the lines below use them unchecked.
    if (!IsSolved()) return;
    engine::Transform* d0 = ListCircleTran[0].Get();
    engine::Transform* d1 = ListCircleTran[1].Get();
    engine::Transform* d2 = ListCircleTran[2].Get();
    const int a0 = RotateObjWithDrag::GetAngleZ360(d0);
    UNLOCKED(true);
    if (engine::Object* done = ojbFinished.Get()) done->SetActive(true);
    // The other two snap to the first disc's angle: 40, 46 and 50 all end at 40.
    thisRotateObjWithDrag.SetAngleZ(d1, static_cast<float>(a0));
    thisRotateObjWithDrag.SetAngleZ(d2, static_cast<float>(a0));
}

KEYHOLE_REFLECT(Puzzle36, Password, FIELD(thisRotateObjWithDrag), FIELD(ListCircleTran),
                FIELD(ojbFinished), FIELD(auMouseDown), FIELD(auMouseUp))

static const bool kPuzzle36Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle36>();
