/*
 * Lets the player drag keys round and checks on release whether their marks have reached the
 * notches. thisCurrentKey holds the pressed key from press to release, and a single drag helper
 * turns whichever key that is. Angles are never compared; only the distance from mark to notch
 * counts.
 */
#include "game/Module/Puzzles/Puzzle41.h"

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"

namespace {

// The limit itself is excluded: 0.14 passes, 0.15 does not.
constexpr float kNotchReach = 0.15f;

}  // namespace

bool Puzzle41::Key::isCorrectPos() const {
    const engine::Transform* mark = thisCheckPoint.Get();
    const engine::Transform* notch = thisCorrectPoint.Get();
    return mark && notch && Password::Distance(mark->Position(), notch->Position()) < kNotchReach;
}

void Puzzle41::OnStart() {
    for (const Key& key : ListKey) thisRotateObjWithDrag.SetRandomAngleZ(key.thisTran.Get());
}

void Puzzle41::OnUpdate() {
    if (IsInputLocked()) return;
    if (IsPress()) {
        // Cleared first, so a press that hits no key cannot go on turning the previous one.
        thisCurrentKey = nullptr;
        // Only a key turns; the puzzle's own backing collider does not.
        if (engine::Object* hit = GetObjUnderPointer())
            for (const Key& key : ListKey)
                if (key.thisTran && key.thisTran->GetObject() == hit) thisCurrentKey = key.thisTran;
        if (thisCurrentKey) {
            // Must precede RotateObj, because the helper may last have served another key.
            thisRotateObjWithDrag.Init(thisCurrentKey.Get(), thisRoomCamera.Get());
            PlayClip(auMousedown);
        }
    } else if (IsHeld() && thisCurrentKey) {
        thisRotateObjWithDrag.RotateObj(thisCurrentKey.Get());
    }
    // Tested apart from press and hold, so a quick tap within one frame is also released and
    // checked.
    if (IsRelease() && thisCurrentKey) {
        thisCurrentKey = nullptr;
        PlayClip(auMouseUp);
        CheckFinish();
    }
}

bool Puzzle41::IsSolved() const {
    if (ListKey.empty()) return false;
    // One key out of place, or lacking a mark or notch, keeps the puzzle unsolved.
    for (const Key& key : ListKey)
        if (!key.isCorrectPos()) return false;
    return true;
}

void Puzzle41::CheckFinish() {
    if (IsSolved()) UNLOCKED(true);
}

using Puzzle41Key = Puzzle41::Key;
KEYHOLE_REFLECT(Puzzle41Key, void, FIELD(thisTran), FIELD(thisCheckPoint), FIELD(thisCorrectPoint))
KEYHOLE_REFLECT(Puzzle41, Password, FIELD(ListKey), FIELD(thisRotateObjWithDrag),
                FIELD(auMousedown), FIELD(auMouseUp))

static const bool kPuzzle41Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle41>();
