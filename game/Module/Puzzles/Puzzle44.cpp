/*
 * Turns the pressed object with the pointer until release, then checks both clock hands. tranArrow
 * holds the object being turned and is null between turns.
 */
#include "game/Module/Puzzles/Puzzle44.h"

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"

namespace {

constexpr float kHandReach = 0.1f;

}  // namespace

bool Puzzle44::ClockArrow::isCorrect() const {
    const engine::Transform* tip = tranCheckPoint.Get();
    const engine::Transform* target = tranCorrectPoint.Get();
    // A missing point counts as wrong. The distance is in world space and must be strictly below
    // 0.1.
    return tip && target && Password::Distance(tip->Position(), target->Position()) < kHandReach;
}

void Puzzle44::OnUpdate() {
    if (IsInputLocked()) return;
    if (engine::Object* hit = GetPressedObject()) {
        tranArrow = hit->GetTransform();
        // Runs at each press, because the same rotator serves whichever object was pressed.
        thisRorateObj.Init(tranArrow.Get(), thisRoomCamera.Get());
        PlayClip(auTouch);
    }
    // Letting go anywhere ends the turn.
    if (IsRelease()) {
        // Cleared before the rotation step below, so the object does not turn again in the frame
        // of release.
        tranArrow = nullptr;
        CheckFinish();
    }
    if (engine::Transform* hand = tranArrow.Get()) thisRorateObj.RotateObj(hand);
}

bool Puzzle44::IsSolved() const {
    return thisHour.isCorrect() && thisMin.isCorrect();
}

void Puzzle44::CheckFinish() {
    if (IsSolved()) UNLOCKED(true);
}

using Puzzle44ClockArrow = Puzzle44::ClockArrow;
KEYHOLE_REFLECT(Puzzle44ClockArrow, void, FIELD(tranCheckPoint), FIELD(tranCorrectPoint))
KEYHOLE_REFLECT(Puzzle44, Password, FIELD(thisRorateObj), FIELD(thisHour), FIELD(thisMin),
                FIELD(auTouch))

static const bool kPuzzle44Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle44>();
