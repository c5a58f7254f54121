#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

/// Breadth-first search over the discrete states of a puzzle board. A state is a short list of
/// whole numbers (brick cells, counter values, card faces...); the rules give each state's
/// successors (one per move the player can make) and say when a state is solved.
class BoardSearch {
  public:
    using State = std::vector<int>;

    struct Rules {
        /// Appends the states one move away.
        std::function<void(const State&, std::vector<State>&)> moves;
        std::function<bool(const State&)> solved;
    };

    /// The bounds of one search: it stops once it holds this many states or has run this long.
    /// The state bound is the one that decides; the time bound is generous, so a slow build
    /// (sanitizers, two busy cores) reaches the same verdict as a fast one.
    struct Bounds {
        std::size_t maxStates = 400000;
        std::chrono::milliseconds maxTime{60000};
    };

    enum class Outcome { solved, unsolvable, exceeded };

    struct Result {
        Outcome outcome = Outcome::unsolvable;
        /// Fewest moves to a solved state (the worst start's, over several), or -1.
        int fewestMoves = -1;
        /// States seen.
        std::size_t states = 0;
        /// Over several starts: how many there were, how many cannot be solved and how many are
        /// solved already; one start that cannot be solved.
        std::size_t starts = 0;
        std::size_t unsolvableStarts = 0;
        std::size_t solvedStarts = 0;
        State unsolvableStart;
    };

    /// Fewest moves from one start (stops at the first solved state).
    static Result FromStart(const State& start, const Rules& rules, const Bounds& bounds);
    /// Every start at once: the whole reachable graph, then distances back from the solved
    /// states. Outcome solved means every start can be solved.
    static Result FromStarts(const std::vector<State>& starts, const Rules& rules,
                             const Bounds& bounds);
};
