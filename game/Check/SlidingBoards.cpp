#include "game/Check/SlidingBoards.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/Check/BoardReport.h"
#include "game/Check/BoardSearch.h"
#include "game/Module/Puzzles/Puzzle16.h"
#include "game/Module/Puzzles/Puzzle16_Brick.h"
#include "game/Module/Puzzles/Puzzle43.h"
#include "game/Module/Puzzles/Puzzle43_Brick.h"
#include "game/Module/Puzzles/Puzzle43_Level.h"
#include "game/Module/Puzzles/Puzzle55.h"
#include "game/Module/Puzzles/Puzzle55_Card.h"
#include "game/Module/Puzzles/Puzzle55_Point.h"

namespace {

using State = BoardSearch::State;

// The bricks a board knows: those that mark its grid (its list) and the one that must reach the
// exit, which may be missing from the list; a brick takes drags when it belongs to the board.
template <class Brick>
struct Bricks {
    std::vector<Brick*> all;
    std::vector<bool> marks;
    std::vector<bool> moves;

    std::size_t Add(Brick* b, bool marking, bool moving) {
        const auto it = std::find(all.begin(), all.end(), b);
        if (it != all.end()) {
            const auto i = static_cast<std::size_t>(it - all.begin());
            marks[i] = marks[i] || marking;
            return i;
        }
        all.push_back(b);
        marks.push_back(marking);
        moves.push_back(moving);
        return all.size() - 1;
    }
};

State StartCells(const std::vector<Puzzle16_Brick*>& bricks) {
    State s;
    for (const Puzzle16_Brick* b : bricks) {
        s.push_back(b->iX());
        s.push_back(b->iY());
    }
    return s;
}

// A brick's world position when its cell is (x, y): bricks sit at their cell in the board's
// local units, z = 0.
engine::Vec3 WorldAt(const engine::Transform& brick, int x, int y) {
    const engine::Vec3 local{static_cast<float>(x), static_cast<float>(y), 0};
    const engine::Transform* board = brick.Parent();
    return board ? board->TransformPoint(local) : local;
}

void CheckPuzzle16(Puzzle16& board, BoardReport& report) {
    const engine::Object& self = *board.GetObject();
    Puzzle16_Brick* yellow = board.thisYellowBrick.Get();
    const engine::Transform* exit = board.tranCheckPoint.Get();
    if (!yellow || !exit) {
        report.Problem(self, "cannot be solved: it has no yellow brick or no exit point");
        return;
    }
    Bricks<Puzzle16_Brick> bricks;
    for (const auto& ref : board.LIST_BRICK)
        if (Puzzle16_Brick* b = ref.Get())
            bricks.Add(b, true,
                       b->thisPuzzle.Get() == &board && BoardReport::Tappable(b->GetObject()));
    const std::size_t target = bricks.Add(
        yellow, false,
        yellow->thisPuzzle.Get() == &board && BoardReport::Tappable(yellow->GetObject()));
    const int w = board.iArraySizeX;
    const int h = board.iArraySizeY;
    auto cellsAt = [&](const State& s, std::size_t i) {
        Puzzle16Rules::Brick b = bricks.all[i]->Cells();
        b.x = s[2 * i];
        b.y = s[2 * i + 1];
        return b;
    };
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        Puzzle16Rules::Grid grid = Puzzle16Rules::EmptyGrid(w, h);
        for (std::size_t i = 0; i < bricks.all.size(); ++i)
            if (bricks.marks[i]) Puzzle16Rules::Mark(grid, w, h, cellsAt(s, i));
        for (std::size_t i = 0; i < bricks.all.size(); ++i) {
            if (!bricks.moves[i]) continue;
            const Puzzle16Rules::Brick b = cellsAt(s, i);
            const auto [min, max] = Puzzle16Rules::Limits(grid, w, h, b);
            const std::size_t axis = 2 * i + (b.Horizontal() ? 0 : 1);
            for (int v = min; v <= max; ++v) {
                if (v == s[axis]) continue;
                State n = s;
                n[axis] = v;
                out.push_back(std::move(n));
            }
        }
    };
    rules.solved = [&](const State& s) {
        const engine::Vec3 at = WorldAt(*yellow->GetTransform(), s[2 * target], s[2 * target + 1]);
        return Puzzle16Rules::IsAtExit(at, exit->Position());
    };
    report.Searched(self, BoardSearch::FromStart(StartCells(bricks.all), rules, report.bounds),
                    "drag");
}

// One level's search; its fewest drags, or -1 when the level reported a problem.
int CheckLevel(Puzzle43_Level& level, BoardReport& report) {
    const engine::Object& self = *level.GetObject();
    Puzzle43_Brick* targetBrick = level.thisTargetBrick.Get();
    const engine::Transform* exit = level.tranRed_CheckPoint.Get();
    if (!targetBrick || !exit) {
        report.Problem(self, "cannot be solved: it has no target brick or no exit point");
        return -1;
    }
    Bricks<Puzzle43_Brick> bricks;
    for (const auto& ref : level.LIST_BRICK)
        if (Puzzle43_Brick* b = ref.Get())
            bricks.Add(b, true,
                       b->thisLevel.Get() == &level && BoardReport::Tappable(b->GetObject()));
    const std::size_t target = bricks.Add(
        targetBrick, false,
        targetBrick->thisLevel.Get() == &level && BoardReport::Tappable(targetBrick->GetObject()));
    const int w = level.iArraySizeX;
    const int h = level.iArraySizeY;
    auto cellsAt = [&](const State& s, std::size_t i) {
        Puzzle43Rules::Rect r = bricks.all[i]->Cells();
        r.x = s[2 * i];
        r.y = s[2 * i + 1];
        return r;
    };
    BoardSearch::Rules rules;
    // One drag moves one brick along the axis of its swipe, anywhere within the limits found
    // when it was pressed.
    rules.moves = [&](const State& s, std::vector<State>& out) {
        Puzzle43Rules::Grid grid = Puzzle43Rules::EmptyGrid(w, h);
        for (std::size_t i = 0; i < bricks.all.size(); ++i)
            if (bricks.marks[i]) Puzzle43Rules::Mark(grid, cellsAt(s, i));
        for (std::size_t i = 0; i < bricks.all.size(); ++i) {
            if (!bricks.moves[i]) continue;
            const Puzzle43Rules::Limits l = Puzzle43Rules::LimitsOf(grid, w, h, cellsAt(s, i));
            for (std::size_t axis = 0; axis < 2; ++axis) {
                const int lo = axis == 0 ? l.minX : l.minY;
                const int hi = axis == 0 ? l.maxX : l.maxY;
                for (int v = lo; v <= hi; ++v) {
                    if (v == s[2 * i + axis]) continue;
                    State n = s;
                    n[2 * i + axis] = v;
                    out.push_back(std::move(n));
                }
            }
        }
    };
    rules.solved = [&](const State& s) {
        const engine::Vec3 at{static_cast<float>(s[2 * target]),
                              static_cast<float>(s[2 * target + 1]), 0};
        return Puzzle43Rules::IsOnExit(at, exit->LocalPosition());
    };
    State start;
    for (const Puzzle43_Brick* b : bricks.all) {
        start.push_back(b->iX());
        start.push_back(b->iY());
    }
    const BoardSearch::Result r = BoardSearch::FromStart(start, rules, report.bounds);
    report.Searched(self, r, "drag");
    return r.outcome == BoardSearch::Outcome::solved && r.fewestMoves > 0 ? r.fewestMoves : -1;
}

void CheckPuzzle43(Puzzle43& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    int total = 0;
    int levels = 0;
    for (const auto& ref : puzzle.LIST_LEVELS) {
        Puzzle43_Level* level = ref.Get();
        if (!level) {
            report.Problem(self, "cannot be solved: one of its levels is missing");
            total = -1;
            continue;
        }
        ++levels;
        const int n = CheckLevel(*level, report);
        total = n < 0 || total < 0 ? -1 : total + n;
    }
    if (levels == 0 && total == 0) {
        report.Problem(self, "cannot be solved: it has no levels");
        return;
    }
    if (total > 0)
        report.Info(self, "all " + BoardReport::Count(levels, "level") + " solvable in " +
                              BoardReport::Count(total, "drag") + " at fewest");
}

void CheckPuzzle55(Puzzle55& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    Puzzle55_Card* black = puzzle.thisBlackCard.Get();
    // Tiles that slide, the empty place last; the answer is judged on the listed ones.
    std::vector<Puzzle55_Card*> tiles;
    bool missing = !black || puzzle.LIST_CARD.empty();
    for (const auto& ref : puzzle.LIST_CARD) {
        Puzzle55_Card* c = ref.Get();
        if (!c) missing = true;
        if (c && c != black && std::find(tiles.begin(), tiles.end(), c) == tiles.end())
            tiles.push_back(c);
    }
    if (missing) {
        report.Problem(self, "cannot be solved: it lacks its empty place or one of its tiles");
        return;
    }
    const bool blackJudged = std::any_of(puzzle.LIST_CARD.begin(), puzzle.LIST_CARD.end(),
                                         [black](const auto& ref) { return ref.Get() == black; });
    tiles.push_back(black);
    // The points find their spots as when they are created. Positions only ever swap between
    // tiles, so a state is which start position each tile holds.
    for (const auto& ref : puzzle.LIST_POINT)
        if (Puzzle55_Point* p = ref.Get()) p->OnCreate();
    std::vector<const Puzzle55_Point*> pointOf;
    for (const Puzzle55_Card* t : tiles)
        pointOf.push_back(
            Puzzle55_Card::PointAt(puzzle.LIST_POINT, t->GetTransform()->Position().XY()));
    // The authored start point stands until a tile first arrives somewhere; the player may meet
    // either, so they must agree.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i]->thisCurrentPoint.Get() != pointOf[i])
            report.Problem(*tiles[i]->GetObject(),
                           "its start point is not the point it stands on (within 0.5)");
    const std::size_t gap = tiles.size() - 1;
    auto at = [&](const State& s, std::size_t i) {
        return pointOf[static_cast<std::size_t>(s[i])];
    };
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (std::size_t i = 0; i < gap; ++i) {
            if (!BoardReport::Tappable(tiles[i]->GetObject())) continue;
            if (!Puzzle55::CanSlide(at(s, i), at(s, gap))) continue;
            State n = s;
            std::swap(n[i], n[gap]);
            out.push_back(std::move(n));
        }
    };
    rules.solved = [&](const State& s) {
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (i == gap && !blackJudged) continue;
            if (!Puzzle55_Card::IsOn(at(s, i), tiles[i]->thisCorrectPoint.Get())) return false;
        }
        return true;
    };
    State start;
    for (std::size_t i = 0; i < tiles.size(); ++i) start.push_back(static_cast<int>(i));
    report.Searched(self, BoardSearch::FromStart(start, rules, report.bounds), "slide");
}

}  // namespace

bool SlidingBoards::Check(engine::Component& c, BoardReport& report) {
    if (auto* p = dynamic_cast<Puzzle16*>(&c)) {
        CheckPuzzle16(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle43*>(&c)) {
        CheckPuzzle43(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle55*>(&c)) {
        CheckPuzzle55(*p, report);
        return true;
    }
    return false;
}
