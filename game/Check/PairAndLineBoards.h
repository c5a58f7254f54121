#pragma once

namespace engine {
class Component;
}
class BoardReport;

/// Boards of choices: the pairs of cards (Puzzle59: every value must come in pairs) and the star
/// figure (PuzzleScorpio: as many lines of the answer's lengths as it has, no two of one length).
class PairAndLineBoards {
  public:
    /// Checks `c` when it is one of these boards; false when it is not.
    static bool Check(engine::Component& c, BoardReport& report);
};
