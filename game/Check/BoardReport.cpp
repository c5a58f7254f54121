/*
 * Turns search results into the problem and information lines of one scene, and keeps the measures
 * that the floors and the curve are built from. Searched and SearchedRandom each sort a result
 * into one case, worst first, and only the last case, a board worth playing, adds a measure.
 * Boards that fail are therefore missing from the measures, not listed with a zero.
 */
#include "game/Check/BoardReport.h"

#include "engine/core/Object.h"
#include "engine/input/Collider2D.h"
#include "game/Module/Rooms/PuzzleRoom.h"

std::string BoardReport::PathOf(const engine::Object& object) {
    std::string path = object.Name();
    for (const engine::Object* o = object.Parent(); o; o = o->Parent())
        path = o->Name() + "/" + path;
    return path;
}

engine::Object& BoardReport::RoomOf(const engine::Object& object) {
    // The walk starts at the object itself, so a board that carries the PuzzleRoom is its own
    // room. The const is cast away so that callers can collect mutable components from the result.
    for (const engine::Object* o = &object; o; o = o->Parent())
        if (o->GetComponent<PuzzleRoom>()) return const_cast<engine::Object&>(*o);
    return const_cast<engine::Object&>(object);
}

bool BoardReport::Tappable(const engine::Object* object) {
    return object && object->GetComponent<engine::Collider2D>() != nullptr;
}

std::string BoardReport::Count(long n, const std::string& what) {
    std::string word = what;
    if (n != 1) {
        // Only the end of the text is changed: "touch" gives "touches", "press" gives "presses",
        // "entry" gives "entries", and "reachable state" gives "reachable states". A y after a
        // vowel just takes an s, and 0 counts as plural.
        if (word.ends_with("s") || word.ends_with("sh") || word.ends_with("ch") ||
            word.ends_with("x"))
            word += "es";
        else if (word.ends_with("y") && word.size() > 1 &&
                 std::string("aeiou").find(word[word.size() - 2]) == std::string::npos)
            word.replace(word.size() - 1, 1, "ies");
        else
            word += "s";
    }
    return std::to_string(n) + " " + word;
}

void BoardReport::Problem(const engine::Object& board, const std::string& message) {
    problems.push_back({file, 0, PathOf(board), "", message});
}

void BoardReport::Info(const engine::Object& board, const std::string& message) {
    info.push_back({file, 0, PathOf(board), "", message});
}

void BoardReport::Measured(const engine::Object& board, int fewestMoves, const std::string& move,
                           bool random) {
    // Only the address is kept, so the scene's objects must outlive the use of this list.
    measured.push_back({&board, fewestMoves, move, random});
}

namespace {

std::string Bound(const BoardSearch::Result& r, const BoardSearch::Bounds& b) {
    return "search stopped after " + BoardReport::Count(static_cast<long>(r.states), "state") +
           " (bounds: " + std::to_string(b.maxStates) + " states, " +
           std::to_string(b.maxTime.count()) + " ms) without settling whether it can be solved";
}

}  // namespace

void BoardReport::Searched(const engine::Object& board, const BoardSearch::Result& r,
                           const std::string& move) {
    using O = BoardSearch::Outcome;
    // The outcome is settled first, because fewestMoves means something only for a solved search.
    if (r.outcome == O::exceeded) {
        Problem(board, Bound(r, bounds));
    } else if (r.outcome == O::unsolvable) {
        Problem(board, "cannot be solved from its start (every one of " +
                           Count(static_cast<long>(r.states), "reachable state") + " tried)");
    } else if (r.fewestMoves == 0) {
        // Zero moves is a solved outcome too, so it needs its own test before the information
        // line.
        Problem(board, "starts solved");
    } else {
        Info(board, "solvable in " + Count(r.fewestMoves, move) + " at fewest (" +
                        Count(static_cast<long>(r.states), "state") + " searched)");
        Measured(board, r.fewestMoves, move);
    }
}

void BoardReport::SearchedRandom(const engine::Object& board, const BoardSearch::Result& r,
                                 const std::string& move, const std::string& unsolvableStart) {
    using O = BoardSearch::Outcome;
    if (r.outcome == O::exceeded) {
        Problem(board, Bound(r, bounds));
        return;
    }
    // Must come before the comparison of solvedStarts with starts, which would hold for 0 and 0
    // and report a deal that does not exist.
    if (r.starts == 0) {
        Problem(board, "has no start to deal: it cannot be solved");
        return;
    }
    // A single bad start is enough to fail the board, since the player may be dealt it.
    if (r.unsolvableStarts > 0) {
        Problem(board, "random start: " + std::to_string(r.unsolvableStarts) + " of " +
                           Count(static_cast<long>(r.starts), "possible start") +
                           " cannot be solved (one: " + unsolvableStart + ")");
        return;
    }
    // A deal that shows the answer is dealt again; only a board that can deal nothing else
    // would solve itself.
    if (r.solvedStarts == r.starts) {
        Problem(board, "random start: every one of " +
                           Count(static_cast<long>(r.starts), "possible start") +
                           " deals it solved, so dealing again never helps");
        return;
    }
    // With 24 starts, one of them solved, and a worst case of 7 drags, this reads "solvable from
    // each of 24 random starts in at most 7 drags; 1 of them deals it solved, and is dealt again".
    std::string line = "solvable from each of " +
                       Count(static_cast<long>(r.starts), "random start") + " in at most " +
                       Count(r.fewestMoves, move);
    if (r.solvedStarts > 0)
        line += "; " + std::to_string(r.solvedStarts) + " of them " +
                (r.solvedStarts == 1 ? "deals" : "deal") + " it solved, and is dealt again";
    Info(board, line);
    // The random mark makes BoardFloors skip the board's own floor, while its worst deal still
    // counts for the family's hardest.
    Measured(board, r.fewestMoves, move, true);
}
