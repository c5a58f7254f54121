#pragma once

namespace engine {
class Component;
}
class BoardReport;

/// Boards with pieces dragged or turned freely (Puzzle12, Puzzle21, Puzzle36, Puzzle41, Puzzle44,
/// Puzzle46, PuzzleElectric): whether each authored target lies within reach of the piece's
/// path, its limits and its tolerance.
class ReachBoards {
  public:
    /// Checks `c` when it is one of these boards; false when it is not.
    static bool Check(engine::Component& c, BoardReport& report);
};
