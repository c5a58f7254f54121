/*
 * Finds the fewest drags that solve a board by searching its states, where a state is a flat list
 * of integers. Each check gathers the pieces, writes the start state, and hands BoardSearch two
 * functions: one lists every state a single drag can lead to, the other tells whether a state is
 * solved. For Puzzle16 and Puzzle43 the integers are cell coordinates, two per brick; for Puzzle55
 * and Puzzle13 they are indices into a list of places. Puzzle13 also moves its real objects while
 * searching, because its rules are read from them, and puts them back afterwards.
 */
#include "game/Check/SlidingBoards.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/Check/BoardReport.h"
#include "game/Check/BoardSearch.h"
#include "game/Module/MovingObjWithDrag.h"
#include "game/Module/Password.h"
#include "game/Module/Puzzles/Puzzle13.h"
#include "game/Module/Puzzles/Puzzle13_Candlestick.h"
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
    // A brick's index here is its index in the two lists below and fixes its two slots in the
    // state, 2i for x and 2i + 1 for y.
    std::vector<Brick*> all;
    // True for bricks that fill cells of the grid and so block others.
    std::vector<bool> marks;
    // True for bricks the player can drag; a brick that is false here may still block.
    std::vector<bool> moves;

    // Returns the brick's index, adding it only once. A second call can turn marking on but never
    // off, and leaves `moving` as first given, so listed bricks are added before the target: a
    // target already listed keeps its mark, and one missing from the list is searched without
    // blocking anything.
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

// Bricks at (1, 2) and (4, 0) give {1, 2, 4, 0}. The order has to be that of Bricks::all, since
// states are read back by index.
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
    // Without a parent, local units are already world units.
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
    // A brick that cannot be tapped or belongs to another board is still added, as an obstacle
    // that stays put.
    for (const auto& ref : board.LIST_BRICK)
        if (Puzzle16_Brick* b = ref.Get())
            bricks.Add(b, true,
                       b->thisPuzzle.Get() == &board && BoardReport::Tappable(b->GetObject()));
    const std::size_t target = bricks.Add(
        yellow, false,
        yellow->thisPuzzle.Get() == &board && BoardReport::Tappable(yellow->GetObject()));
    const int w = board.iArraySizeX;
    const int h = board.iArraySizeY;
    // Takes the brick's shape from the object and its cell from the state, so the search never has
    // to move a real brick.
    auto cellsAt = [&](const State& s, std::size_t i) {
        Puzzle16Rules::Brick b = bricks.all[i]->Cells();
        b.x = s[2 * i];
        b.y = s[2 * i + 1];
        return b;
    };
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        // The grid is built anew for each state, since it depends on where all the marking bricks
        // stand in it.
        Puzzle16Rules::Grid grid = Puzzle16Rules::EmptyGrid(w, h);
        for (std::size_t i = 0; i < bricks.all.size(); ++i)
            if (bricks.marks[i]) Puzzle16Rules::Mark(grid, w, h, cellsAt(s, i));
        for (std::size_t i = 0; i < bricks.all.size(); ++i) {
            if (!bricks.moves[i]) continue;
            const Puzzle16Rules::Brick b = cellsAt(s, i);
            const auto [min, max] = Puzzle16Rules::Limits(grid, w, h, b);
            // A brick slides only along its length, so just one of its two numbers changes.
            const std::size_t axis = 2 * i + (b.Horizontal() ? 0 : 1);
            // Every stop within the limits is one drag, however long. A brick at x = 1 with limits
            // 0 to 3 leads to x = 0, 2 and 3; its present cell is skipped as no move.
            for (int v = min; v <= max; ++v) {
                if (v == s[axis]) continue;
                State n = s;
                n[axis] = v;
                out.push_back(std::move(n));
            }
        }
    };
    rules.solved = [&](const State& s) {
        // The exit is compared in world space, so the target's cell goes through the board's
        // transform first.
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
            // Unlike the bricks of Puzzle16, these may move on either axis, but one drag changes
            // only one of them. At (1, 1) with x limits 0 to 2 and y limits 1 to 1, the next
            // states are (0, 1) and (2, 1).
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
        // The exit's local position is used here, so the cell numbers are compared as they are,
        // with no transform.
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
    // Zero moves means the level is solved as authored, which gives -1 just like a search that
    // found no solution, so the caller's sum covers only levels that need play.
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
            // -1 marks the whole sum as unusable; the loop goes on so that the other levels still
            // get their own reports.
            total = -1;
            continue;
        }
        ++levels;
        const int n = CheckLevel(*level, report);
        // Once negative, the total stays negative: results 5, -1, 7 give 5, -1, -1, while 5 and 7
        // give 12.
        total = n < 0 || total < 0 ? -1 : total + n;
    }
    // True only for an empty list. A list holding nothing but missing levels has total -1 and was
    // reported in the loop.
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
    // A null entry in the list also counts as missing, and ends the check before any search.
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
    // The empty place is always part of the state, but its own position matters to the answer only
    // if the list names it.
    const bool blackJudged = std::any_of(puzzle.LIST_CARD.begin(), puzzle.LIST_CARD.end(),
                                         [black](const auto& ref) { return ref.Get() == black; });
    tiles.push_back(black);
    // The points find their spots as when they are created. Positions only ever swap between
    // tiles, so a state is which start position each tile holds.
    for (const auto& ref : puzzle.LIST_POINT)
        if (Puzzle55_Point* p = ref.Get()) p->OnCreate();
    // Entry i is the point under tile i at the start. States index into this list, so it must keep
    // the order of `tiles`.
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
        // Only tiles before the gap are tried, as a slide is seen as a tile moving and never as
        // the gap moving by itself.
        for (std::size_t i = 0; i < gap; ++i) {
            if (!BoardReport::Tappable(tiles[i]->GetObject())) continue;
            if (!Puzzle55::CanSlide(at(s, i), at(s, gap))) continue;
            State n = s;
            // A slide trades places with the gap. With three tiles and the gap, sliding tile 1
            // turns {0, 1, 2, 3} into {0, 3, 2, 1}.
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
    // At the start each tile holds its own place, so the state is 0, 1, 2 and so on.
    for (std::size_t i = 0; i < tiles.size(); ++i) start.push_back(static_cast<int>(i));
    report.Searched(self, BoardSearch::FromStart(start, rules, report.bounds), "slide");
}

// The row that sorts itself: a drop leaves the object anywhere its drag allows, and the row then
// takes the slots nearest the reference first. Only the drop's rank among the others counts, so
// the drops tried are the ends of the drag's reach, points along it, and points just nearer and
// just farther than each other object. A state is each object's place.
void CheckPuzzle13(Puzzle13& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    const engine::Transform* rootT = puzzle.tranRoot.Get();
    std::vector<Puzzle13_Candlestick*> row;
    std::vector<MovingObjWithDrag*> drags;
    for (const auto& ref : puzzle.LIST_CANDLESTICK)
        if (Puzzle13_Candlestick* c = ref.Get()) {
            row.push_back(c);
            // As when the object is created and its drag before its first frame.
            if (!c->thisDragObj) c->thisDragObj = c->GetObject()->GetComponent<MovingObjWithDrag>();
            MovingObjWithDrag* d = c->thisDragObj.Get();
            if (d && !d->thisTran) d->thisTran = d->GetTransform();
            if (d) d->vStartingPos = d->vPOS();
            // Added even when null, so that `drags` and `row` share their indices.
            drags.push_back(d);
        }
    if (!rootT || row.empty()) {
        report.Problem(self, "cannot be solved: it has no reference point or no objects");
        return;
    }
    const engine::Vec2 root = rootT->Position().XY();
    std::vector<engine::Vec2> places;  // a state holds indices into this
    // Gives the index of a point, reusing a place less than 0.001 away. Without this, tiny float
    // differences would make equal layouts look like new states and swell the search. Places are
    // only ever appended, so indices in older states stay valid.
    auto place = [&](engine::Vec2 p) {
        for (std::size_t i = 0; i < places.size(); ++i)
            if (Password::Distance(places[i], p) < 1e-3f) return static_cast<int>(i);
        places.push_back(p);
        return static_cast<int>(places.size()) - 1;
    };
    State start;
    for (const MovingObjWithDrag* d : drags)
        start.push_back(place(d ? d->vPOS().XY() : engine::Vec2{}));
    // Moves the real objects to the places of a state, keeping each one's depth. Objects without a
    // drag are left where they are.
    auto apply = [&](const State& s) {
        for (std::size_t i = 0; i < row.size(); ++i)
            if (drags[i]) {
                const engine::Vec2 p = places[static_cast<std::size_t>(s[i])];
                drags[i]->vPOS({p.x, p.y, drags[i]->vPOS().z});
            }
    };
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            MovingObjWithDrag* d = drags[i];
            if (!d || !BoardReport::Tappable(row[i]->GetObject())) continue;
            // The drag's limits and DragTo are asked of the live object, which may still stand
            // where another state left it.
            apply(s);
            std::vector<engine::Vec2> wanted;
            const engine::Vec2 at = d->vPOS().XY();
            // The two limits may come in either order, so the smaller is taken as the low end and
            // the larger as the high end.
            const float lo = d->eDirction == MovingObjWithDrag::DIRECTION::vertical
                                 ? std::min(d->fMinY(), d->fMaxY())
                                 : std::min(d->fMinX(), d->fMaxX());
            const float hi = d->eDirction == MovingObjWithDrag::DIRECTION::vertical
                                 ? std::max(d->fMinY(), d->fMaxY())
                                 : std::max(d->fMinX(), d->fMaxX());
            const bool free = d->eDirction == MovingObjWithDrag::DIRECTION::free;
            // Builds a drop point on the drag's line: `t` is the coordinate that moves, the other
            // stays at the object's present value.
            auto along = [&](float t) {
                if (d->eDirction == MovingObjWithDrag::DIRECTION::vertical)
                    return engine::Vec2{at.x, t};
                return engine::Vec2{t, at.y};
            };
            // 65 evenly spaced points with both ends included: from -2 to 2 the step is 4 / 64 =
            // 0.0625. A free drag has no line to divide and skips this.
            if (!free)
                for (int k = 0; k <= 64; ++k)
                    wanted.push_back(along(lo + (hi - lo) * static_cast<float>(k) / 64));
            for (std::size_t j = 0; j < row.size(); ++j) {
                if (j == i) continue;
                const float r = Password::Distance(places[static_cast<std::size_t>(s[j])], root);
                // Just inside, level with, and just beyond the other object's distance, so that
                // the drop can rank on either side of it. A distance of 0 would go to -0.001 and
                // is held at 0.
                for (float e : {-1e-3f, 0.f, 1e-3f}) {
                    const float want = std::max(r + e, 0.f);
                    if (free) {
                        // Only the distance from the reference decides the rank, so one direction
                        // stands for all of them.
                        wanted.push_back({root.x + want, root.y});
                        continue;
                    }
                    // Where the drag line is `want` from the reference.
                    const bool vertical = d->eDirction == MovingObjWithDrag::DIRECTION::vertical;
                    // How far the drag's line passes from the reference; the line then meets the
                    // circle of radius `want` at two points, `h` to each side of the nearest one.
                    // With `off` 3 and `want` 5, h is 4.
                    const float off = vertical ? at.x - root.x : at.y - root.y;
                    const float centre = vertical ? root.y : root.x;
                    // The line passes outside this circle, so no drop on it has that distance;
                    // this also keeps the square root's input from going negative.
                    if (want * want < off * off) continue;
                    const float h = std::sqrt(want * want - off * off);
                    wanted.push_back(along(centre - h));
                    wanted.push_back(along(centre + h));
                }
            }
            // The nearest drop possible for a free drag, needed above all in a row of one, where
            // no other object supplies a point.
            if (free) wanted.push_back(root);
            for (const engine::Vec2& w : wanted) {
                std::vector<engine::Vec2> positions;
                for (std::size_t j = 0; j < row.size(); ++j)
                    positions.push_back(places[static_cast<std::size_t>(s[j])]);
                // The wanted point goes through the drag's own rule, and the rank is worked out
                // from where that leaves the object.
                positions[i] = d->DragTo(w).XY();
                const std::vector<std::size_t> order = Puzzle13::NearestFirst(positions, root);
                State n = s;
                // Set before the slots are dealt, as the loop may overwrite it. The drop point
                // survives only if the object's rank has no slot; an order of {2, 0, 1} sends
                // object 2 to the first slot, 0 to the second and 1 to the third.
                n[i] = place(positions[i]);
                for (std::size_t k = 0; k < order.size() && k < puzzle.LIST_CANDLESTICK_POS.size();
                     ++k)
                    if (const engine::Transform* slot = puzzle.LIST_CANDLESTICK_POS[k].Get())
                        n[order[k]] = place(slot->Position().XY());
                // A drop after which the row settles back into the same places is not a move.
                if (n != s) out.push_back(std::move(n));
            }
        }
    };
    rules.solved = [&](const State& s) {
        // The puzzle judges its live objects, so they have to stand as the state says before it is
        // asked.
        apply(s);
        return puzzle.IsSolved();
    };
    const BoardSearch::Result r = BoardSearch::FromStart(start, rules, report.bounds);
    // The search ends with the objects wherever the last tested state put them, so the start
    // layout is written back.
    apply(start);
    report.Searched(self, r, "drag");
}

}  // namespace

// Returns true once a board of these kinds has been checked, even if it was found unsolvable;
// false means the component is of another kind and nothing was reported.
bool SlidingBoards::Check(engine::Component& c, BoardReport& report) {
    if (auto* p = dynamic_cast<Puzzle16*>(&c)) {
        CheckPuzzle16(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle43*>(&c)) {
        CheckPuzzle43(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle13*>(&c)) {
        CheckPuzzle13(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle55*>(&c)) {
        CheckPuzzle55(*p, report);
        return true;
    }
    return false;
}
