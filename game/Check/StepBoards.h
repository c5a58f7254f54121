#pragma once

namespace engine {
class Component;
}
class BoardReport;

/// Boards turned in steps: rings carrying symbols (Puzzle22), quarter-turn discs (Puzzle35),
/// cards dealt random quarter turns (Puzzle42) and half-turns carrying gems (Puzzle57).
class StepBoards {
  public:
    /// Checks `c` when it is one of these boards; false when it is not.
    static bool Check(engine::Component& c, BoardReport& report);
};
