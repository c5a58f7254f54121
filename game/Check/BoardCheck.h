#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentChecker.h"
#include "game/Check/BoardCurve.h"
#include "game/Check/BoardReport.h"

namespace engine {
class World;
}

/// The board part of keyhole-check: every puzzle placed in a scene is searched from its authored
/// start with the moves its class allows, by the class's own move and answer rules. A board that
/// cannot be solved, one that starts solved, a random start that may deal an unsolvable board,
/// and a search that runs out of bounds are problems; each board's fewest moves is information.
class BoardCheck {
  public:
    /// Every board among the objects of `world`'s active scene (inactive ones included).
    static void CheckWorld(engine::World& world, BoardReport& report);
    /// The registered check: every scene of the content.
    static void Run(const engine::ContentCheckContext& context,
                    std::vector<engine::ContentProblem>& problems);
    /// The information lines of the last Run (one per board, in scene order; then the played
    /// house's curve).
    static const std::vector<engine::ContentProblem>& Information();
    /// Boards of the played house under their floors, found by the last Run.
    static const std::vector<engine::ContentProblem>& Warnings();
    /// The played house's curve, found by the last Run.
    static const std::vector<BoardCurve::Point>& Curve();
};
