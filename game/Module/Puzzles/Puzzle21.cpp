/*
 * Unlocks the puzzle once each listed circle reports its mark in place; the circles call
 * CheckFinish on release, and the answer is computed afresh each time.
 */
#include "game/Module/Puzzles/Puzzle21.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Puzzles/Puzzle21_Circle.h"

bool Puzzle21::IsSolved() const {
    if (LIST_CIRCLE.empty()) return false;
    for (const auto& ref : LIST_CIRCLE) {
        // An unset reference counts as a wrong circle, not as one to skip.
        const Puzzle21_Circle* circle = ref.Get();
        if (!circle || !circle->isCorrect()) return false;
    }
    return true;
}

void Puzzle21::CheckFinish() {
    if (IsSolved()) UNLOCKED(true);
}

KEYHOLE_REFLECT(Puzzle21, Password, FIELD(LIST_CIRCLE))

static const bool kPuzzle21Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle21>();
