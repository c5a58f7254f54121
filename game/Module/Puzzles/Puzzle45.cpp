/*
 * Takes the gem under each press and compares it with the answer's gem at the same place in the
 * order. A right touch is kept and may solve the puzzle; a wrong one unmarks the answer's gems,
 * starts the rings turning and empties the player's list. While the first ring turns, presses are
 * ignored.
 */
#include "game/Module/Puzzles/Puzzle45.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/Puzzles/Puzzle45_Circle.h"
#include "game/Module/Puzzles/Puzzle45_Gem.h"

bool Puzzle45::isRotating() const {
    // With no rings, or a missing first one, touches never wait.
    const Puzzle45_Circle* first = LIST_CIRCLERS.empty() ? nullptr : LIST_CIRCLERS.front().Get();
    return first && first->isRotating;
}

void Puzzle45::OnUpdate() {
    if (IsInputLocked() || isRotating()) return;
    engine::Object* pressed = GetPressedObject();
    Puzzle45_Gem* gem = pressed ? pressed->GetComponent<Puzzle45_Gem>() : nullptr;
    if (!gem) return;
    AddGem(gem);
    PlayClip(auTouchBall);
}

void Puzzle45::AddGem(Puzzle45_Gem* gem) {
    // Marked before the check, since IsSolved needs the last right gem to be chosen already.
    gem->IS_CHOOSED(true);
    LIST_PLAYER_GEMS.emplace_back(gem);
    // The gem has just been appended, so size - 1 is its own place: the third touch is compared
    // with LIST_CORRECT_GEMS[2].
    if (IsRightTouch(LIST_PLAYER_GEMS.size() - 1, gem)) {
        CheckFinish();
        return;
    }
    // Only the answer's gems go back to white: a wrong gem keeps its colour.
    UnchooseCorrectGems();
    for (const auto& ref : LIST_CIRCLERS)
        if (Puzzle45_Circle* ring = ref.Get()) ring->Rotate();
    LIST_PLAYER_GEMS.clear();
    PlayClip(auSliding);
    ActionFeedback::Refuse(GetObject());
}

void Puzzle45::UnchooseCorrectGems() {
    for (const auto& ref : LIST_CORRECT_GEMS)
        if (Puzzle45_Gem* gem = ref.Get()) gem->IS_CHOOSED(false);
}

bool Puzzle45::IsRightTouch(std::size_t index, const Puzzle45_Gem* gem) const {
    // A touch beyond the end of the answer is a wrong one, and the size test keeps the index in
    // range.
    return index < LIST_CORRECT_GEMS.size() && LIST_CORRECT_GEMS[index].Get() == gem;
}

bool Puzzle45::IsInAnswer(const Puzzle45_Gem* gem) const {
    return std::any_of(LIST_CORRECT_GEMS.begin(), LIST_CORRECT_GEMS.end(),
                       [gem](const auto& ref) { return ref.Get() == gem; });
}

bool Puzzle45::IsSolved() const {
    if (LIST_CORRECT_GEMS.empty()) return false;
    for (const auto& ref : LIST_CORRECT_GEMS) {
        const Puzzle45_Gem* gem = ref.Get();
        // Looks at marks, not at order: AddGem keeps the order by clearing these marks on a wrong
        // touch.
        if (!gem || !gem->IS_CHOOSED()) return false;
    }
    return true;
}

void Puzzle45::CheckFinish() {
    if (IsSolved()) UNLOCKED(true);
}

void Puzzle45::ResetPuzzle() {
    for (const auto& ref : LIST_CIRCLERS)
        if (Puzzle45_Circle* ring = ref.Get()) ring->ResetAngle();
    UnchooseCorrectGems();
    // Goes together with the marks; a list left over would have the next touch compared with a
    // later place in the answer.
    LIST_PLAYER_GEMS.clear();
}

KEYHOLE_REFLECT(Puzzle45, Password, FIELD(LIST_CORRECT_GEMS), FIELD(LIST_CIRCLERS),
                FIELD(LIST_PLAYER_GEMS), FIELD(auSliding), FIELD(auTouchBall))

static const bool kPuzzle45Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle45>();
