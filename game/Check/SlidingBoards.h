#pragma once

namespace engine {
class Component;
}
class BoardReport;

/// Boards of sliding pieces: Puzzle16, each level of Puzzle43 (fewest drags, breadth first over
/// brick cells), the sliding tiles of Puzzle55 (fewest slides) and the rows that sort themselves
/// (Puzzle13, Puzzle32).
class SlidingBoards {
  public:
    /// Checks `c` when it is one of these boards; false when it is not.
    static bool Check(engine::Component& c, BoardReport& report);
};
