/*
 * Compares the measured boards with a table of minimum difficulties and writes a warning for each
 * one that falls short. Check takes every measure in the report, finds its class and level with
 * ClassOf, its floor with FloorOf, and the number to compare with Measure. Along the way it keeps
 * the highest measure of each family, which is held against the family's mark once all boards are
 * seen. Measure may read the live pieces, so the scene must still stand at its start.
 */
#include "game/Check/BoardFloors.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/Module/BoardFloor.h"
#include "game/Module/Password.h"
#include "game/Module/Puzzles/Puzzle13.h"
#include "game/Module/Puzzles/Puzzle13_Candlestick.h"
#include "game/Module/Puzzles/Puzzle43_Level.h"

namespace {

// The floors of the house, by class. The pantry's levels rise: its floor is per level below.
const std::map<std::string, BoardFloors::Floor>& Table() {
    // Built on the first call and kept until the program ends, so FloorOf can hand out pointers
    // into it. Each row gives family, least and hardest, in that order.
    static const std::map<std::string, BoardFloors::Floor> table{
        {"Puzzle16", {"sliding", 12, 0}},
        {"Puzzle55", {"sliding tiles", 16, 0}},
        {"Puzzle22", {"step-rotation", 4, 8}},
        {"Puzzle35", {"step-rotation", 4, 8}},
        {"Puzzle42", {"step-rotation", 4, 8}},
        {"Puzzle57", {"step-rotation", 4, 8}},
        {"Puzzle21", {"drag-rotation", 4, 8}},
        {"Puzzle36", {"drag-rotation", 4, 8}},
        {"Puzzle41", {"drag-rotation", 4, 8}},
        {"Puzzle44", {"drag-rotation", 4, 8}},
        {"Puzzle12", {"arrangement", 5, 0}},
        {"Puzzle13", {"arrangement", 5, 0}},
        {"Puzzle32", {"arrangement", 5, 0}},
        {"Puzzle46", {"arrangement", 5, 0}},
        {"PuzzleElectric", {"arrangement", 5, 0}},
        {"Puzzle14", {"order", 5, 0}},
        {"Puzzle45", {"order", 5, 0}},
        {"Puzzle52_Switch", {"order", 5, 0}},
        {"Puzzle59", {"order", 5, 0}},
        {"PuzzleScorpio", {"order", 5, 0}},
    };
    return table;
}

const BoardFloors::Floor kPantry[] = {{"sliding", 6, 0}, {"sliding", 10, 0}, {"sliding", 16, 0}};

std::string NameOf(const engine::Component& c) {
    const engine::TypeInfo* info = engine::TypeRegistry::TypeOf(c);
    // A component without type information gets the empty name, which has no row in the table.
    return info ? info->Name() : std::string();
}

// The floor set for the boards of a puzzle room, if any.
const BoardFloor* OwnFloor(const engine::Object& board) {
    const engine::Object& room = BoardReport::RoomOf(board);
    // The whole room is searched and the first BoardFloor wins, so one of them covers every
    // measured board in that room.
    const auto floors = room.GetComponentsInChildren<BoardFloor>(true);
    return floors.empty() ? nullptr : floors.front();
}

}  // namespace

const BoardFloors::Floor* BoardFloors::FloorOf(const std::string& className, int level) {
    // Levels count from 1 and the array from 0. A level outside 1 to 3 gets the last and highest
    // floor, 16 moves.
    if (className == "Puzzle43_Level")
        return level >= 1 && level <= 3 ? &kPantry[level - 1] : &kPantry[2];
    const auto it = Table().find(className);
    return it == Table().end() ? nullptr : &it->second;
}

std::string BoardFloors::ClassOf(const engine::Object& board, int* level) {
    for (std::size_t i = 0; i < board.ComponentCount(); ++i) {
        const engine::Component* c = board.GetComponentAt(i);
        if (!c) continue;
        // This class has no row in the table, so it must be caught before the lookup. The cast
        // also accepts derived classes, while the table matches exact names only.
        if (const auto* l = dynamic_cast<const Puzzle43_Level*>(c)) {
            if (level) *level = l->iLevelIndex;
            return "Puzzle43_Level";
        }
        const std::string name = NameOf(*c);
        if (Table().count(name)) return name;
    }
    return "";
}

int BoardFloors::Measure(const BoardReport::Measure& m, const std::string& className) {
    // A row that sorts itself may set several pieces in one drag: what counts is how many
    // start out of place.
    if (className == "Puzzle13" || className == "Puzzle32") {
        int out = 0;
        // Rows are found by a cast to Puzzle13, so a Puzzle32 is counted only through that base.
        // Empty references are skipped.
        for (std::size_t i = 0; i < m.board->ComponentCount(); ++i)
            if (const auto* row = dynamic_cast<const Puzzle13*>(m.board->GetComponentAt(i)))
                for (const auto& ref : row->LIST_CANDLESTICK)
                    if (const Puzzle13_Candlestick* c = ref.Get()) out += c->isCorrectPos() ? 0 : 1;
        return out;
    }
    // Each pair found turns two cards.
    if (className == "Puzzle59") return 2 * m.fewestMoves;
    return m.fewestMoves;
}

void BoardFloors::Check(const BoardReport& report, std::vector<engine::ContentProblem>& warnings) {
    std::map<std::string, std::pair<int, int>> hardest;  // family: most, its mark
    for (const BoardReport::Measure& m : report.measured) {
        int level = 0;
        const std::string name = ClassOf(*m.board, &level);
        const Floor* floor = FloorOf(name, level);
        // A board whose class has no floor is left out altogether, even if its room holds a
        // BoardFloor.
        if (!floor) continue;
        const int measure = Measure(m, name);
        const std::string unit =
            std::string(floor->family) == "arrangement" || std::string(floor->family) == "order"
                ? "piece"
                : m.move;
        auto& h = hardest[floor->family];
        // Both halves of a new pair start at 0. This comes before the random test and the board's
        // own floor, so dealt boards and those with their own floor still count towards the
        // family's hardest.
        h.first = std::max(h.first, measure);
        h.second = std::max(h.second, floor->hardest);
        if (m.random) continue;  // the deal decides; a solved deal is dealt again
        int least = floor->least;
        std::string whose = std::string("the floor of its class (") + floor->family + ")";
        if (const BoardFloor* own = OwnFloor(*m.board)) {
            least = own->iFewestMoves;
            whose = "its own floor";
        }
        if (measure < least)
            warnings.push_back({report.file, 0, BoardReport::PathOf(*m.board), "",
                                "board under " + whose + ": " + BoardReport::Count(measure, unit) +
                                    (unit == "piece" ? " out of place" : "") + ", at least " +
                                    std::to_string(least) + " wanted"});
    }
    // Families with no measured board are absent here and draw no warning. Two drag-rotation
    // boards of 5 and 6 drags each pass their floor of 4, yet the family is warned about because 6
    // is under 8.
    for (const auto& [family, h] : hardest)
        if (h.second > 0 && h.first < h.second)
            warnings.push_back({report.file, 0, "", "",
                                std::string("the hardest ") + family + " board needs " +
                                    std::to_string(h.first) + ", at least " +
                                    std::to_string(h.second) + " wanted"});
}
