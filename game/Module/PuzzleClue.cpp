/*
 * Exposes the puzzle and its clue objects to reflection, and hands each pair of puzzle and clue to
 * the progress model.
 */
#include "game/Module/PuzzleClue.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Password.h"

KEYHOLE_REFLECT(PuzzleClue, engine::Component, FIELD(thisPassword), FIELD(ListClue))

static const bool kPuzzleClueProgress =
    ProgressModel::Declare<PuzzleClue>([](const PuzzleClue& c, ProgressModel& m) {
        const Password* puzzle = c.thisPassword.Get();
        // Without a puzzle no clue is declared.
        if (!puzzle) return;
        for (const auto& ref : c.ListClue)
            if (const engine::Object* clue = ref.Get()) m.Clue(*puzzle, *clue);
    });
