#include "game/Check/ChoiceBoards.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "game/Check/BoardReport.h"
#include "game/Check/BoardSearch.h"
#include "game/Module/DrawLine.h"
#include "game/Module/Puzzles/Puzzle14.h"
#include "game/Module/Puzzles/Puzzle45.h"
#include "game/Module/Puzzles/Puzzle45_Gem.h"
#include "game/Module/Puzzles/Puzzle52Switch_Button.h"
#include "game/Module/Puzzles/Puzzle52_Switch.h"
#include "game/Module/Puzzles/PuzzleScorpio.h"

namespace {

using State = BoardSearch::State;

// Cards marked in any order: any object the ray-cast hits is marked or unmarked. A state is which
// of the cards that matter are marked; an object outside the answer that starts unmarked only
// ever has to be unmarked again, so it is never touched.
void CheckPuzzle14(Puzzle14& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    std::vector<engine::Object*> cards;
    for (const auto& list : {puzzle.LIST_CORRECT_CARD, puzzle.LIST_PLAYER_CARD})
        for (const auto& ref : list)
            if (engine::Object* o = ref.Get();
                o && std::find(cards.begin(), cards.end(), o) == cards.end())
                cards.push_back(o);
    auto marked = [&](const State& s) {
        std::vector<engine::Ref<engine::Object>> list;
        for (std::size_t i = 0; i < cards.size(); ++i)
            if (s[i]) list.emplace_back(cards[i]);
        return list;
    };
    State start(cards.size(), 0);
    for (const auto& ref : puzzle.LIST_PLAYER_CARD)
        for (std::size_t i = 0; i < cards.size(); ++i)
            if (ref.Get() == cards[i]) start[i] = 1;
    // The authored list may hold a card twice; the search starts from what it holds once.
    const bool twice = puzzle.LIST_PLAYER_CARD.size() != marked(start).size();
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (!BoardReport::Tappable(cards[i])) continue;
            State n = s;
            n[i] = n[i] ? 0 : 1;
            out.push_back(std::move(n));
        }
    };
    rules.solved = [&](const State& s) {
        return Puzzle14::IsAnswer(marked(s), puzzle.LIST_CORRECT_CARD);
    };
    if (twice) report.Problem(self, "its marked cards start with one card listed twice");
    report.Searched(self, BoardSearch::FromStart(start, rules, report.bounds), "tap");
}

// Gems touched in order: a state is each gem's chosen mark and how many right touches are made
// (the turns of the rings move the gems but change neither).
void CheckPuzzle45(Puzzle45& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    std::vector<Puzzle45_Gem*> gems =
        BoardReport::RoomOf(self).GetComponentsInChildren<Puzzle45_Gem>(true);
    for (const auto& ref : puzzle.LIST_CORRECT_GEMS)
        if (Puzzle45_Gem* g = ref.Get(); g && std::find(gems.begin(), gems.end(), g) == gems.end())
            gems.push_back(g);
    auto apply = [&](const State& s) {
        for (std::size_t i = 0; i < gems.size(); ++i) gems[i]->isChoosed = s[i] != 0;
    };
    State start;
    for (const Puzzle45_Gem* g : gems) start.push_back(g->isChoosed ? 1 : 0);
    start.push_back(static_cast<int>(puzzle.LIST_PLAYER_GEMS.size()));
    const std::size_t count = gems.size();
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (std::size_t i = 0; i < gems.size(); ++i) {
            if (!BoardReport::Tappable(gems[i]->GetObject())) continue;
            State n = s;
            n[i] = 1;
            if (puzzle.IsRightTouch(static_cast<std::size_t>(s[count]), gems[i])) {
                ++n[count];
            } else {
                for (std::size_t j = 0; j < gems.size(); ++j)
                    if (puzzle.IsInAnswer(gems[j])) n[j] = 0;
                n[count] = 0;
            }
            out.push_back(std::move(n));
        }
    };
    rules.solved = [&](const State& s) {
        apply(s);
        return puzzle.IsSolved();
    };
    const BoardSearch::Result r = BoardSearch::FromStart(start, rules, report.bounds);
    apply(start);
    report.Searched(self, r, "touch");
}

// Switches in order: a state is each switch's look (on or off) and then the order of the ones
// turned on, by index.
void CheckPuzzle52Switch(Puzzle52_Switch& puzzle, BoardReport& report) {
    const engine::Object& self = *puzzle.GetObject();
    std::vector<Puzzle52Switch_Button*> buttons =
        BoardReport::RoomOf(self).GetComponentsInChildren<Puzzle52Switch_Button>(true);
    auto index = [&](const Puzzle52Switch_Button* b) {
        const auto it = std::find(buttons.begin(), buttons.end(), b);
        return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
    };
    auto order = [&](const State& s) {
        std::vector<engine::Ref<Puzzle52Switch_Button>> list;
        for (std::size_t i = buttons.size(); i < s.size(); ++i)
            list.emplace_back(s[i] < 0 ? nullptr : buttons[static_cast<std::size_t>(s[i])]);
        return list;
    };
    // Every switch starts off; the order starts as authored.
    State start(buttons.size(), 0);
    for (const auto& ref : puzzle.LIST_PLAYER_BUTTON) start.push_back(index(ref.Get()));
    // A switch outside the answer that starts outside the order only ever has to be switched
    // off again, and leaves the others' order as it was: pressing it never helps.
    std::vector<bool> useful(buttons.size(), false);
    for (const auto& list : {puzzle.LIST_CORRECT_BUTTON, puzzle.LIST_PLAYER_BUTTON})
        for (const auto& ref : list)
            if (const int i = index(ref.Get()); i >= 0) useful[static_cast<std::size_t>(i)] = true;
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        for (std::size_t b = 0; b < buttons.size(); ++b) {
            if (!useful[b] || !BoardReport::Tappable(buttons[b]->GetObject())) continue;
            std::vector<engine::Ref<Puzzle52Switch_Button>> list = order(s);
            const bool on = s[b] == 0;
            Puzzle52_Switch::Reorder(list, buttons[b], on);
            State n(s.begin(), s.begin() + static_cast<long>(buttons.size()));
            n[b] = on ? 1 : 0;
            for (const auto& ref : list) n.push_back(index(ref.Get()));
            out.push_back(std::move(n));
        }
    };
    rules.solved = [&](const State& s) {
        return Puzzle52_Switch::IsAnswer(order(s), puzzle.LIST_CORRECT_BUTTON);
    };
    report.Searched(self, BoardSearch::FromStart(start, rules, report.bounds), "press");
}

// Stars joined by lines known by their length: a line of a length the answer lacks can never be
// part of a solution, so only lines of the answer's lengths are drawn; a state is the lengths
// drawn so far, as indices into the distinct drawable lengths.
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
    std::vector<engine::Transform*> stars;
    for (engine::Collider2D* c :
         BoardReport::RoomOf(self).GetComponentsInChildren<engine::Collider2D>(true))
        stars.push_back(c->GetTransform());
    std::vector<float> lengths;
    for (std::size_t a = 0; a < stars.size(); ++a)
        for (std::size_t b = 0; b < stars.size(); ++b) {
            if (a == b) continue;
            const float l = DrawLine::LengthOf(stars[a], stars[b]);
            if (!puzzle.IsAnswerLength(l)) continue;
            if (std::none_of(lengths.begin(), lengths.end(),
                             [&](float m) { return PuzzleScorpio::IsSameLength(l, m); }))
                lengths.push_back(l);
        }
    auto drawn = [&](const State& s) {
        std::vector<float> out;
        for (int i : s) out.push_back(lengths[static_cast<std::size_t>(i)]);
        return out;
    };
    BoardSearch::Rules rules;
    rules.moves = [&](const State& s, std::vector<State>& out) {
        // A line as long as one drawn is refused.
        const std::vector<float> have = drawn(s);
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            if (std::any_of(have.begin(), have.end(),
                            [&](float m) { return PuzzleScorpio::IsSameLength(lengths[i], m); }))
                continue;
            State n = s;
            n.push_back(static_cast<int>(i));
            std::sort(n.begin(), n.end());
            out.push_back(std::move(n));
        }
    };
    rules.solved = [&](const State& s) { return puzzle.IsAnswer(drawn(s)); };
    report.Searched(self, BoardSearch::FromStart({}, rules, report.bounds), "line");
}

}  // namespace

bool ChoiceBoards::Check(engine::Component& c, BoardReport& report) {
    if (auto* p = dynamic_cast<Puzzle14*>(&c)) {
        CheckPuzzle14(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle45*>(&c)) {
        CheckPuzzle45(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<Puzzle52_Switch*>(&c)) {
        CheckPuzzle52Switch(*p, report);
        return true;
    }
    if (auto* p = dynamic_cast<PuzzleScorpio*>(&c)) {
        CheckPuzzleScorpio(*p, report);
        return true;
    }
    return false;
}
