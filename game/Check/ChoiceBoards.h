#pragma once

namespace engine {
class Component;
}
class BoardReport;

/// Boards of choices and joined points: cards marked in any order (Puzzle14), gems touched in
/// order (Puzzle45), switches
/// turned on in order (Puzzle52_Switch) and stars joined by lines of the answer's lengths
/// (PuzzleScorpio).
class ChoiceBoards {
  public:
    /// Checks `c` when it is one of these boards; false when it is not.
    static bool Check(engine::Component& c, BoardReport& report);
};
