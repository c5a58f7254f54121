/*
 * Flips switches on press and compares the row with the answer after each flip. No separate flags
 * are kept: a switch is on when its object in ListOn is active, so pressing, resetting, showing
 * the solution and checking all work on those same objects. Start and enable put the solved look
 * back once the puzzle is unlocked.
 */
#include "game/Module/Puzzles/SwitchPuzzle.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"

bool SwitchPuzzle::IsOn(std::size_t i) const {
    engine::Object* on = i < ListOn.size() ? ListOn[i].Get() : nullptr;
    return on && on->ActiveSelf();
}

void SwitchPuzzle::SetAll(bool on) {
    for (const auto& ref : ListOn)
        if (engine::Object* o = ref.Get()) o->SetActive(on);
}

void SwitchPuzzle::ShowAnswer() {
    // Switch i goes on if the answer lists i: three switches with the answer {0, 2} become on,
    // off, on.
    for (std::size_t i = 0; i < ListOn.size(); ++i)
        if (engine::Object* o = ListOn[i].Get())
            o->SetActive(ListAnswer.empty() || std::find(ListAnswer.begin(), ListAnswer.end(),
                                                         static_cast<int>(i)) != ListAnswer.end());
}

void SwitchPuzzle::OnStart() {
    Password::OnStart();
    if (UNLOCKED())
        ShowAnswer();
    else
        SetAll(false);
}

void SwitchPuzzle::OnEnable() {
    // A puzzle skipped or solved elsewhere shows solved when its room is entered again.
    if (UNLOCKED()) ShowAnswer();
}

void SwitchPuzzle::OnUpdate() {
    if (IsInputLocked()) return;
    engine::Object* pressed = GetPressedObject();
    if (!pressed) return;
    // Switch and shown object pair up by index, so an entry beyond the end of the shorter list
    // does nothing.
    for (std::size_t i = 0; i < ListSwitch.size() && i < ListOn.size(); ++i) {
        if (ListSwitch[i].Get() != pressed) continue;
        if (engine::Object* on = ListOn[i].Get()) on->SetActive(!on->ActiveSelf());
        PlayClip(auSwitch);
        CheckFinish();
        return;
    }
}

bool SwitchPuzzle::IsAllOn(const std::vector<bool>& on) {
    return !on.empty() && std::all_of(on.begin(), on.end(), [](bool b) { return b; });
}

bool SwitchPuzzle::IsAnswer(const std::vector<bool>& on, const std::vector<int>& answer) {
    if (answer.empty()) return IsAllOn(on);
    // The loop below would accept an empty row.
    if (on.empty()) return false;
    // Each switch must match both ways: for the answer {0, 2}, a row of on, on, on fails at index
    // 1. An answer index past the end of the row is never compared.
    for (std::size_t i = 0; i < on.size(); ++i)
        if (on[i] != (std::find(answer.begin(), answer.end(), static_cast<int>(i)) != answer.end()))
            return false;
    return true;
}

void SwitchPuzzle::CheckFinish() {
    std::vector<bool> on;
    for (std::size_t i = 0; i < ListOn.size(); ++i) on.push_back(IsOn(i));
    if (IsAnswer(on, ListAnswer)) UNLOCKED(true);
}

void SwitchPuzzle::ResetPuzzle() {
    if (!IsInputLocked()) SetAll(false);
}

KEYHOLE_REFLECT(SwitchPuzzle, Password, FIELD(ListSwitch), FIELD(ListOn), FIELD(auSwitch),
                FIELD(ListAnswer))

static const bool kSwitchPuzzleProgress = ProgressModel::DeclareSolvedWhenReached<SwitchPuzzle>();
