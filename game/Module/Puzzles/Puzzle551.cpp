/*
 * A press raises one button's value, marks the button if its new value is already shown elsewhere,
 * and then tests the groups. The groups hold references to buttons and supply the sums, while the
 * puzzle's own LIST_BUTTON is what repeats are searched in and what a reset clears.
 */
#include "game/Module/Puzzles/Puzzle551.h"

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Puzzles/Puzzle551_Button.h"

int Puzzle551::GroupButton::iSum() const {
    int sum = 0;
    for (const auto& ref : LIST_BUTTON)
        if (const Puzzle551_Button* button = ref.Get()) sum += button->iValue;
    return sum;
}

void Puzzle551::OnUpdate() {
    // The buttons lie over the puzzle's own area and take the pointer themselves, so the press
    // is found by the ray-cast of this frame rather than by the puzzle's own collider hook.
    if (IsInputLocked() || !IsPress()) return;
    if (engine::Object* hit = GetObjUnderPointer())
        if (auto* button = hit->GetComponent<Puzzle551_Button>()) Press(button);
}

void Puzzle551::Press(Puzzle551_Button* button) {
    // Counting precedes the check because IsSolved reads both the new value and the new mark.
    Count(button);
    CheckFinish();
    PlayClip(auTouch);
}

void Puzzle551::Count(Puzzle551_Button* button) const {
    // The value is raised before the search, so it is the new number that is compared: a 4 pressed
    // to 5 is marked if another button shows 5.
    button->iVALUE(button->iVALUE() + 1);
    bool repeated = false;
    for (const auto& ref : LIST_BUTTON) {
        const Puzzle551_Button* other = ref.Get();
        if (other && other != button && other->iValue == button->iValue) repeated = true;
    }
    button->IS_EXITED_VALUE(repeated);
}

bool Puzzle551::IsSolved() const {
    if (LIST_GROUP.empty()) return false;
    for (const GroupButton& group : LIST_GROUP) {
        // A group with iFinalSum 15 passes with 4, 5 and 6, provided none of them is marked.
        if (group.iSum() != group.iFinalSum) return false;
        for (const auto& ref : group.LIST_BUTTON) {
            const Puzzle551_Button* button = ref.Get();
            if (!button || button->isExitedValue) return false;
        }
    }
    return true;
}

void Puzzle551::CheckFinish() {
    if (IsSolved()) UNLOCKED(true);
}

void Puzzle551::ResetPuzzle() {
    // iVALUE changes the number and its label but not the mark.
    for (const auto& ref : LIST_BUTTON)
        if (Puzzle551_Button* button = ref.Get()) button->iVALUE(0);
}

KEYHOLE_REFLECT(Puzzle551::GroupButton, void, FIELD(LIST_BUTTON), FIELD(iFinalSum))
KEYHOLE_REFLECT(Puzzle551, Password, FIELD(LIST_GROUP), FIELD(LIST_BUTTON), FIELD(auTouch))

static const bool kPuzzle551Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle551>();
