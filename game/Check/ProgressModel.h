#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class CollectionItemData;
class Closet;
class Password;
class Room;
class ThePartOfItemManager;
namespace engine {
class Component;
class Object;
}  // namespace engine

/// What a house lets the player do, as facts and moves: items held and used, puzzles solved,
/// closets open, stored flags; moves that need some facts and give or take others, each done at
/// a scene object; links from one room to another; the end. Every interactive class declares its
/// part once, beside itself (Declare); the progress check builds the model of a loaded scene
/// from those declarations and the reflected fields of the placed components.
class ProgressModel {
  public:
    /// A fact and the value it must have.
    struct Lit {
        int fact = -1;
        bool value = true;
    };
    /// Every literal holds (true when empty); `never` makes it false whatever the facts.
    struct Cond {
        std::vector<Lit> all;
        bool never = false;
        /// This and `other`.
        Cond And(const Cond& other) const;
        static Cond Never() { return Cond{{}, true}; }
    };
    enum class FactKind { Held, Used, Solved, Open, Flag };
    struct Fact {
        FactKind kind = FactKind::Flag;
        /// Readable name: the item's id, the puzzle's id, the closet's or flag's path.
        std::string name;
        const engine::Object* object = nullptr;
    };
    /// One thing the player does at an object.
    struct Move {
        std::string what;
        const engine::Object* at = nullptr;
        Cond need;
        std::vector<int> add;
        std::vector<int> del;
        /// Reaching this move is the end of the house (the outro).
        bool end = false;
    };
    /// Tapping `at` leads to room `to` while `need` holds.
    struct Link {
        const engine::Object* at = nullptr;
        Cond need;
        const Room* to = nullptr;
    };
    /// A fact that holds exactly when `when` does (a closet that follows a puzzle).
    struct Derived {
        int fact = -1;
        Cond when;
    };
    struct ItemInfo {
        std::string id;
        std::string asset;
        bool oneTime = true;
        /// A page is looked at where it lies, never taken.
        bool page = false;
    };
    struct PuzzleInfo {
        const Password* puzzle = nullptr;
        std::string id;
        int fact = -1;
    };
    enum class HintKind { Finding, Using, Puzzle };
    struct Hint {
        HintKind kind = HintKind::Finding;
        /// The hint's asset.
        std::string asset;
        /// The room hint manager holding it, and the room it is offered in.
        const engine::Object* owner = nullptr;
        const Room* room = nullptr;
        /// The item's held and used facts, or the puzzle's solved fact (`held`).
        int held = -1;
        int used = -1;
    };

    /// How a class adds itself to the model, given one placed component.
    using Declaration = std::function<void(const engine::Component&, ProgressModel&)>;

    /// Registers the declaration of class T; true, so it can initialise a static beside T.
    template <class T>
    static bool Declare(std::function<void(const T&, ProgressModel&)> declaration) {
        return Register(typeid(T), [declaration](const engine::Component& c, ProgressModel& m) {
            declaration(static_cast<const T&>(c), m);
        });
    }
    /// A class that is placed but plays no part in progress (a structure the check reads
    /// itself, or a piece its owner declares).
    template <class T>
    static bool DeclarePassive() {
        return Register(typeid(T), [](const engine::Component&, ProgressModel&) {});
    }
    /// A puzzle that needs nothing but to be reached: solved at its own object.
    template <class T>
    static bool DeclareSolvedWhenReached() {
        return Declare<T>([](const T& puzzle, ProgressModel& m) {
            if (puzzle.GetObject()) m.Solves(puzzle, *puzzle.GetObject(), {});
        });
    }
    static bool Register(std::type_index type, Declaration declaration);
    /// The declaration of exactly this class, or nullptr.
    static const Declaration* DeclarationOf(std::type_index type);

    // Facts. Asking twice gives the same fact.
    int Held(const CollectionItemData& item);
    int Used(const CollectionItemData& item);
    int Solved(const Password& puzzle);
    int Open(const Closet& closet);
    /// A stored-settings flag of `owner` (cooking finished, a frame holding a picture ...).
    int Flag(const engine::Object& owner, const std::string& name);

    static Cond Has(int fact) { return Cond{{{fact, true}}, false}; }
    static Cond Not(int fact) { return Cond{{{fact, false}}, false}; }
    /// Every item of `part` used (an empty set is complete; an empty entry never is).
    Cond Complete(const ThePartOfItemManager& part);

    /// The player takes `item` at `at` while `need` holds (a pick-up only while the item is
    /// neither held nor used; `again` also takes it back from the used list).
    void Gives(const CollectionItemData& item, const engine::Object& at, const Cond& need,
               bool again = false);
    /// The player puts each missing item of `part` in at `at` while `need` holds.
    void PutIn(const ThePartOfItemManager& part, const engine::Object& at, const Cond& need);
    /// The player uses `item` at `at` while `need` holds, giving `add` too.
    void Uses(const CollectionItemData& item, const engine::Object& at, const Cond& need,
              const std::vector<int>& add = {});
    /// The player solves `puzzle` at `at` while `need` holds.
    void Solves(const Password& puzzle, const engine::Object& at, const Cond& need);
    /// The puzzle exists (for the puzzles never solved); Solves names it too.
    void Puzzle(const Password& puzzle);
    void AddMove(Move move);
    void Links(const engine::Object& at, const Cond& need, const Room* to);
    /// The player opens and closes `closet` at `at` while `need` holds, from `open`.
    void Toggles(const Closet& closet, const engine::Object& at, const Cond& need, bool open);
    /// The player opens `closet` at `at` once `need` holds, for good (a door leaf).
    void Opens(const Closet& closet, const engine::Object& at, const Cond& need);
    /// The value of `fact` in a new game.
    void Initially(int fact, bool value) { initially[fact] = value; }
    /// `closet` is open exactly when `when` holds.
    void Follows(const Closet& closet, const Cond& when);
    /// `object` (and what is under it) is shown only while `when` holds.
    void Shows(const engine::Object& object, const Cond& when);
    void End(const engine::Object& at, const Cond& need);
    void AddHint(Hint hint) { hints.push_back(std::move(hint)); }
    /// An object that carries (part of) a puzzle's answer.
    struct ClueInfo {
        const Password* puzzle = nullptr;
        const engine::Object* clue = nullptr;
        /// The puzzle's solved fact.
        int solved = -1;
    };
    /// `clue` carries part of the answer of `puzzle`: it must be in sight whenever the puzzle
    /// can be solved.
    void Clue(const Password& puzzle, const engine::Object& clue);
    const std::vector<ClueInfo>& Clues() const { return clues; }
    void AddRoom(const Room& room);
    void StartIn(const Room* room) { start = room; }

    const std::vector<Fact>& Facts() const { return facts; }
    const std::vector<Move>& Moves() const { return moves; }
    const std::vector<Link>& LinkList() const { return links; }
    const std::vector<Derived>& DerivedFacts() const { return derived; }
    const std::vector<ItemInfo>& Items() const { return items; }
    const std::vector<PuzzleInfo>& Puzzles() const { return puzzles; }
    const std::vector<Hint>& Hints() const { return hints; }
    const std::vector<const Room*>& Rooms() const { return rooms; }
    const Room* Start() const { return start; }
    /// Facts true in a new game (closets authored open).
    std::vector<int> InitiallyTrue() const;
    /// The condition under which `object` is shown, from the objects above it up to its room:
    /// closet states, Shows conditions, and never for an object authored hidden that nothing
    /// shows.
    Cond Visible(const engine::Object& object) const;
    /// The room `object` is in (the nearest room above it), or nullptr.
    static const Room* RoomOf(const engine::Object& object);
    /// Fact of item `index` in Items(): its held fact.
    int HeldOf(std::size_t index) const { return itemFacts[index].first; }
    int UsedOf(std::size_t index) const { return itemFacts[index].second; }

  private:
    int FactOf(FactKind kind, const void* key, const std::string& name,
               const engine::Object* object);
    std::size_t ItemIndex(const CollectionItemData& item);

    std::vector<Fact> facts;
    std::map<std::pair<int, const void*>, int> factIndex;
    std::map<std::pair<const engine::Object*, std::string>, int> flagIndex;
    std::vector<ItemInfo> items;
    std::vector<std::pair<int, int>> itemFacts;
    std::map<std::string, std::size_t> itemIndex;
    std::vector<PuzzleInfo> puzzles;
    std::vector<Move> moves;
    std::vector<Link> links;
    std::vector<Derived> derived;
    std::vector<Hint> hints;
    std::vector<ClueInfo> clues;
    std::vector<const Room*> rooms;
    const Room* start = nullptr;
    std::map<int, bool> initially;
    /// Status objects of closets: shown while the closet is open (true) or closed (false).
    std::map<const engine::Object*, std::pair<int, bool>> closetStatus;
    std::map<const engine::Object*, Cond> shows;
};
