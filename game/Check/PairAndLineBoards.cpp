/*
 * Checks a memory-style board by searching it. Check recognises the puzzle by its dynamic type and
 * passes it to CheckPuzzle59, which gathers the distinct cards, reports the ones that cannot be
 * turned, and gives BoardSearch the moves and the solved test. For any other component Check
 * returns false and reports nothing.
 */
#include "game/Check/PairAndLineBoards.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/input/Collider2D.h"
#include "game/Check/BoardReport.h"
#include "game/Check/BoardSearch.h"
#include "game/Module/Closet.h"
#include "game/Module/Puzzles/Puzzle59.h"
#include "game/Module/Puzzles/Puzzle59_Card.h"

namespace {

using State = BoardSearch::State;

bool Tappable(const engine::Object& o) {
    return o.GetComponent<engine::Collider2D>() != nullptr;
}

// Every card starts face down; a move turns two face-down cards, and only a pair stays up.
void CheckPuzzle59(Puzzle59& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    std::vector<Puzzle59_Card*> cards;
    for (const auto& ref : puzzle.ListCards)
        if (Puzzle59_Card* card = ref.Get();
            card && std::find(cards.begin(), cards.end(), card) == cards.end())
            cards.push_back(card);
    if (cards.empty()) {
        report.Problem(self, "has no cards: it cannot be solved");
        return;
    }
    // The search still runs when a card cannot be turned. That card keeps its 0 in every state, so
    // the solved test cannot pass.
    std::vector<bool> turns(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const engine::Object& o = *cards[i]->GetObject();
        const Closet* closet = o.GetComponent<Closet>();
        turns[i] = Tappable(o) && closet && closet->thisOpenStatus.objObjectStatus;
        if (!turns[i])
            report.Problem(o, "a card of " + BoardReport::PathOf(self) +
                                  " that cannot be turned (it needs a collider and a closet "
                                  "with an open look)");
    }
    BoardSearch::Rules rules;
    // Only matching turns become moves, since a mismatch would lead back to the same state.
    // Starting j above i tries each pair once: with four cards where 0 and 2 match, 0000 leads to
    // 1010.
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (std::size_t i = 0; i < s.size(); ++i)
            for (std::size_t j = i + 1; j < s.size(); ++j)
                if (!s[i] && !s[j] && turns[i] && turns[j] &&
                    Puzzle59::IsPair(*cards[i], *cards[j])) {
                    State next = s;
                    next[i] = next[j] = 1;
                    out.push_back(std::move(next));
                }
    };
    // Each entry must be 1, so a card left without a partner keeps the board unsolved.
    rules.solved = [](const State& s) {
        return std::all_of(s.begin(), s.end(), [](int open) { return open == 1; });
    };
    report.Searched(self, BoardSearch::FromStart(State(cards.size(), 0), rules, report.bounds),
                    "pair");
}

}  // namespace

bool PairAndLineBoards::Check(engine::Component& c, BoardReport& report) {
    if (auto* p = dynamic_cast<Puzzle59*>(&c)) {
        CheckPuzzle59(*p, report);
        return true;
    }
    return false;
}
