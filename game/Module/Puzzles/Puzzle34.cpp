/*
 * Unlocks the puzzle once its counters agree with their answers, and can return them to the start
 * values they recorded in OnStart.
 */
#include "game/Module/Puzzles/Puzzle34.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Puzzles/Puzzle34_Num.h"

bool Puzzle34::IsSolved() const {
    if (LIST_NUMS.empty()) return false;
    for (const auto& ref : LIST_NUMS) {
        const Puzzle34_Num* num = ref.Get();
        // A missing counter counts as wrong.
        if (!num || !num->isCorrect()) return false;
    }
    return true;
}

void Puzzle34::CheckFinish() {
    if (IsSolved()) UNLOCKED(true);
}

void Puzzle34::ResetPuzzle() {
    // Going through iVALUE refreshes the shown text too; no check follows.
    for (const auto& ref : LIST_NUMS)
        if (Puzzle34_Num* num = ref.Get()) num->iVALUE(num->iOriginalValue);
}

KEYHOLE_REFLECT(Puzzle34, Password, FIELD(LIST_NUMS))

static const bool kPuzzle34Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle34>();
