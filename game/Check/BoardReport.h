#pragma once

#include <string>
#include <vector>

#include "engine/reflect/ContentProblem.h"
#include "game/Check/BoardSearch.h"

namespace engine {
class Object;
}

/// What the board check found in one scene file: problems (a board that cannot be solved, that
/// starts solved, whose search ran out of bounds...) and information (each board's fewest
/// moves), each about one object by its path from the scene root.
class BoardReport {
  public:
    explicit BoardReport(std::string file, BoardSearch::Bounds bounds = {})
        : file(std::move(file)), bounds(bounds) {}

    const std::string file;
    const BoardSearch::Bounds bounds;
    std::vector<engine::ContentProblem> problems;
    std::vector<engine::ContentProblem> info;
    /// A board solved in some fewest moves (for the floors and the curve).
    struct Measure {
        const engine::Object* board = nullptr;
        int fewestMoves = 0;
        /// One move ("drag").
        std::string move;
        /// Dealt at random: the fewest moves of its worst deal.
        bool random = false;
    };
    std::vector<Measure> measured;

    void Problem(const engine::Object& board, const std::string& message);
    void Info(const engine::Object& board, const std::string& message);
    /// The lines of a search from the authored start: unsolvable, solved already, or out of
    /// bounds are problems; the fewest moves is information. `move` names one move ("drag").
    void Searched(const engine::Object& board, const BoardSearch::Result& result,
                  const std::string& move);
    /// As Searched, for a board that starts at random: the starts that cannot be solved are the
    /// problem; starts solved already are information. `start` describes one start.
    void SearchedRandom(const engine::Object& board, const BoardSearch::Result& result,
                        const std::string& move, const std::string& unsolvableStart);

    void Measured(const engine::Object& board, int fewestMoves, const std::string& move,
                  bool random = false);

    /// "Rooms/Kitchen/Lock": the names from the scene root down to the object.
    static std::string PathOf(const engine::Object& object);
    /// The puzzle room holding `object` (its nearest ancestor that is one), else the object:
    /// where the puzzle's ray-casts find its pieces.
    static engine::Object& RoomOf(const engine::Object& object);
    /// Whether the player can touch the object: the ray-casts and pointer hooks find only
    /// objects with a collider.
    static bool Tappable(const engine::Object* object);
    /// "1 drag", "3 drags".
    static std::string Count(long n, const std::string& what);
};
