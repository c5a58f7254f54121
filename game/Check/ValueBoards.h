#pragma once

namespace engine {
class Component;
}
class BoardReport;

/// Boards of set values: the number grid (Puzzle37: whether its givens have a solution and
/// whether it is unique), paired counters (Puzzle34), sum groups (Puzzle551), card faces dealt
/// at random (PassCard) and the switch row (SwitchPuzzle).
class ValueBoards {
  public:
    /// Checks `c` when it is one of these boards; false when it is not.
    static bool Check(engine::Component& c, BoardReport& report);
};
