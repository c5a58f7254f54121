#pragma once

namespace engine {
class Component;
}
class BoardReport;

/// Boards of pairs: the cards of Puzzle59 (every value must come in pairs). The star figure is
/// searched with the ordered choices (ChoiceBoards).
class PairAndLineBoards {
  public:
    /// Checks `c` when it is one of these boards; false when it is not.
    static bool Check(engine::Component& c, BoardReport& report);
};
