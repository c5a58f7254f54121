#pragma once

#include <functional>
#include <string>

#include "game/Check/ProgressExplorer.h"
#include "game/Check/ProgressModel.h"

namespace engine {
class Object;
}

/// The clue part of the progress walk: every lock whose answer is a code, a word, a set, an
/// order or a position takes it from objects elsewhere in the house (declared with
/// `PuzzleClue`). Reported: a clue out of sight at a moment its lock can be solved (with the
/// moves that lead there), and, in a house that declares clues, a code lock that declares none.
class ClueCheck {
  public:
    using Report = std::function<void(const engine::Object*, const std::string&)>;
    /// ", after: ..." for a path of the walk.
    using Describe = std::function<std::string(const ProgressExplorer::Path&)>;

    /// Whether a puzzle class is a code lock (by its reflected name): one table, here.
    static bool IsCodeLock(const std::string& className);
    static void Check(const ProgressModel& model, const ProgressExplorer::Result& result,
                      const Report& report, const Describe& describe);
};
