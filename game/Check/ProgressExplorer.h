#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/Check/ProgressModel.h"

/// Walks every state of a progress model reachable from a new game. A state is the facts and
/// the room the player stands in; walking between rooms is free, so one step is one move at an
/// object the player can reach. Moves that only give what nothing needs to stay missing (taking
/// an item, solving a puzzle whose room holds nothing else) are taken at once in every state:
/// they can never spoil a game, and leaving them out of the choices keeps independent rooms from
/// multiplying the states.
class ProgressExplorer {
  public:
    struct Limits {
        std::size_t maxStates = 1000000;
        double maxSeconds = 30.0;
        /// Off: every move is a choice (for comparing, and for the benchmark).
        bool takeSafeMovesAtOnce = true;
    };
    /// A sequence of steps from a new game: moves (indices into the model's moves) and walks.
    using Path = std::vector<int>;
    struct DeadEnd {
        Path path;
    };
    struct HintAtLoss {
        std::size_t hint = 0;
        Path path;
    };
    struct ClueLate {
        std::size_t clue = 0;
        Path path;
    };
    struct Result {
        /// False when a limit stopped the walk; then only `states` and `seconds` hold.
        bool complete = false;
        std::size_t states = 0;
        double seconds = 0.0;
        /// Whether the start can reach the end at all.
        bool startReachesEnd = false;
        /// States from which the end cannot be reached, entered from one that could: the
        /// shortest path to each, one per last move.
        std::vector<DeadEnd> deadEnds;
        /// Per fact: true in some reachable state.
        std::vector<bool> everTrue;
        /// Per room of the model: entered in some reachable state.
        std::vector<bool> roomEntered;
        /// Per room: entered while the puzzle there was unsolved (by puzzle, in model order).
        std::vector<bool> puzzleReached;
        /// Per hint: offered in some reachable state.
        std::vector<bool> hintOffered;
        /// Hints offered while what they point at can no longer happen, with a path there.
        std::vector<HintAtLoss> hintsAtLoss;
        /// Clues out of sight while their puzzle can be solved (by clue, in model order), with
        /// a path there.
        std::vector<ClueLate> cluesLate;
    };

    explicit ProgressExplorer(const ProgressModel& model);
    Result Run(const Limits& limits);

    /// Whether move `index` is taken at once (it can never spoil a game).
    bool IsSafe(std::size_t index) const { return safe[index] != 0; }
    /// A step of a path is a move, or (below 0) walking into a room with no way back.
    static bool IsWalk(int step) { return step < 0; }
    const Room* WalkTo(int step) const { return rooms[static_cast<std::size_t>(-step - 2)]; }

  private:
    struct Mask {
        std::vector<std::uint64_t> pos;
        std::vector<std::uint64_t> neg;
        bool never = false;
    };
    using Bits = std::vector<std::uint64_t>;

    Mask Compile(const ProgressModel::Cond& cond) const;
    bool Holds(const Mask& mask, const Bits& facts) const;
    void Derive(Bits& facts) const;
    bool Apply(int move, const Bits& facts, Bits& out) const;
    /// Rooms reachable from `room`; `via` gets the main room each one is reached through.
    void Reach(const Bits& facts, int room, std::vector<char>& reached,
               std::vector<int>& via) const;
    /// The lowest main room that `room` can reach and be reached from.
    int Canonical(const Bits& facts, int room) const;
    void ComputeSafety();

    const ProgressModel& model;
    std::size_t words = 1;
    std::vector<const Room*> rooms;
    std::vector<char> isMain;
    std::vector<int> moveRoom;
    std::vector<Mask> moveNeed;
    std::vector<int> linkFrom;
    std::vector<int> linkTo;
    std::vector<Mask> linkNeed;
    std::vector<std::vector<int>> linksFrom;
    std::vector<Mask> derivedWhen;
    std::vector<int> hintRoom;
    std::vector<Mask> hintWhen;
    std::vector<int> hintTarget;
    /// A second fact that also counts as the hint's target reached (-1 for none).
    std::vector<int> hintAlso;
    std::vector<int> clueRoom;
    std::vector<Mask> clueShown;
    /// Per clue, the moves that solve its puzzle.
    std::vector<std::vector<int>> clueSolves;
    std::vector<int> puzzleRoom;
    std::vector<int> puzzleFact;
    std::vector<ProgressModel::Cond> moveCond;
    std::vector<ProgressModel::Cond> linkCond;
    std::vector<char> safe;
    /// Per set of facts, the canonical room of each room.
    mutable std::unordered_map<std::string, std::vector<int>> canonical;
};
