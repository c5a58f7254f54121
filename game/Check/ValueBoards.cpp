/*
 * Judges puzzles whose parts hold values changed by presses, taps or typed digits. Counters,
 * picture cards and switches are described to BoardSearch as integer states with a rule for moves
 * and a rule for being solved; the button sums are settled by listing final values and replaying
 * presses, and the number grid by backtracking. Except for the switches, moves and tests run on
 * the live puzzle objects, so a state must be written into them before the puzzle is asked
 * anything. The position of an entry in a state is its part's position in a list, so those lists
 * must not be reordered once states exist.
 */
#include "game/Check/ValueBoards.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "engine/core/Object.h"
#include "engine/media/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Check/BoardReport.h"
#include "game/Check/BoardSearch.h"
#include "game/Module/Puzzles/PassCard.h"
#include "game/Module/Puzzles/Puzzle34.h"
#include "game/Module/Puzzles/Puzzle34_Button.h"
#include "game/Module/Puzzles/Puzzle34_Num.h"
#include "game/Module/Puzzles/Puzzle37.h"
#include "game/Module/Puzzles/Puzzle37_InputNum.h"
#include "game/Module/Puzzles/Puzzle37_Num.h"
#include "game/Module/Puzzles/Puzzle551.h"
#include "game/Module/Puzzles/Puzzle551_Button.h"
#include "game/Module/Puzzles/SwitchPuzzle.h"

namespace {

using State = BoardSearch::State;

// Drops null and repeats and keeps the order of first sight, which becomes the order of the
// state's entries.
template <class T>
void AddOnce(std::vector<T*>& list, T* t) {
    if (t && std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
}

// Gives -1 for a pointer not in the list. Lists filled by AddOnce hold no null, so a null pointer
// gives -1 there as well.
template <class T>
int IndexOf(const std::vector<T*>& list, const T* t) {
    const auto it = std::find(list.begin(), list.end(), t);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void CheckPuzzle34(Puzzle34& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    std::vector<Puzzle34_Num*> nums;
    for (const auto& ref : puzzle.LIST_NUMS) AddOnce(nums, ref.Get());
    // Every button in the puzzle's room moves its counters, whichever puzzle it names.
    std::vector<Puzzle34_Button*> buttons;
    for (Puzzle34_Button* b :
         BoardReport::RoomOf(self).GetComponentsInChildren<Puzzle34_Button>(true))
        if (IndexOf(nums, b->thisNum1.Get()) >= 0 || IndexOf(nums, b->thisNum2.Get()) >= 0) {
            buttons.push_back(b);
            // Both counters of the button join the state, even one missing from LIST_NUMS: Move
            // may change it, and a value left out of the state would leak from one tried position
            // into the next.
            AddOnce(nums, b->thisNum1.Get());
            AddOnce(nums, b->thisNum2.Get());
        }
    // Needs a state as long as `nums`; the list is complete by now, so entry i stays with counter
    // i.
    auto apply = [&](const State& s) {
        for (std::size_t i = 0; i < nums.size(); ++i) nums[i]->iValue = s[i];
    };
    auto read = [&] {
        State s;
        for (const Puzzle34_Num* n : nums) s.push_back(n->iValue);
        return s;
    };
    // Each counter shows its authored value, brought into its range, before the first frame.
    for (Puzzle34_Num* n : nums) n->iVALUE(n->iValue);
    const State start = read();
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (Puzzle34_Button* b : buttons) {
            if (!BoardReport::Tappable(b->GetObject())) continue;
            // Written again for each button, because the Move before it has already changed the
            // live counters.
            apply(s);
            b->Move();
            out.push_back(read());
        }
    };
    rules.solved = [&](const State& s) {
        apply(s);
        return puzzle.IsSolved();
    };
    report.Searched(self, BoardSearch::FromStart(start, rules, report.bounds), "press");
}

// The sums: a button ends at v after v presses at fewest (0: never pressed), and its red mark
// is set by its last press alone. So the fewest presses reach the cheapest final values that meet
// every sum and that some order of pressing each button up to its value leaves unmarked.
void CheckPuzzle551(Puzzle551& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    std::vector<Puzzle551_Button*> buttons;
    for (const auto& ref : puzzle.LIST_BUTTON) AddOnce(buttons, ref.Get());
    std::vector<Puzzle551_Button*> grouped;
    for (const Puzzle551::GroupButton& g : puzzle.LIST_GROUP)
        for (const auto& ref : g.LIST_BUTTON) AddOnce(grouped, ref.Get());
    // `buttons` now covers both lists, so `clear` also resets grouped buttons that LIST_BUTTON
    // lacks.
    for (Puzzle551_Button* b : grouped) AddOnce(buttons, b);
    auto clear = [&] {
        for (Puzzle551_Button* b : buttons) {
            b->iValue = 0;
            b->isExitedValue = false;
        }
    };
    clear();
    if (puzzle.IsSolved()) {
        report.Problem(self, "starts solved");
        return;
    }
    // Final values of the grouped buttons that meet every sum, cheapest first; a button outside
    // the groups is best left at 0, where it marks nobody.
    std::multimap<int, State> finals;
    State v(grouped.size(), 0);
    std::size_t tried = 0;
    bool exceeded = false;
    for (;;) {
        // Red marks are wiped before each set, so IsSolved weighs the values here without marks
        // from presses; the order of pressing is looked at later.
        clear();
        int presses = 0;
        for (std::size_t i = 0; i < grouped.size(); ++i) {
            grouped[i]->iValue = v[i];
            presses += v[i];
        }
        if (puzzle.IsSolved()) finals.emplace(presses, v);
        // The count grows tenfold with each button that can be tapped, 100 sets for two and 1000
        // for three, hence the limit.
        if (++tried > report.bounds.maxStates) {
            exceeded = true;
            break;
        }
        // Counts up like an odometer with entry 0 turning fastest: after (9, 0) comes (0, 1). When
        // each entry has wrapped or been skipped, i reaches the end and the listing is complete.
        std::size_t i = 0;
        // A button the player cannot touch stays at 0.
        while (i < v.size() && (v[i] == 9 || !BoardReport::Tappable(grouped[i]->GetObject())))
            v[i++] = 0;
        if (i == v.size()) break;
        ++v[i];
    }
    clear();
    // Tested before `finals`, as a listing cut short proves nothing, whether it found sets or not.
    if (exceeded) {
        report.Problem(self, "search stopped after " +
                                 BoardReport::Count(static_cast<long>(tried), "value") +
                                 " without settling whether it can be solved");
        return;
    }
    if (finals.empty()) {
        report.Problem(self, "cannot be solved: no values of its buttons meet every sum");
        return;
    }
    for (const auto& [presses, values] : finals) {
        // Filled in rising order, which next_permutation needs to go through all the orders before
        // it returns false. Buttons left at 0 are not pressed and stay out.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] > 0) order.push_back(i);
        // Orders of more than eight buttons are not all tried; the given one is.
        const bool all = order.size() <= 8;
        do {
            clear();
            // Replays real presses through the puzzle, so that its marks are set. Values (2, 0, 1)
            // press button 0 twice and then button 2 once; the next order presses button 2 first.
            for (std::size_t i : order)
                for (int k = 0; k < values[i]; ++k) puzzle.Count(grouped[i]);
            if (puzzle.IsSolved()) {
                clear();
                // The number of ways counts the value sets that meet the sums, not the orders of
                // pressing them.
                report.Info(self, "solvable in " + BoardReport::Count(presses, "press") +
                                      " at fewest (" +
                                      BoardReport::Count(static_cast<long>(finals.size()), "way") +
                                      " to meet the sums)");
                report.Measured(self, presses, "press");
                return;
            }
        } while (all && std::next_permutation(order.begin(), order.end()));
    }
    clear();
    report.Problem(self,
                   "cannot be solved: every set of values that meets the sums shows a value "
                   "twice, and the button pressed last is marked red");
}

std::string FaceName(const PassCard::Face& face) {
    if (!face) return "no face";
    const std::string& path = face->AssetPath();
    return path.empty() ? "an unnamed face" : path;
}

void CheckPassCard(PassCard& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    std::vector<PassCard::Face> faces;  // a state holds indices into this
    // Numbers a face on first sight and returns the same number afterwards. Faces are only
    // appended, so numbers in earlier states stay valid.
    auto id = [&](const PassCard::Face& f) {
        const auto it = std::find(faces.begin(), faces.end(), f);
        if (it != faces.end()) return static_cast<int>(it - faces.begin());
        faces.push_back(f);
        return static_cast<int>(faces.size()) - 1;
    };
    // A null is stored for a card that is missing or has no renderer, which keeps the indices in
    // line with ListCardButton.
    std::vector<engine::SpriteRenderer*> renderers;
    for (const auto& card : puzzle.ListCardButton)
        renderers.push_back(card ? card->GetComponent<engine::SpriteRenderer>() : nullptr);
    auto apply = [&](const State& s) {
        for (std::size_t i = 0; i < renderers.size(); ++i)
            if (renderers[i]) renderers[i]->sprite = faces[static_cast<std::size_t>(s[i])];
    };
    auto read = [&] {
        State s;
        // May add to `faces` when a card shows one not met before, so a search can lengthen that
        // list as it goes.
        for (std::size_t i = 0; i < renderers.size(); ++i) s.push_back(id(puzzle.FaceOf(i)));
        return s;
    };
    // Every card is dealt any face of the list before the first frame (a card without a picture
    // keeps none); every combination is a start.
    const std::vector<PassCard::Face> deck = *puzzle.thisSpriteCardManager.MAIN_LIST();
    // Begins with the present faces as one start; the loop then replaces the entry of each card
    // that has a renderer.
    std::vector<State> starts{read()};
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (!renderers[i]) continue;
        std::vector<int> dealt;
        if (deck.empty()) dealt.push_back(id(nullptr));
        for (const PassCard::Face& f : deck) dealt.push_back(id(f));
        // A face listed twice in the deck would deal the same start twice. Ids 1, 0, 1 become 0,
        // 1.
        std::sort(dealt.begin(), dealt.end());
        dealt.erase(std::unique(dealt.begin(), dealt.end()), dealt.end());
        // Each start so far is copied once per face: two faces over three cards give 2, 4 and then
        // 8 starts.
        std::vector<State> more;
        for (const State& s : starts)
            for (int f : dealt) {
                State n = s;
                n[i] = f;
                more.push_back(std::move(n));
            }
        starts = std::move(more);
        // The starts multiply with each card, so dealing stops as soon as there are more than the
        // search may hold.
        if (starts.size() > report.bounds.maxStates) break;
    }
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            if (!renderers[i] || !BoardReport::Tappable(puzzle.ListCardButton[i].Get())) continue;
            // NextFace changes the live card, so the state is put back before the next card is
            // tried.
            apply(s);
            puzzle.NextFace(i);
            out.push_back(read());
        }
    };
    rules.solved = [&](const State& s) {
        apply(s);
        return puzzle.IsSolved();
    };
    const BoardSearch::Result r = BoardSearch::FromStarts(starts, rules, report.bounds);
    // Stays empty when the result holds no unsolvable start; otherwise it lists that start's faces
    // in card order.
    std::string example;
    for (std::size_t i = 0; i < r.unsolvableStart.size(); ++i)
        example += (i ? ", " : "cards showing ") +
                   FaceName(faces[static_cast<std::size_t>(r.unsolvableStart[i])]);
    report.SearchedRandom(self, r, "tap", example);
}

// The one search here that leaves the puzzle's objects untouched: a press is worked out on a copy
// of the state, and the answer rule is a static function given plain values.
void CheckSwitchPuzzle(SwitchPuzzle& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    const std::size_t n = puzzle.ListOn.size();
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        // A switch past the end of ListOn has no entry in the state, so the loop stops at the
        // shorter list.
        for (std::size_t i = 0; i < puzzle.ListSwitch.size() && i < n; ++i) {
            if (!BoardReport::Tappable(puzzle.ListSwitch[i].Get()) || !puzzle.ListOn[i]) continue;
            State t = s;
            t[i] = t[i] ? 0 : 1;
            out.push_back(std::move(t));
        }
    };
    rules.solved = [&](const State& s) {
        std::vector<bool> on;
        // A missing ListOn entry reads as off, in line with the moves, which never flip it.
        for (std::size_t i = 0; i < n; ++i) on.push_back(puzzle.ListOn[i] && s[i] != 0);
        return SwitchPuzzle::IsAnswer(on, puzzle.ListAnswer);
    };
    // Every switch starts off.
    report.Searched(self, BoardSearch::FromStart(State(n, 0), rules, report.bounds), "press");
}

// The number grid: a count of its solutions (up to two) by backtracking over the cells the
// player may change, with the digits of its input board; each full grid is judged by the
// puzzle's own answer rule.
class GridSolver {
  public:
    GridSolver(Puzzle37& puzzle, BoardReport& report) : puzzle(puzzle), report(report) {}

    // The order matters: cells are registered before the grid is read, the lists are built before
    // cells are numbered in `start`, and `digits` and `start` must be filled before Solve, since
    // Options reads both.
    void Run() {
        const engine::Object& self = *puzzle.GetObject();
        engine::Object& room = BoardReport::RoomOf(self);
        // The cells take their places as before the first frame.
        for (Puzzle37_Num* n : room.GetComponentsInChildren<Puzzle37_Num>(true))
            if (n->thisPuzzle.Get() == &puzzle) puzzle.Register(n);
        const int size = puzzle.iSize;
        if (size <= 0 || puzzle.ARRAY_NUM.empty()) {
            report.Problem(self, "cannot be solved: the grid has no cells");
            return;
        }
        // One pass adds column x and row x, so a grid of size 9 gives 18 lists here and its boxes
        // come after.
        for (int x = 0; x < size; ++x) {
            std::vector<Puzzle37_Num*> column, row;
            for (int y = 0; y < size; ++y) {
                column.push_back(puzzle.ARRAY_NUM[x][y]);
                row.push_back(puzzle.ARRAY_NUM[y][x]);
            }
            AddList(column);
            AddList(row);
        }
        for (const Puzzle37::GroupNum& g : puzzle.LIST_GROUP) {
            std::vector<Puzzle37_Num*> box;
            for (const auto& ref : g.LIST_NUM) box.push_back(ref.Get());
            AddList(box);
        }
        // Must stop here: a list with a cell missing would check too little, and the solver could
        // accept grids the rules forbid.
        if (broken) {
            report.Problem(self,
                           "cannot be solved: a row, column or box lacks a cell or holds the "
                           "wrong number of cells");
            return;
        }
        engine::Object* board = puzzle.objInputGroup.Get();
        for (const Puzzle37_InputNum* in :
             (board ? *board : room).GetComponentsInChildren<Puzzle37_InputNum>(true))
            if (in->iValue >= 1 && in->iValue <= size && BoardReport::Tappable(in->GetObject()))
                digits.push_back(in->iValue);
        // Repeats must go, or the solver would fill in the same grid twice and take it for two
        // solutions.
        std::sort(digits.begin(), digits.end());
        digits.erase(std::unique(digits.begin(), digits.end()), digits.end());
        // Saved in cell order before the solver writes to the live cells; Restore and Options both
        // rely on it.
        for (Puzzle37_Num* c : cells) start.push_back(c->iValue);
        if (puzzle.IsSolved()) {
            report.Problem(self, "starts solved");
            return;
        }
        began = std::chrono::steady_clock::now();
        Solve();
        Restore();
        // Tested first, because no solution found in a search cut short does not mean there is
        // none. Once two are found the search ends without setting this flag.
        if (exceeded) {
            report.Problem(self, "search stopped after " + BoardReport::Count(nodes, "step") +
                                     " without settling whether its givens have a solution");
        } else if (solutions == 0) {
            report.Problem(self,
                           "cannot be solved: the givens have no solution with the digits "
                           "of its input board");
        } else if (solutions > 1) {
            report.Problem(self, "its givens have more than one solution");
        } else {
            int entries = 0;
            // Only cells whose solved value differs from the start need an entry: 0 becoming 5
            // counts, 5 staying 5 does not.
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (first[i] != start[i]) ++entries;
            report.Info(self, "solvable in " + BoardReport::Count(entries, "entry") +
                                  " at fewest (its only solution)");
            report.Measured(self, entries, "entry");
        }
    }

  private:
    Puzzle37& puzzle;
    BoardReport& report;
    std::vector<Puzzle37_Num*> cells;
    // The rows, columns and boxes in one form; `listsOfCell` is the same relation seen from the
    // cell, so Fits looks only at the lists a cell belongs to.
    std::vector<std::vector<int>> lists;        // cell indices
    std::vector<std::vector<int>> listsOfCell;  // list indices
    std::vector<int> digits;
    State start;
    // The first solution found, in cell order; meaningful only when `solutions` is above 0.
    State first;
    bool broken = false;
    bool exceeded = false;
    int solutions = 0;
    long nodes = 0;
    std::chrono::steady_clock::time_point began;

    // Records a group whose cells must all differ. A cell gets its index when first seen and keeps
    // it in later lists, so the corner of a 9 by 9 grid ends up in three lists: its row, its
    // column and its box.
    void AddList(const std::vector<Puzzle37_Num*>& list) {
        if (list.size() != static_cast<std::size_t>(puzzle.iSize)) broken = true;
        std::vector<int> ids;
        for (Puzzle37_Num* c : list) {
            if (!c) {
                broken = true;
                continue;
            }
            int i = IndexOf(cells, c);
            if (i < 0) {
                cells.push_back(c);
                listsOfCell.emplace_back();
                i = static_cast<int>(cells.size()) - 1;
            }
            ids.push_back(i);
            // The list's own index, taken before it is appended below: while the first list is
            // read, lists.size() is 0.
            listsOfCell[static_cast<std::size_t>(i)].push_back(static_cast<int>(lists.size()));
        }
        lists.push_back(std::move(ids));
    }

    // Whether `v` may stand in cell i given the cells set so far (value > 0).
    bool Fits(std::size_t i, int v, const State& value) const {
        for (int l : listsOfCell[i])
            for (int j : lists[static_cast<std::size_t>(l)])
                if (static_cast<std::size_t>(j) != i && value[static_cast<std::size_t>(j)] == v)
                    return false;
        return true;
    }

    // The values cell i may take now. An empty result means the cells set so far leave it nothing,
    // and the caller must go back.
    std::vector<int> Options(std::size_t i, const State& value) const {
        std::vector<int> out;
        const int s = start[i];
        // A cell that cannot be chosen keeps its start value as a given does.
        if (cells[i]->isFix || !BoardReport::Tappable(cells[i]->GetObject())) {
            // One option at most: the start value, or none if it is out of range or clashes.
            if (s >= 1 && s <= puzzle.iSize && Fits(i, s, value)) out.push_back(s);
            return out;
        }
        std::vector<int> can = digits;
        // A cell never chosen keeps its start value.
        if (s >= 1 && s <= puzzle.iSize && std::find(can.begin(), can.end(), s) == can.end())
            can.push_back(s);
        for (int v : can)
            if (Fits(i, v, value)) out.push_back(v);
        return out;
    }

    void Restore() {
        for (std::size_t i = 0; i < cells.size(); ++i) cells[i]->iValue = start[i];
    }

    void Solve() {
        // Each cell starts open, givens too; Options offers a given only its own value, so
        // clashing givens end the search with no solution.
        State value(cells.size(), 0);
        Step(value);
    }

    // Fills one cell per level and returns on a dead end, a full grid or a stop. `value` is shared
    // by all levels, so each level must leave it as it found it.
    void Step(State& value) {
        if (solutions > 1 || exceeded) return;
        // The clock and the step limit are looked at once in 1024 steps to keep steps cheap, so
        // the search may run a little past its bounds.
        if (++nodes % 1024 == 0 &&
            (std::chrono::steady_clock::now() - began > report.bounds.maxTime ||
             static_cast<std::size_t>(nodes) > 50 * report.bounds.maxStates)) {
            exceeded = true;
            return;
        }
        // The open cell with the fewest options first.
        std::size_t best = cells.size();
        std::vector<int> bestOptions;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (value[i] != 0) continue;
            std::vector<int> o = Options(i, value);
            // Few options mean few branches: a cell with one option is filled before a cell with
            // three. Ties keep the earlier cell, and a cell with none ends this branch at once.
            if (best == cells.size() || o.size() < bestOptions.size()) {
                best = i;
                bestOptions = std::move(o);
                if (bestOptions.empty()) return;
            }
        }
        // No open cell is left. The grid goes into the live cells because the puzzle's own test
        // reads them, and it may still refuse a grid that fits the lists.
        if (best == cells.size()) {
            for (std::size_t i = 0; i < cells.size(); ++i) cells[i]->iValue = value[i];
            if (!puzzle.IsSolved()) return;
            // Only the first grid is kept; a second one merely raises the count, which stops the
            // search.
            if (solutions++ == 0) first = value;
            return;
        }
        for (int v : bestOptions) {
            value[best] = v;
            Step(value);
            if (solutions > 1 || exceeded) break;
        }
        // Opens the cell again for the level above, also after a break; a value left here would
        // limit cells tried later.
        value[best] = 0;
    }
};

}  // namespace

// Same contract as the other board checkers: true once the component is recognised, whatever was
// reported. The grid gets a new GridSolver each time, since its counters and lists serve a single
// run.
bool ValueBoards::Check(engine::Component& c, BoardReport& report) {
    if (auto* p = dynamic_cast<Puzzle34*>(&c)) {
        CheckPuzzle34(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle551*>(&c)) {
        CheckPuzzle551(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<PassCard*>(&c)) {
        CheckPassCard(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<SwitchPuzzle*>(&c)) {
        CheckSwitchPuzzle(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle37*>(&c)) {
        GridSolver(*p, report).Run();
        return true;
    }
    return false;
}
