/*
 * Starts a disc turning when it is pressed, advances the turns frame by frame and checks for the
 * solution when one finishes. The press only starts the turn; the check waits for the disc's
 * OnFinished event, which is heard while the puzzle is enabled. Solving is judged by where the
 * marks are, not by counting turns.
 */
#include "game/Module/Puzzles/Puzzle35.h"

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheDataManager.h"

namespace {

// Largest distance from mark to place that still counts; exactly 0.3 passes.
constexpr float kMarkReach = 0.3f;

}  // namespace

bool Puzzle35::Circle::isCorrectPos() const {
    const engine::Transform* mark = thisCheckPoint.Get();
    const engine::Transform* place = thisCorrectPoint.Get();
    // A disc missing either point is never correct, which keeps the whole puzzle unsolved.
    return mark && place && Password::Distance(mark->Position(), place->Position()) <= kMarkReach;
}

void Puzzle35::OnStart() {
    Password::OnStart();
    for (Circle& disc : List_cirlce)
        for (const auto& sym : disc.List_sym_tran)
            if (engine::Transform* s = sym.Get()) s->SetRotation(engine::Quat{});
}

void Puzzle35::OnEnable() {
    for (Circle& disc : List_cirlce)
        disc.thisRotateObj.OnFinished.Subscribe(this, &Puzzle35::OnDiscFinished);
}

// Mirrors OnEnable, so enabling again does not leave a disc subscribed twice.
void Puzzle35::OnDisable() {
    for (Circle& disc : List_cirlce)
        disc.thisRotateObj.OnFinished.Unsubscribe(this, &Puzzle35::OnDiscFinished);
}

void Puzzle35::OnDiscFinished(RotateObj*) {
    TheDataManager::DebugLog("checking finished");
    CheckFinish();
}

void Puzzle35::OnUpdate() {
    if (!IsInputLocked()) {
        if (engine::Object* hit = GetPressedObject()) {
            for (Circle& disc : List_cirlce) {
                engine::Transform* t = disc.thisTran.Get();
                // The hit object must be the disc's own; a disc without a transform is passed
                // over.
                if (!t || t->GetObject() != hit) continue;
                disc.thisRotateObj.Rotate(t, true);
                PlayClip(auMouseDown);
                break;
            }
        }
    }
    // Outside the input check, so a turn already begun still runs on while input is locked.
    for (Circle& disc : List_cirlce) {
        // Read before Update, which may clear the flag when the turn ends; reading it afterwards
        // would skip the symbols on that last frame.
        const bool turning = disc.thisRotateObj.isAllowRotate;
        disc.thisRotateObj.Update();
        // Also on the frame the turn snaps home, so the symbols end exactly level.
        if (!turning) continue;
        for (const auto& sym : disc.List_sym_tran)
            if (engine::Transform* s = sym.Get()) s->SetRotation(engine::Quat{});
    }
}

bool Puzzle35::IsSolved() const {
    if (List_cirlce.empty()) return false;
    for (const Circle& disc : List_cirlce)
        if (!disc.isCorrectPos()) return false;
    return true;
}

void Puzzle35::CheckFinish() {
    if (IsSolved()) UNLOCKED(true);
}

// Reflected names drop the outer class; this one keeps it, as every puzzle has its Circle.
using Puzzle35Circle = Puzzle35::Circle;
KEYHOLE_REFLECT(Puzzle35Circle, void, FIELD(thisPuzzle), FIELD(thisTran), FIELD(List_sym_tran),
                FIELD(thisRotateObj), FIELD(thisCheckPoint), FIELD(thisCorrectPoint))
KEYHOLE_REFLECT(Puzzle35, Password, FIELD(List_cirlce), FIELD(auMouseDown))

static const bool kPuzzle35Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle35>();
