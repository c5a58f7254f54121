#pragma once

#include <string>
#include <vector>

#include "engine/reflect/ContentProblem.h"
#include "game/Check/BoardReport.h"

/// The least a board of the played house must ask of the player, by its class, in one table:
/// sliding boards and tiles in fewest moves, turned parts in turns or drags (and the hardest of
/// each class at least a higher mark), arrangements and orders in pieces out of place at the
/// start. A `BoardFloor` in a board's puzzle room sets that board's own floor instead. A board
/// under its floor is a warning: it spoils no game.
class BoardFloors {
  public:
    struct Floor {
        /// The class family ("sliding", "step-rotation" ...).
        const char* family;
        /// Least fewest moves, or pieces out of place for an arrangement.
        int least;
        /// The hardest board of the family in the house needs at least this (0: no mark).
        int hardest;
    };
    /// The floor of a board by its puzzle class and, for the pantry, its level (1 ...); nullptr
    /// for a class without one.
    static const Floor* FloorOf(const std::string& className, int level);
    /// Warnings for the boards of `report` under their floors.
    static void Check(const BoardReport& report, std::vector<engine::ContentProblem>& warnings);
    /// What a board's measure counts for its floor: moves, or for an arrangement the pieces out
    /// of place at the start.
    static int Measure(const BoardReport::Measure& m, const std::string& className);
    /// The puzzle class of a measured board (its first component with a floor), or "".
    static std::string ClassOf(const engine::Object& board, int* level = nullptr);
};
