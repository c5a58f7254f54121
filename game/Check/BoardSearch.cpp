/*
 * Searches puzzle states breadth first, either forward from one start or over the whole graph
 * reachable from many. Both searches use a hash map to recognise states already seen, and both
 * give up with outcome exceeded when the state or time bound is passed. They rely on the rules
 * giving the same successors and the same solved answer for equal states.
 */
#include "game/Check/BoardSearch.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace {

struct StateHash {
    std::size_t operator()(const BoardSearch::State& s) const {
        std::size_t h = 1469598103934665603ull;
        // The cast through unsigned keeps a negative value from filling the upper bits of a 64-bit
        // size_t. A collision costs only time, since the map still compares whole states.
        for (int v : s)
            h = (h ^ static_cast<std::size_t>(static_cast<unsigned>(v))) * 1099511628211ull;
        return h;
    }
};

using Clock = std::chrono::steady_clock;

// The clock is read once every so many states: reading it costs more than a move.
constexpr std::size_t kClockEvery = 256;

// The time limit is tested only when n is a multiple of 256, so a search can overrun by up to 255
// expansions, and one that ends sooner never times out.
bool OutOfTime(Clock::time_point start, const BoardSearch::Bounds& bounds, std::size_t n) {
    return n % kClockEvery == 0 && Clock::now() - start > bounds.maxTime;
}

}  // namespace

BoardSearch::Result BoardSearch::FromStart(const State& start, const Rules& rules,
                                           const Bounds& bounds) {
    Result r;
    r.starts = 1;
    if (rules.solved(start)) {
        r.outcome = Outcome::solved;
        r.fewestMoves = 0;
        r.states = 1;
        r.solvedStarts = 1;
        return r;
    }
    const Clock::time_point began = Clock::now();
    std::unordered_map<State, int, StateHash> depth;
    std::deque<State> queue;
    depth.emplace(start, 0);
    queue.push_back(start);
    std::vector<State> next;
    std::size_t expanded = 0;
    while (!queue.empty()) {
        // Tested once per expanded state, so the successors of a single state can carry the total
        // past maxStates before the search stops.
        if (depth.size() > bounds.maxStates || OutOfTime(began, bounds, ++expanded)) {
            r.outcome = Outcome::exceeded;
            r.states = depth.size();
            return r;
        }
        const State s = std::move(queue.front());
        queue.pop_front();
        const int d = depth[s];
        next.clear();
        rules.moves(s, next);
        for (State& n : next) {
            // A state already in the map was reached in no more moves than this, so the first
            // depth stands.
            if (depth.count(n)) continue;
            // Testing successors as they appear saves expanding the rest of the layer. States
            // leave the queue in order of depth, so the first hit, at d + 1, is the fewest; the
            // extra 1 in states counts this one, which is not stored yet.
            if (rules.solved(n)) {
                r.outcome = Outcome::solved;
                r.fewestMoves = d + 1;
                r.states = depth.size() + 1;
                return r;
            }
            depth.emplace(n, d + 1);
            queue.push_back(std::move(n));
        }
    }
    r.outcome = Outcome::unsolvable;
    r.states = depth.size();
    r.unsolvableStarts = 1;
    r.unsolvableStart = start;
    return r;
}

// Goes forward once to number every reachable state and record each move reversed in `into`, then
// back from all solved states together. One backward pass thus gives the distance of every start,
// with no separate search for each.
BoardSearch::Result BoardSearch::FromStarts(const std::vector<State>& starts, const Rules& rules,
                                            const Bounds& bounds) {
    Result r;
    const Clock::time_point began = Clock::now();
    std::unordered_map<State, int, StateHash> index;
    std::vector<State> states;
    std::vector<std::vector<int>> into;  // into[i]: the states one move before state i
    auto add = [&](const State& s) {
        // The id is the size before the push, so it matches the state's position in both `states`
        // and `into`, which must grow together.
        auto [it, fresh] = index.emplace(s, static_cast<int>(states.size()));
        if (fresh) {
            states.push_back(s);
            into.emplace_back();
        }
        return it->second;
    };
    std::vector<int> startIds;
    for (const State& s : starts) startIds.push_back(add(s));
    // Equal starts share an id, and unique drops only neighbours, hence the sort: ids 0, 1, 0
    // become 0, 1 and count as two starts.
    std::sort(startIds.begin(), startIds.end());
    startIds.erase(std::unique(startIds.begin(), startIds.end()), startIds.end());
    r.starts = startIds.size();
    std::vector<State> next;
    // `states` is also the queue: add() appends while the loop runs, so it goes by index and keeps
    // no reference to an element across add().
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states.size() > bounds.maxStates || OutOfTime(began, bounds, i + 1)) {
            r.outcome = Outcome::exceeded;
            r.states = states.size();
            return r;
        }
        next.clear();
        rules.moves(states[i], next);
        for (const State& n : next) {
            const int j = add(n);
            into[static_cast<std::size_t>(j)].push_back(static_cast<int>(i));
        }
    }
    r.states = states.size();
    // -1 marks a state not yet reached going back; those still at -1 afterwards have no way to a
    // solved state.
    std::vector<int> dist(states.size(), -1);
    std::deque<int> queue;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (rules.solved(states[i])) {
            dist[i] = 0;
            queue.push_back(static_cast<int>(i));
        }
    while (!queue.empty()) {
        const int s = queue.front();
        queue.pop_front();
        for (int p : into[static_cast<std::size_t>(s)])
            if (dist[static_cast<std::size_t>(p)] < 0) {
                dist[static_cast<std::size_t>(p)] = dist[static_cast<std::size_t>(s)] + 1;
                queue.push_back(p);
            }
    }
    // Keeps the worst distance: 0, 3 and 5 give fewestMoves 5 with one solved start. A further
    // start at -1 makes the outcome unsolvable, but fewestMoves still holds 5 from the others.
    for (int id : startIds) {
        const int d = dist[static_cast<std::size_t>(id)];
        if (d < 0) {
            if (r.unsolvableStarts++ == 0) r.unsolvableStart = states[static_cast<std::size_t>(id)];
        } else {
            if (d == 0) ++r.solvedStarts;
            r.fewestMoves = std::max(r.fewestMoves, d);
        }
    }
    r.outcome = r.unsolvableStarts == 0 ? Outcome::solved : Outcome::unsolvable;
    return r;
}
