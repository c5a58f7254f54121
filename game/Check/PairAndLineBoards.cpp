#include "game/Check/PairAndLineBoards.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "game/Check/BoardReport.h"
#include "game/Check/BoardSearch.h"
#include "game/Module/Closet.h"
#include "game/Module/DrawLine.h"
#include "game/Module/Puzzles/Puzzle59.h"
#include "game/Module/Puzzles/Puzzle59_Card.h"
#include "game/Module/Puzzles/PuzzleScorpio.h"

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
    rules.solved = [](const State& s) {
        return std::all_of(s.begin(), s.end(), [](int open) { return open == 1; });
    };
    report.Searched(self, BoardSearch::FromStart(State(cards.size(), 0), rules, report.bounds),
                    "pair");
}

// The lines the player can draw are the distances between any two tappable objects of the
// puzzle's room; only lines of an answer's length can take part in a solution, and no two
// lines of one length can be drawn.
void CheckPuzzleScorpio(PuzzleScorpio& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    if (!puzzle.dataPaintAndBrush) {
        report.Problem(self, "names no paint-and-brush item: nothing can be drawn");
        return;
    }
    const engine::Object* line = puzzle.thisObjDrawLine.Get();
    if (!line || !line->GetComponent<DrawLine>()) {
        report.Problem(self, "its line template has no DrawLine: no line can be finished");
        return;
    }
    if (puzzle.CONFIG_CORRECT_LINES.empty()) {
        report.Problem(self, "has no answer lines: it cannot be solved");
        return;
    }
    std::vector<const engine::Transform*> points;
    for (engine::Collider2D* c :
         BoardReport::RoomOf(self).GetComponentsInChildren<engine::Collider2D>(true))
        if (const engine::Transform* t = c->GetObject()->GetTransform();
            std::find(points.begin(), points.end(), t) == points.end())
            points.push_back(t);
    auto matches = [&](float length) {
        return std::any_of(puzzle.CONFIG_CORRECT_LINES.begin(), puzzle.CONFIG_CORRECT_LINES.end(),
                           [length](const PuzzleScorpio::ConfigCorrectLines& c) {
                               return std::fabs(length - c.fDistance()) <
                                      PuzzleScorpio::kSameLength;
                           });
    };
    // The lengths a finished line can have that match the answer, one per length.
    std::vector<float> lengths;
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const float d =
                Password::Distance(points[i]->LocalPosition(), points[j]->LocalPosition());
            if (matches(d) && std::none_of(lengths.begin(), lengths.end(), [d](float l) {
                    return std::fabs(l - d) < PuzzleScorpio::kSameLength;
                }))
                lengths.push_back(d);
        }
    const std::size_t need = puzzle.CONFIG_CORRECT_LINES.size();
    BoardSearch::Rules rules;
    // A state is the drawn lengths, as increasing indices into `lengths`.
    rules.moves = [&](const State& s, std::vector<State>& out) {
        if (s.size() >= need) return;
        for (std::size_t k = s.empty() ? 0 : static_cast<std::size_t>(s.back()) + 1;
             k < lengths.size(); ++k) {
            const bool refused = std::any_of(s.begin(), s.end(), [&](int i) {
                return std::fabs(lengths[static_cast<std::size_t>(i)] - lengths[k]) <
                       PuzzleScorpio::kSameLength;
            });
            if (refused) continue;
            State next = s;
            next.push_back(static_cast<int>(k));
            out.push_back(std::move(next));
        }
    };
    rules.solved = [need](const State& s) { return s.size() == need; };
    report.Searched(self, BoardSearch::FromStart({}, rules, report.bounds), "line");
}

}  // namespace

bool PairAndLineBoards::Check(engine::Component& c, BoardReport& report) {
    if (auto* p = dynamic_cast<Puzzle59*>(&c)) {
        CheckPuzzle59(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<PuzzleScorpio*>(&c)) {
        CheckPuzzleScorpio(*p, report);
        return true;
    }
    return false;
}
