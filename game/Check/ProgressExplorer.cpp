/*
 * Searches breadth first through the states a player can get into, a state being the set of true
 * facts, kept as bits, plus the room stood in. The constructor numbers the rooms, compiles the
 * model's conditions into bit masks and last works out which moves are safe. Run takes safe moves
 * at once and branches only on the other moves and on walks without a way back, which keeps the
 * number of states down. When the search is complete, it follows the edges backwards to find dead
 * ends and hints offered in vain. Rooms, moves and facts are plain indices throughout, with -1 for
 * a missing room.
 */
#include "game/Check/ProgressExplorer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Object.h"
#include "game/Module/Password.h"
#include "game/Module/Rooms/Room.h"

namespace {

// `i` must not be negative; callers that may hold -1 test it first. Fact 70 is bit 6 of word 1.
bool Bit(const std::vector<std::uint64_t>& bits, int i) {
    return (bits[static_cast<std::size_t>(i) / 64] >> (i % 64)) & 1u;
}
void SetBit(std::vector<std::uint64_t>& bits, int i, bool value) {
    const std::uint64_t m = std::uint64_t{1} << (i % 64);
    if (value)
        bits[static_cast<std::size_t>(i) / 64] |= m;
    else
        bits[static_cast<std::size_t>(i) / 64] &= ~m;
}
bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
// Order and repeats do not matter, and an empty `part` is within anything.
bool Within(const std::vector<int>& part, const std::vector<int>& whole) {
    for (int v : part)
        if (!Contains(whole, v)) return false;
    return true;
}

}  // namespace

ProgressExplorer::ProgressExplorer(const ProgressModel& m) : model(m) {
    // Rounded up, and at least one word so that masks and keys are never empty: 64 facts take one
    // word, 65 take two.
    words = std::max<std::size_t>(1, (model.Facts().size() + 63) / 64);
    // Gives a room its number and adds it at the end when it is new. `isMain` grows in the same
    // step, so both lists share one index.
    auto roomIndex = [&](const Room* room) -> int {
        if (!room) return -1;
        auto it = std::find(rooms.begin(), rooms.end(), room);
        if (it != rooms.end()) return static_cast<int>(it - rooms.begin());
        rooms.push_back(room);
        // Leaving a puzzle room goes back to the main room the player came from.
        isMain.push_back(typeid(*room) == typeid(Room));
        return static_cast<int>(rooms.size()) - 1;
    };
    // These come first so that room i of the model is also number i here; Run fills roomEntered on
    // that ground.
    for (const Room* room : model.Rooms()) roomIndex(room);
    for (const auto& move : model.Moves()) {
        moveRoom.push_back(roomIndex(ProgressModel::RoomOf(*move.at)));
        // A move needs its object in sight as well as its own condition. The uncompiled form is
        // kept because ComputeSafety goes through the single literals.
        moveCond.push_back(model.Visible(*move.at).And(move.need));
        moveNeed.push_back(Compile(moveCond.back()));
    }
    for (const auto& link : model.LinkList()) {
        linkFrom.push_back(roomIndex(ProgressModel::RoomOf(*link.at)));
        linkTo.push_back(roomIndex(link.to));
        linkCond.push_back(model.Visible(*link.at).And(link.need));
        linkNeed.push_back(Compile(linkCond.back()));
    }
    linksFrom.resize(rooms.size());
    // A link whose object stands in no room has -1 as its origin and is listed nowhere, so Reach
    // never follows it.
    for (std::size_t i = 0; i < linkFrom.size(); ++i)
        if (linkFrom[i] >= 0) linksFrom[static_cast<std::size_t>(linkFrom[i])].push_back(int(i));
    for (const auto& d : model.DerivedFacts()) derivedWhen.push_back(Compile(d.when));
    for (const auto& h : model.Hints()) {
        hintRoom.push_back(roomIndex(h.room));
        ProgressModel::Cond when;
        // `when` is the time at which the hint is of use. hintTarget and hintAlso are the facts
        // that fulfil it, either one being enough, with -1 where there is no second.
        switch (h.kind) {
            case ProgressModel::HintKind::Finding:
                when = ProgressModel::Not(h.held).And(ProgressModel::Not(h.used));
                // Found once held or already used.
                hintTarget.push_back(h.held);
                hintAlso.push_back(h.used);
                break;
            case ProgressModel::HintKind::Using:
                when = ProgressModel::Has(h.held).And(ProgressModel::Not(h.used));
                hintTarget.push_back(h.used);
                hintAlso.push_back(-1);
                break;
            // For this kind `held` carries the fact that the puzzle is solved, so the hint is of
            // use until then.
            case ProgressModel::HintKind::Puzzle:
                when = ProgressModel::Not(h.held);
                hintTarget.push_back(h.held);
                hintAlso.push_back(-1);
                break;
        }
        hintWhen.push_back(Compile(when));
    }
    for (const auto& p : model.Puzzles()) {
        const engine::Object* object = p.puzzle->GetObject();
        puzzleRoom.push_back(object ? roomIndex(ProgressModel::RoomOf(*object)) : -1);
        puzzleFact.push_back(p.fact);
    }
    for (const auto& c : model.Clues()) {
        clueRoom.push_back(roomIndex(ProgressModel::RoomOf(*c.clue)));
        clueShown.push_back(Compile(model.Visible(*c.clue)));
        // Only moves that add the solved fact themselves are listed; a move that brings it about
        // through a derived fact is not.
        std::vector<int> solves;
        for (std::size_t m = 0; m < model.Moves().size(); ++m)
            if (Contains(model.Moves()[m].add, c.solved)) solves.push_back(static_cast<int>(m));
        clueSolves.push_back(std::move(solves));
    }
    // Rooms named only by hints and puzzles have no links of their own.
    linksFrom.resize(rooms.size());
    // Has to come last: it reads the conditions, the room numbers, `isMain` and the finished link
    // lists.
    ComputeSafety();
}

ProgressExplorer::Mask ProgressExplorer::Compile(const ProgressModel::Cond& cond) const {
    // An empty condition leaves both masks at zero and therefore holds in any state, unless it is
    // marked `never`.
    Mask mask{Bits(words, 0), Bits(words, 0), cond.never};
    for (const auto& lit : cond.all) {
        // A literal without a fact makes the whole condition impossible, even when it asks for
        // false.
        if (lit.fact < 0) {
            mask.never = true;
            continue;
        }
        // The same fact asked for both ways can never hold: with fact 5 already in `neg`, a
        // literal that wants 5 true sets `never`.
        if (lit.value ? Bit(mask.neg, lit.fact) : Bit(mask.pos, lit.fact)) mask.never = true;
        SetBit(lit.value ? mask.pos : mask.neg, lit.fact, true);
    }
    return mask;
}

bool ProgressExplorer::Holds(const Mask& mask, const Bits& facts) const {
    if (mask.never) return false;
    // All `pos` bits must be set and no `neg` bit may be. Facts 0110 meet pos 0010 with neg 0001,
    // but fail with neg 0100.
    for (std::size_t w = 0; w < words; ++w)
        if ((facts[w] & mask.pos[w]) != mask.pos[w] || (facts[w] & mask.neg[w]) != 0) return false;
    return true;
}

void ProgressExplorer::Derive(Bits& facts) const {
    // Derived facts may stand on each other; a few passes settle any sensible house.
    for (int pass = 0; pass < 4; ++pass) {
        bool changed = false;
        // Each value is worked out afresh, so a derived fact can turn false again. One that stands
        // on an earlier entry settles in the same pass, one that stands on a later entry needs
        // another pass. The cap on passes also ends a ring of facts that keep flipping each other.
        for (std::size_t i = 0; i < derivedWhen.size(); ++i) {
            const int fact = model.DerivedFacts()[i].fact;
            const bool value = Holds(derivedWhen[i], facts);
            if (Bit(facts, fact) != value) {
                SetBit(facts, fact, value);
                changed = true;
            }
        }
        if (!changed) return;
    }
}

// Returns whether the move changed anything, derived facts included; callers drop a move that did
// not, as it would lead back to the same facts. `out` must not be the same object as `facts`, or
// the comparison would never see a change.
bool ProgressExplorer::Apply(int move, const Bits& facts, Bits& out) const {
    out = facts;
    const auto& m = model.Moves()[static_cast<std::size_t>(move)];
    // Removed before added, so a fact named in both lists ends up true.
    for (int f : m.del) SetBit(out, f, false);
    for (int f : m.add) SetBit(out, f, true);
    Derive(out);
    return out != facts;
}

// Finds the rooms that can be walked to while the facts stay as they are. `via` gives, for each
// reached room, the main room the player is back in after leaving it. A negative `room` reaches
// nothing.
void ProgressExplorer::Reach(const Bits& facts, int room, std::vector<char>& reached,
                             std::vector<int>& via) const {
    reached.assign(rooms.size(), 0);
    via.assign(rooms.size(), -1);
    if (room < 0) return;
    std::vector<int> queue{room};
    reached[static_cast<std::size_t>(room)] = 1;
    // The starting room stands for itself even when it is not a main room.
    via[static_cast<std::size_t>(room)] = room;
    // Goes by index because the queue grows inside the loop, which would break iterators.
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const int from = queue[q];
        for (int l : linksFrom[static_cast<std::size_t>(from)]) {
            const int to = linkTo[static_cast<std::size_t>(l)];
            if (to < 0 || reached[static_cast<std::size_t>(to)]) continue;
            if (!Holds(linkNeed[static_cast<std::size_t>(l)], facts)) continue;
            reached[static_cast<std::size_t>(to)] = 1;
            // From main room 0 through main room 1 into puzzle room 2, `via` becomes 0, 1, 1. A
            // puzzle room open from several main rooms keeps the one met first.
            via[static_cast<std::size_t>(to)] =
                isMain[static_cast<std::size_t>(to)] ? to : via[static_cast<std::size_t>(from)];
            queue.push_back(to);
        }
    }
}

// Main rooms the player can walk between both ways count as one place, named by its lowest number.
// Without this each of them would make a state of its own for the same facts.
int ProgressExplorer::Canonical(const Bits& facts, int room) const {
    if (room < 0) return room;
    // The answer depends on the facts, since they open and close links, so the cache is keyed by
    // their raw bytes.
    std::string key(reinterpret_cast<const char*>(facts.data()), words * 8);
    auto found = canonical.find(key);
    if (found == canonical.end()) {
        // Once per set of facts: which rooms each main room reaches, then the lowest main room
        // that each one reaches and is reached from.
        if (canonical.size() > 100000) canonical.clear();
        const std::size_t n = rooms.size();
        std::vector<std::vector<char>> reach(n);
        std::vector<int> via;
        for (std::size_t r = 0; r < n; ++r)
            if (isMain[r]) Reach(facts, static_cast<int>(r), reach[r], via);
        // Say rooms 2 and 5 reach each other and room 0 reaches both without a way back: then 0
        // stays 0, and 2 and 5 both become 2. Puzzle rooms keep their own number.
        std::vector<int> lowest(n);
        for (std::size_t r = 0; r < n; ++r) {
            lowest[r] = static_cast<int>(r);
            if (!isMain[r]) continue;
            for (std::size_t o = 0; o < r; ++o)
                if (isMain[o] && reach[r][o] && reach[o][r]) {
                    lowest[r] = static_cast<int>(o);
                    break;
                }
        }
        found = canonical.emplace(std::move(key), std::move(lowest)).first;
    }
    return found->second[static_cast<std::size_t>(room)];
}

void ProgressExplorer::ComputeSafety() {
    const auto& moves = model.Moves();
    const std::size_t n = model.Facts().size();
    safe.assign(moves.size(), 0);
    // What each move may turn true or false, derived facts included.
    std::vector<std::vector<char>> mayTrue(moves.size()), mayFalse(moves.size());
    for (std::size_t a = 0; a < moves.size(); ++a) {
        auto& t = mayTrue[a];
        auto& f = mayFalse[a];
        t.assign(n, 0);
        f.assign(n, 0);
        for (int x : moves[a].add) t[static_cast<std::size_t>(x)] = 1;
        for (int x : moves[a].del) f[static_cast<std::size_t>(x)] = 1;
        // Carries the effects through derived facts, repeated because those may stand on each
        // other. If a derived fact needs fact 3 false, a move that may make 3 true may make the
        // derived fact false.
        for (int pass = 0; pass < 4; ++pass)
            for (const auto& d : model.DerivedFacts())
                for (const auto& lit : d.when.all) {
                    // Errs on the wide side: one literal that may come to hold is enough, though
                    // others may still fail. That can only cost a move its safety.
                    const auto x = static_cast<std::size_t>(lit.fact);
                    if (lit.value ? t[x] : f[x]) t[static_cast<std::size_t>(d.fact)] = 1;
                    if (lit.value ? f[x] : t[x]) f[static_cast<std::size_t>(d.fact)] = 1;
                }
    }
    // Whether move `a` may make `cond` false.
    auto spoils = [&](std::size_t a, const ProgressModel::Cond& cond) {
        for (const auto& lit : cond.all) {
            const auto x = static_cast<std::size_t>(lit.fact);
            if (lit.value ? mayFalse[a][x] : mayTrue[a][x]) return true;
        }
        return false;
    };
    auto sameSet = [](const std::vector<int>& x, const std::vector<int>& y) {
        return Within(x, y) && Within(y, x);
    };
    auto same = [&](std::size_t c, std::size_t a) {
        return c == a || (!moves[c].end && sameSet(moves[c].add, moves[a].add) &&
                          sameSet(moves[c].del, moves[a].del));
    };
    // Whether some move can turn fact f away from `value` (true: make it false).
    std::vector<std::array<char, 2>> leaves(n, {0, 0});
    // Slot 1 says that some move can make the fact false, slot 0 that some move can make it true.
    for (std::size_t m = 0; m < moves.size(); ++m)
        for (std::size_t f = 0; f < n; ++f) {
            if (mayFalse[m][f]) leaves[f][1] = 1;
            if (mayTrue[m][f]) leaves[f][0] = 1;
        }
    // Moves that can never both be made from one state on: whenever `a` can be made, a fact
    // that `c` needs otherwise is fixed for good (the pins of a box once every pin is in).
    auto apart = [&](std::size_t a, std::size_t c) {
        // Example: `a` needs fact 9 true, `c` needs it false and no move makes 9 false. Once `a`
        // can be made, `c` is out for good, so the two need not be compared.
        for (const auto& la : moveCond[a].all)
            for (const auto& lc : moveCond[c].all)
                if (la.fact == lc.fact && la.value != lc.value &&
                    !leaves[static_cast<std::size_t>(la.fact)][la.value ? 1 : 0])
                    return true;
        return false;
    };
    // A move is taken at once only when taking it first loses nothing: it spoils no other move
    // and no way between rooms (but the way into a puzzle room that holds only itself), and no
    // other move can spoil it.
    for (std::size_t a = 0; a < moves.size(); ++a) {
        // A move to the end is a goal and not a step, and one that only removes facts is left as a
        // choice.
        if (moves[a].end || moves[a].add.empty()) continue;
        bool ok = true;
        for (std::size_t c = 0; ok && c < moves.size(); ++c) {
            if (c == a || apart(a, c)) continue;
            // The first test asks whether `a` closes another move, which is forgiven when that
            // move does the same. The second asks whether the other move closes `a`, and there
            // nothing is forgiven.
            if (spoils(a, moveCond[c]) && !same(c, a)) ok = false;
            if (spoils(c, moveCond[a])) ok = false;
        }
        for (std::size_t l = 0; ok && l < linkTo.size(); ++l) {
            const int to = linkTo[l];
            // If another move may close a way into the room of `a`, putting `a` off could lose it,
            // so it is not safe.
            for (std::size_t c = 0; ok && c < moves.size(); ++c)
                if (c != a && to == moveRoom[a] && spoils(c, linkCond[l])) ok = false;
            if (!ok || !spoils(a, linkCond[l])) continue;
            if (to < 0 || isMain[static_cast<std::size_t>(to)] ||
                !linksFrom[static_cast<std::size_t>(to)].empty()) {
                ok = false;
                break;
            }
            // The way that `a` closes leads to a room without exits. Losing it costs nothing only
            // if each move in there has the same effect as `a`.
            for (std::size_t c = 0; ok && c < moves.size(); ++c)
                if (moveRoom[c] == to && !same(c, a)) ok = false;
        }
        safe[a] = ok ? 1 : 0;
    }
}

ProgressExplorer::Result ProgressExplorer::Run(const Limits& limits) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    Result result;
    const std::size_t nFacts = model.Facts().size();
    const std::size_t nHints = model.Hints().size();
    const std::size_t hintWords = std::max<std::size_t>(1, (nHints + 63) / 64);
    result.everTrue.assign(nFacts, false);
    result.roomEntered.assign(model.Rooms().size(), false);
    result.puzzleReached.assign(model.Puzzles().size(), false);
    result.hintOffered.assign(nHints, false);

    // Parallel lists, one entry per state number: its facts and room, the state it was first
    // reached from, the steps taken from there, the hints offered on the way, the states that
    // follow and whether the end can be opened. `index` finds the number from facts and room.
    std::vector<Bits> stateFacts;
    std::vector<int> stateRoom;
    std::vector<int> parent;
    std::vector<Path> step;
    std::vector<Bits> offered;
    std::vector<std::vector<int>> edges;
    std::vector<char> goal;
    std::unordered_map<std::string, int> index;

    std::vector<char> reached;
    std::vector<int> via;
    // What a state shows: facts true, rooms entered, puzzles reached unsolved.
    auto observe = [&](const Bits& facts, const std::vector<char>& r) {
        // Also called between safe moves, so a fact or room that shows up only halfway through
        // such a run still counts as seen.
        for (std::size_t f = 0; f < nFacts; ++f)
            if (Bit(facts, static_cast<int>(f))) result.everTrue[f] = true;
        for (std::size_t i = 0; i < model.Rooms().size(); ++i)
            if (r[i]) result.roomEntered[i] = true;
        for (std::size_t p = 0; p < puzzleRoom.size(); ++p)
            if (puzzleRoom[p] >= 0 && r[static_cast<std::size_t>(puzzleRoom[p])] &&
                puzzleFact[p] >= 0 && !Bit(facts, puzzleFact[p]))
                result.puzzleReached[p] = true;
    };
    // A hint counts as offered when, along one run of safe moves, its room is reached and what
    // it needs holds, if not at the same moment: the player may hold back a safe move.
    auto noteHints = [&](const Bits& facts, const std::vector<char>& r, Bits& needs, Bits& in) {
        for (std::size_t h = 0; h < nHints; ++h) {
            const int room = hintRoom[h];
            const std::uint64_t bit = std::uint64_t{1} << (h % 64);
            if (room >= 0 && r[static_cast<std::size_t>(room)]) in[h / 64] |= bit;
            if (Holds(hintWhen[h], facts)) needs[h / 64] |= bit;
        }
    };
    // A clue is late where its puzzle can be solved while the clue is out of sight: first such
    // place per clue, as the state being left and the moves taken since.
    const std::size_t nClues = model.Clues().size();
    std::vector<char> late(nClues, 0);
    std::vector<std::pair<int, Path>> lateAt(nClues);
    // Number of the state being expanded, -1 while the start is still being settled. noteClues
    // stores it so that the full path can be put together after the search.
    int leaving = -1;
    auto noteClues = [&](const Bits& facts, const std::vector<char>& r, const Path& since) {
        for (std::size_t c = 0; c < nClues; ++c) {
            if (late[c]) continue;
            const int room = clueRoom[c];
            if (room >= 0 && r[static_cast<std::size_t>(room)] && Holds(clueShown[c], facts))
                continue;
            // One solving move that can be made right now, in a room within reach, is enough to
            // make the clue late.
            for (int m : clueSolves[c]) {
                const int at = moveRoom[static_cast<std::size_t>(m)];
                if (at < 0 || !r[static_cast<std::size_t>(at)] ||
                    !Holds(moveNeed[static_cast<std::size_t>(m)], facts))
                    continue;
                late[c] = 1;
                lateAt[c] = {leaving, since};
                break;
            }
        }
    };
    // Takes every safe move until none is left; the moves go onto `path`.
    auto close = [&](Bits& facts, int& room, Path& path, Bits& hints) {
        Bits next;
        // Each safe move at most once, so that nothing can go round in circles.
        std::vector<char> taken(model.Moves().size(), 0);
        Bits needs(hintWords, 0), in(hintWords, 0);
        for (;;) {
            // Worked out again after each move taken, because new facts may open rooms. It runs
            // before the search for a move, so the last facts of the run are noted as well.
            Reach(facts, room, reached, via);
            observe(facts, reached);
            noteHints(facts, reached, needs, in);
            noteClues(facts, reached, path);
            bool moved = false;
            for (std::size_t m = 0; m < model.Moves().size() && !moved; ++m) {
                const int at = moveRoom[m];
                if (!limits.takeSafeMovesAtOnce || !safe[m] || taken[m] || at < 0 ||
                    !reached[static_cast<std::size_t>(at)])
                    continue;
                if (!Holds(moveNeed[m], facts) || !Apply(static_cast<int>(m), facts, next))
                    continue;
                // The move must leave the player in the same place. If its room 3 can be reached
                // from room 0 but has no way back, the results are 3 and 0: going there is a
                // choice, so the move is not taken here.
                const int here = Canonical(next, room);
                if (Canonical(next, via[static_cast<std::size_t>(at)]) != here) continue;
                facts = next;
                room = here;
                path.push_back(static_cast<int>(m));
                taken[m] = 1;
                moved = true;
            }
            if (!moved) break;
        }
        // The need and the room may have come up at different moments of the run; a hint is
        // offered if both did.
        for (std::size_t w = 0; w < hintWords; ++w) hints[w] |= needs[w] & in[w];
    };
    auto intern = [&](const Bits& facts, int room, int from, Path path, const Bits& hints) {
        // Facts and room have a fixed length, so joining their bytes cannot mix up two states.
        std::string key(reinterpret_cast<const char*>(facts.data()), words * 8);
        key.append(reinterpret_cast<const char*>(&room), sizeof room);
        auto [it, added] = index.emplace(std::move(key), static_cast<int>(stateFacts.size()));
        const int id = it->second;
        // A known state keeps its first parent and path, but gathers the hints of this way in too.
        if (!added) {
            for (std::size_t w = 0; w < hintWords; ++w) offered[std::size_t(id)][w] |= hints[w];
            return id;
        }
        // All seven lists must grow together, or state numbers would point at the wrong entries.
        stateFacts.push_back(facts);
        stateRoom.push_back(room);
        parent.push_back(from);
        step.push_back(std::move(path));
        offered.push_back(hints);
        edges.emplace_back();
        goal.push_back(0);
        return id;
    };

    int startRoom = -1;
    for (std::size_t r = 0; r < rooms.size(); ++r)
        if (rooms[r] == model.Start()) startRoom = static_cast<int>(r);
    Bits start(words, 0);
    for (int f : model.InitiallyTrue()) SetBit(start, f, true);
    Derive(start);
    // Comes after Derive, since links may depend on derived facts.
    startRoom = Canonical(start, startRoom);
    {
        // State 0 is the start with its safe moves already taken, so even its path may hold steps.
        Path path;
        Bits hints(hintWords, 0);
        close(start, startRoom, path, hints);
        intern(start, startRoom, -1, std::move(path), hints);
    }

    Bits next;
    // The list grows while it is walked. Taking states in order of number makes the search breadth
    // first, so the first path to a state has the fewest choices.
    for (std::size_t s = 0; s < stateFacts.size(); ++s) {
        // Tested once per state taken up, against the states found and not only those finished.
        // The early return leaves `complete` unset and skips the whole evaluation below.
        if (stateFacts.size() > limits.maxStates ||
            std::chrono::duration<double>(Clock::now() - t0).count() > limits.maxSeconds) {
            result.states = stateFacts.size();
            result.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            return result;
        }
        // A copy, because intern appends to `stateFacts` and may move its storage.
        const Bits facts = stateFacts[s];
        const int room = stateRoom[s];
        leaving = static_cast<int>(s);
        Reach(facts, room, reached, via);
        // close overwrites `reached` and `via`, while the loops below still need the values of
        // this state.
        const std::vector<char> here = reached;
        const std::vector<int> hereVia = via;
        observe(facts, here);
        noteClues(facts, here, {});
        for (std::size_t m = 0; m < model.Moves().size(); ++m) {
            const int at = moveRoom[m];
            if (at < 0 || !here[static_cast<std::size_t>(at)] || !Holds(moveNeed[m], facts))
                continue;
            // The end is not played: the state is marked as a goal and its other moves are still
            // followed.
            if (model.Moves()[m].end) {
                goal[s] = 1;
                continue;
            }
            if (!Apply(static_cast<int>(m), facts, next)) continue;
            // After a move in a puzzle room the player stands in the main room it was entered
            // from.
            int to = Canonical(next, hereVia[static_cast<std::size_t>(at)]);
            // The choice comes first and close appends the safe moves, so front() of a stored step
            // is the choice itself.
            Path path{static_cast<int>(m)};
            Bits hints(hintWords, 0);
            close(next, to, path, hints);
            const int id = intern(next, to, static_cast<int>(s), std::move(path), hints);
            edges[s].push_back(id);
        }
        // Walking into a room the player cannot come back from is a choice of its own.
        std::vector<int> walked;
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            if (!here[r] || !isMain[r]) continue;
            int to = Canonical(facts, static_cast<int>(r));
            // Skips rooms that belong to the present place and places already walked to from this
            // state.
            if (to == room || Contains(walked, to)) continue;
            walked.push_back(to);
            Bits after = facts;
            // Walks are coded below -1: room 0 becomes -2 and room 3 becomes -5. Move indices
            // start at 0, so -1 stays free for "no step".
            Path path{-static_cast<int>(r) - 2};
            Bits hints(hintWords, 0);
            close(after, to, path, hints);
            const int id = intern(after, to, static_cast<int>(s), std::move(path), hints);
            edges[s].push_back(id);  // after intern, which may grow `edges`
        }
    }
    result.complete = true;
    result.states = stateFacts.size();
    const std::size_t count = stateFacts.size();
    for (std::size_t s = 0; s < count; ++s)
        for (std::size_t h = 0; h < nHints; ++h)
            if ((offered[s][h / 64] >> (h % 64)) & 1u) result.hintOffered[h] = true;

    std::vector<std::vector<int>> back(count);
    for (std::size_t s = 0; s < count; ++s)
        for (int t : edges[s]) back[static_cast<std::size_t>(t)].push_back(static_cast<int>(s));
    // Which states can still reach a state where `target` holds.
    auto canReach = [&](const std::vector<char>& target) {
        // Spreads backwards from all target states at once, so each state is queued at most once
        // and rings in the graph do no harm.
        std::vector<char> ok = target;
        std::deque<int> queue;
        for (std::size_t s = 0; s < count; ++s)
            if (ok[s]) queue.push_back(static_cast<int>(s));
        while (!queue.empty()) {
            const int t = queue.front();
            queue.pop_front();
            for (int s : back[static_cast<std::size_t>(t)])
                if (!ok[static_cast<std::size_t>(s)]) {
                    ok[static_cast<std::size_t>(s)] = 1;
                    queue.push_back(s);
                }
        }
        return ok;
    };
    auto pathTo = [&](std::size_t s) {
        std::vector<const Path*> parts;
        // Climbs from the state to the start, whose parent is -1, then joins the pieces in
        // reverse. For state 5 reached from 2 and 2 from 0, the steps of 0, 2 and 5 follow in that
        // order.
        for (int at = static_cast<int>(s); at >= 0; at = parent[static_cast<std::size_t>(at)])
            parts.push_back(&step[static_cast<std::size_t>(at)]);
        Path path;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            path.insert(path.end(), (*it)->begin(), (*it)->end());
        return path;
    };

    const std::vector<char> alive = canReach(goal);
    result.startReachesEnd = count > 0 && alive[0];
    std::vector<int> sealedBy;
    for (std::size_t s = 1; s < count; ++s) {
        const int p = parent[s];
        // Only the border counts: the end is lost here but was still open in the parent. States
        // further on are lost already and would repeat the report.
        if (alive[s] || p < 0 || !alive[static_cast<std::size_t>(p)]) continue;
        // The choice that led here. Each choice is reported once, with the first state it spoils.
        const int last = step[s].empty() ? -1 : step[s].front();
        if (Contains(sealedBy, last)) continue;
        sealedBy.push_back(last);
        result.deadEnds.push_back({pathTo(s)});
    }
    for (std::size_t h = 0; h < nHints; ++h) {
        const int target = hintTarget[h];
        if (target < 0 || !result.hintOffered[h]) continue;
        std::vector<char> holds(count, 0);
        const int also = hintAlso[h];
        // The hint's aim is met in a state where either fact holds; canReach then tells from where
        // such a state can still come.
        for (std::size_t s = 0; s < count; ++s)
            holds[s] = Bit(stateFacts[s], target) || (also >= 0 && Bit(stateFacts[s], also));
        const std::vector<char> possible = canReach(holds);
        // The first state that offers the hint in vain is enough, so each hint gets one entry at
        // most.
        for (std::size_t s = 0; s < count; ++s)
            if (((offered[s][h / 64] >> (h % 64)) & 1u) && !possible[s]) {
                result.hintsAtLoss.push_back({h, pathTo(s)});
                break;
            }
    }
    for (std::size_t c = 0; c < nClues; ++c) {
        if (!late[c]) continue;
        // Steps up to the state that was being expanded, then those taken since. For a clue found
        // late while the start was settled, the second part is the whole path.
        Path path =
            lateAt[c].first >= 0 ? pathTo(static_cast<std::size_t>(lateAt[c].first)) : Path{};
        path.insert(path.end(), lateAt[c].second.begin(), lateAt[c].second.end());
        result.cluesLate.push_back({c, std::move(path)});
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return result;
}
