/*
 * Turns four kinds of puzzle into searches over vectors of whole numbers and reports the outcome.
 * StepBoards::Check picks a checker by the component's run-time type; the checker reads the pieces
 * from the live puzzle and hands BoardSearch its start states with two callbacks. The moves
 * callback works on the numbers, while solved writes a state into the live transforms and asks the
 * puzzle's own IsSolved, so the winning rule is not repeated here. Because that moves real
 * objects, start poses that matter must be read before the search begins.
 */
#include "game/Check/StepBoards.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "game/Check/BoardReport.h"
#include "game/Check/BoardSearch.h"
#include "game/Module/Password.h"
#include "game/Module/Puzzles/Puzzle22.h"
#include "game/Module/Puzzles/Puzzle22_Sym.h"
#include "game/Module/Puzzles/Puzzle35.h"
#include "game/Module/Puzzles/Puzzle42.h"
#include "game/Module/Puzzles/Puzzle42_Card.h"
#include "game/Module/Puzzles/Puzzle57.h"
#include "game/Module/Puzzles/Puzzle57_Gem.h"

namespace {

using State = BoardSearch::State;

// Places a turned piece can stand: positions closer than this are one place, so a ring turned
// all the way round comes back to the state it left.
constexpr float kSamePlace = 1e-3f;

// Gives positions small whole numbers so that states can be compared exactly. Entries are appended
// and not removed or changed, so an index stays valid for the whole search.
class Places {
  public:
    // Returns the index of the first stored position within kSamePlace, or stores a new one. With
    // quarter turns about one centre a piece gets places 0, 1, 2, 3 and then 0 again. A match
    // keeps the stored coordinates, so rounding errors do not build up from lap to lap.
    int Of(const engine::Vec3& p) {
        for (std::size_t i = 0; i < at.size(); ++i)
            if (Password::Distance(at[i], p) < kSamePlace) return static_cast<int>(i);
        at.push_back(p);
        return static_cast<int>(at.size()) - 1;
    }
    const engine::Vec3& operator[](int i) const { return at[static_cast<std::size_t>(i)]; }

  private:
    std::vector<engine::Vec3> at;
};

// Rotates the offset from the centre about z and adds the centre back: (3, 0) turned 180 degrees
// about (1, 0) has offset (2, 0), which becomes (-2, 0), giving (-1, 0).
engine::Vec3 Turned(const engine::Vec3& p, const engine::Vec3& centre, float degrees) {
    return centre + engine::Quat::Euler(0, 0, degrees) * (p - centre);
}

// Steps of `degrees` that make a whole turn (at most 360).
int TurnsRound(float degrees) {
    // 90 gives 4 and 100 gives 18, since 18 * 100 is five whole turns. The sign is dropped, so -90
    // also gives 4. A step of 0 gives 1, so the result can be used as a modulus.
    for (int n = 1; n <= 360; ++n) {
        const double r = std::fmod(std::fabs(static_cast<double>(degrees) * n), 360.0);
        // Rounding can leave the product just short of a whole turn, where the remainder is near
        // 360 and not near 0, so both ends count.
        if (r < 1e-3 || 360.0 - r < 1e-3) return n;
    }
    return 360;
}

// A turned piece's rotation after k steps from its start.
void SetTurn(engine::Transform& t, const engine::Vec3& startAngles, float step, int k) {
    // The angle is worked out from the start and not from the current rotation, so states can be
    // applied in any order without adding up errors.
    t.SetEulerAngles({startAngles.x, startAngles.y, startAngles.z + step * static_cast<float>(k)});
}

void CheckPuzzle22(Puzzle22& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    std::vector<Puzzle22_Sym*> syms;
    // A symbol listed twice must have one pair of numbers in the state, or its two copies could
    // disagree.
    for (const auto& ref : puzzle.LIST_SYM)
        if (Puzzle22_Sym* s = ref.Get(); s && std::find(syms.begin(), syms.end(), s) == syms.end())
            syms.push_back(s);
    std::vector<const Puzzle22::Circle*> rings;
    for (const Puzzle22::Circle& c : puzzle.LIST_CIRCLE)
        if (c.tranCircle && BoardReport::Tappable(c.objButtonRotation.Get())) rings.push_back(&c);
    // The moves below read each ring's centre from its live transform, which the search does not
    // turn. A ring carried round by another would have a moving centre, so such a board is
    // reported and left.
    for (const auto* a : rings)
        for (const auto* b : rings)
            if (a != b && b->tranCircle->IsChildOf(a->tranCircle.Get())) {
                report.Problem(self, "not searched: one ring turns inside another");
                return;
            }
    // A state is each symbol's place and the ring it hangs from (-1: none); a symbol goes round
    // with the ring it hangs from, which is the last ring that took it.
    Places places;
    // Symbol i uses entries 2 * i (its place) and 2 * i + 1 (its ring), so three symbols make six
    // numbers.
    State start;
    for (const Puzzle22_Sym* s : syms) {
        start.push_back(places.Of(s->GetTransform()->Position()));
        int parent = -1;
        for (std::size_t r = 0; r < rings.size(); ++r)
            if (s->GetTransform()->IsChildOf(rings[r]->tranCircle.Get()))
                parent = static_cast<int>(r);
        start.push_back(parent);
    }
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (std::size_t r = 0; r < rings.size(); ++r) {
            const Puzzle22::Circle& ring = *rings[r];
            const engine::Vec3 centre = ring.tranCircle->Position();
            State n = s;
            // The ring first takes the symbols it carries at their places before the turn. This
            // has to finish before the next loop, which turns what hangs from the ring, including
            // symbols taken on an earlier turn.
            for (std::size_t i = 0; i < syms.size(); ++i)
                if (ring.Carries(places[s[2 * i]])) n[2 * i + 1] = static_cast<int>(r);
            for (std::size_t i = 0; i < syms.size(); ++i)
                if (n[2 * i + 1] == static_cast<int>(r))
                    n[2 * i] =
                        places.Of(Turned(places[s[2 * i]], centre, ring.thisRotateObj.fOffsetZ));
            out.push_back(std::move(n));
        }
    };
    rules.solved = [&](const State& s) {
        // IsSolved looks at the live board, so the symbols are moved to the places of this state
        // first.
        for (std::size_t i = 0; i < syms.size(); ++i)
            syms[i]->GetTransform()->SetPosition(places[s[2 * i]]);
        return puzzle.IsSolved();
    };
    const BoardSearch::Result r = BoardSearch::FromStart(start, rules, report.bounds);
    // Called for its side effect: it puts the symbols back where they stood, as the search leaves
    // them at the last state tested.
    rules.solved(start);
    report.Searched(self, r, "turn");
}

void CheckPuzzle35(Puzzle35& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    std::vector<Puzzle35::Circle*> discs;
    std::vector<engine::Vec3> angles;
    std::vector<int> round;
    for (Puzzle35::Circle& c : puzzle.List_cirlce)
        if (c.thisTran) {
            // These three lists share one index. The angles are kept because apply overwrites the
            // transforms during the search.
            discs.push_back(&c);
            angles.push_back(c.thisTran->EulerAngles());
            round.push_back(TurnsRound(c.thisRotateObj.fOffsetZ));
        }
    // A state is the quarter turns of each disc; the marks and places are read from the
    // turned transforms, so a mark on a disc inside another goes round with both.
    auto apply = [&](const State& s) {
        for (std::size_t i = 0; i < discs.size(); ++i)
            SetTurn(*discs[i]->thisTran, angles[i], discs[i]->thisRotateObj.fOffsetZ, s[i]);
    };
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (std::size_t i = 0; i < discs.size(); ++i) {
            // A disc that cannot be tapped stays at 0 steps but keeps its entry, so the indices
            // still match.
            if (!BoardReport::Tappable(discs[i]->thisTran->GetObject())) continue;
            State n = s;
            // Counting wraps after a whole turn: with 90 degree steps, 3 goes to 0. Without this
            // the same pose would appear as endless new states.
            n[i] = (n[i] + 1) % round[i];
            out.push_back(std::move(n));
        }
    };
    rules.solved = [&](const State& s) {
        apply(s);
        return puzzle.IsSolved();
    };
    const State start(discs.size(), 0);
    const BoardSearch::Result r = BoardSearch::FromStart(start, rules, report.bounds);
    // Zero steps for each disc is the pose read at the beginning, so this undoes the search's
    // turns.
    apply(start);
    report.Searched(self, r, "turn");
}

void CheckPuzzle42(Puzzle42& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    std::vector<Puzzle42_Card*> cards;
    for (const auto& ref : puzzle.ListAllCards)
        if (Puzzle42_Card* c = ref.Get();
            c && std::find(cards.begin(), cards.end(), c) == cards.end()) {
            // As when the card is created.
            if (!c->thisTran) c->thisTran = c->GetTransform();
            cards.push_back(c);
        }
    // A card is dealt 0 to 9 steps before its first frame, and a tap adds one.
    std::vector<State> starts{State{}};
    // Each round extends the starts by one card. Two cards with 90 degree steps have min(4, 10) =
    // 4 distinct deals each, so they give 4 * 4 = 16 starts; deals past a whole turn would repeat
    // earlier ones.
    for (const Puzzle42_Card* c : cards) {
        const int n = TurnsRound(c->thisRotateObj.fOffsetZ);
        std::vector<State> more;
        for (const State& s : starts)
            for (int k = 0; k < std::min(n, 10); ++k) {
                State t = s;
                t.push_back(k);
                more.push_back(std::move(t));
            }
        starts = std::move(more);
        if (starts.size() > report.bounds.maxStates) break;
    }
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (!BoardReport::Tappable(cards[i]->GetObject())) continue;
            State n = s;
            n[i] = (n[i] + 1) % TurnsRound(cards[i]->thisRotateObj.fOffsetZ);
            out.push_back(std::move(n));
        }
    };
    rules.solved = [&](const State& s) {
        for (std::size_t i = 0; i < cards.size(); ++i)
            SetTurn(*cards[i]->thisTran, {}, cards[i]->thisRotateObj.fOffsetZ, s[i]);
        return puzzle.IsSolved();
    };
    const BoardSearch::Result r = BoardSearch::FromStarts(starts, rules, report.bounds);
    std::string example = "cards at";
    // Names the failing deal in degrees: steps of 90 with counts 1 and 3 read "cards at 90, 270
    // degrees".
    for (std::size_t i = 0; i < r.unsolvableStart.size(); ++i)
        example +=
            (i ? ", " : " ") + std::to_string(static_cast<int>(cards[i]->thisRotateObj.fOffsetZ) *
                                              r.unsolvableStart[i]);
    report.SearchedRandom(self, r, "tap", example + " degrees");
}

void CheckPuzzle57(Puzzle57& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    std::vector<Puzzle57_Gem*> gems;
    for (const auto& ref : puzzle.LIST_GEMS)
        if (Puzzle57_Gem* g = ref.Get(); g && std::find(gems.begin(), gems.end(), g) == gems.end())
            gems.push_back(g);
    // Anything the puzzle's ray-cast can hit in its room is a rotation point.
    std::vector<engine::Vec3> pivots;
    for (const engine::Collider2D* c :
         BoardReport::RoomOf(self).GetComponentsInChildren<engine::Collider2D>(true))
        pivots.push_back(c->GetTransform()->Position());
    Places places;
    State start;
    for (const Puzzle57_Gem* g : gems) start.push_back(places.Of(g->GetTransform()->Position()));
    const float step = puzzle.thisCircle.fOffsetZ;
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (const engine::Vec3& pivot : pivots) {
            State n = s;
            // The gems in reach are all judged and turned from their places in s, so the order of
            // the list does not affect the turn.
            for (std::size_t i = 0; i < gems.size(); ++i)
                if (puzzle.Carries(places[s[i]].XY(), pivot.XY()))
                    n[i] = places.Of(Turned(places[s[i]], pivot, step));
            // A pivot with no gem in reach, or with a gem exactly on it, changes nothing and would
            // add a move that leads back to the same state.
            if (n != s) out.push_back(std::move(n));
        }
    };
    rules.solved = [&](const State& s) {
        for (std::size_t i = 0; i < gems.size(); ++i)
            gems[i]->GetTransform()->SetPosition(places[s[i]]);
        return puzzle.IsSolved();
    };
    const BoardSearch::Result r = BoardSearch::FromStart(start, rules, report.bounds);
    // Puts the gems back at their starting places after the search has moved them.
    rules.solved(start);
    report.Searched(self, r, "turn");
}

}  // namespace

// True means the component was one of these puzzles, even when the report says that it cannot be
// solved. The first matching type ends the chain, so a component is checked at most once here.
bool StepBoards::Check(engine::Component& c, BoardReport& report) {
    if (auto* p = dynamic_cast<Puzzle22*>(&c)) {
        CheckPuzzle22(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle35*>(&c)) {
        CheckPuzzle35(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle42*>(&c)) {
        CheckPuzzle42(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle57*>(&c)) {
        CheckPuzzle57(*p, report);
        return true;
    }
    return false;
}
