#include "game/Check/ClueCheck.h"

#include <set>

#include "engine/core/Object.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/Module/Password.h"

namespace {

// Puzzles whose answer is a code, a word, a set, an order or a position that the player cannot
// work out from the device alone. Sliding boards, marked targets, pairs and item devices are
// not here: they carry their answer, or their rule is the puzzle.
const std::set<std::string>& CodeLocks() {
    static const std::set<std::string> names{
        "SwitchPuzzle", "Puzzle22",      "Puzzle34",       "Puzzle551", "PassCard",
        "Puzzle14",     "Puzzle32",      "Puzzle45",       "Puzzle33",  "Puzzle44",
        "Puzzle13",     "PuzzleScorpio", "Puzzle52_Switch"};
    return names;
}

}  // namespace

bool ClueCheck::IsCodeLock(const std::string& className) {
    return CodeLocks().count(className) > 0;
}

void ClueCheck::Check(const ProgressModel& model, const ProgressExplorer::Result& result,
                      const Report& report, const Describe& describe) {
    for (const auto& late : result.cluesLate) {
        const ProgressModel::ClueInfo& clue = model.Clues()[late.clue];
        report(clue.clue, "clue of puzzle '" + clue.puzzle->strPuzzleId +
                              "' is out of sight while the puzzle can be solved" +
                              describe(late.path));
    }
    std::set<const Password*> withClue;
    for (const auto& clue : model.Clues()) withClue.insert(clue.puzzle);
    // A house that declares no clue at all does not hide its answers (a test house).
    if (withClue.empty()) return;
    for (const auto& puzzle : model.Puzzles()) {
        const engine::TypeInfo* info = engine::TypeRegistry::TypeOf(*puzzle.puzzle);
        if (!info || !IsCodeLock(info->Name()) || withClue.count(puzzle.puzzle)) continue;
        report(puzzle.puzzle->GetObject(),
               "code lock '" + puzzle.id + "' (" + info->Name() +
                   ") declares no clue: a PuzzleClue names the objects that show its answer");
    }
}
