/*
 * Builds the progress model as lists of facts, moves, links and derived states, in which a fact is
 * an index into one growing list and conditions and moves refer to facts by that index.
 * Declarations are kept in a registry by exact class; run on placed components, they call the
 * builder methods here, which create any fact they need on first mention. Lookup maps make later
 * mentions return the same index. Visible answers from the closet and show conditions recorded so
 * far, so it gives full answers only after the declarations have run.
 */
#include "game/Check/ProgressModel.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/reflect/ValueText.h"
#include "game/Manager/ThePartOfItemManager.h"
#include "game/Module/Closet.h"
#include "game/Module/Password.h"
#include "game/Module/Rooms/Room.h"
#include "game/Scripobject/CollectionItemData.h"

namespace {

// A function-local static, built on first use, because registrations can run as static
// initialisers in other source files, whose order is not fixed.
std::unordered_map<std::type_index, ProgressModel::Declaration>& Declarations() {
    static std::unordered_map<std::type_index, ProgressModel::Declaration> all;
    return all;
}

std::string PathOf(const engine::Object& object) {
    return engine::ValueText::PathOf(object);
}

}  // namespace

// Literals are appended without merging. If one side wants fact 3 true and the other wants it
// false, both stay, and the result cannot hold although `never` is still false.
ProgressModel::Cond ProgressModel::Cond::And(const Cond& other) const {
    Cond out = *this;
    out.never = never || other.never;
    out.all.insert(out.all.end(), other.all.begin(), other.all.end());
    return out;
}

// A second registration for the same class replaces the first.
bool ProgressModel::Register(std::type_index type, Declaration declaration) {
    Declarations()[type] = std::move(declaration);
    return true;
}

const ProgressModel::Declaration* ProgressModel::DeclarationOf(std::type_index type) {
    auto found = Declarations().find(type);
    return found == Declarations().end() ? nullptr : &found->second;
}

// The kind is part of the key, so one address can carry facts of different kinds. Name and object
// are stored only when the fact is created; later calls do not update them.
int ProgressModel::FactOf(FactKind kind, const void* key, const std::string& name,
                          const engine::Object* object) {
    const auto k = std::make_pair(static_cast<int>(kind), key);
    if (auto found = factIndex.find(k); found != factIndex.end()) return found->second;
    facts.push_back({kind, name, object});
    const int index = static_cast<int>(facts.size()) - 1;
    factIndex[k] = index;
    return index;
}

std::size_t ProgressModel::ItemIndex(const CollectionItemData& item) {
    // Items are one by id: two assets with one id are one item of the record.
    if (auto found = itemIndex.find(item.strId); found != itemIndex.end()) return found->second;
    // The details come from the first asset seen with this id; a later asset with the same id adds
    // nothing.
    items.push_back({item.strId, item.AssetPath(), item.isOnlyOneTimeToUse, item.isPage});
    const std::size_t index = items.size() - 1;
    itemIndex[item.strId] = index;
    const std::string name = item.strId.empty() ? item.AssetPath() : item.strId;
    // Taken before the two pushes, so it is the index the held fact will get. With 7 facts
    // present, held becomes 7 and used 8.
    const int held = static_cast<int>(facts.size());
    facts.push_back({FactKind::Held, name, nullptr});
    facts.push_back({FactKind::Used, name, nullptr});
    itemFacts.emplace_back(held, held + 1);
    return index;
}

int ProgressModel::Held(const CollectionItemData& item) {
    return itemFacts[ItemIndex(item)].first;
}

int ProgressModel::Used(const CollectionItemData& item) {
    return itemFacts[ItemIndex(item)].second;
}

void ProgressModel::Puzzle(const Password& puzzle) {
    Solved(puzzle);
}

// A grown fact list is the sign that the puzzle is new, which keeps it listed once however many
// moves, clues or conditions mention it.
int ProgressModel::Solved(const Password& puzzle) {
    const std::size_t before = facts.size();
    const engine::Object* object = puzzle.GetObject();
    const int fact = FactOf(FactKind::Solved, &puzzle, puzzle.strPuzzleId, object);
    if (facts.size() != before) puzzles.push_back({&puzzle, puzzle.strPuzzleId, fact});
    return fact;
}

int ProgressModel::Open(const Closet& closet) {
    const std::size_t before = facts.size();
    const engine::Object* object = closet.GetObject();
    const int fact = FactOf(FactKind::Open, &closet, object ? PathOf(*object) : "", object);
    if (facts.size() == before) return fact;
    // A new closet: its status objects show with its state, and it starts as authored.
    auto mark = [&](const Closet::ObjStatus& status, bool open) {
        if (engine::Object* o = status.objObjectStatus.Get()) closetStatus[o] = {fact, open};
        for (const auto& ref : status.objShowing)
            if (engine::Object* o = ref.Get()) closetStatus[o] = {fact, open};
    };
    // Open is marked before closed, so an object listed under both statuses ends up tied to the
    // closed one.
    mark(closet.thisOpenStatus, true);
    mark(closet.thisClosetatus, false);
    const engine::Object* openObject = closet.thisOpenStatus.objObjectStatus.Get();
    // Set only when the closet is first mentioned, so a starting value given later by Toggles or
    // Initially survives further Open calls. Without an open object the closet starts closed.
    initially[fact] = openObject && openObject->ActiveSelf();
    return fact;
}

// Flags have their own index because one owner can have several, told apart by name.
int ProgressModel::Flag(const engine::Object& owner, const std::string& name) {
    const auto k = std::make_pair(&owner, name);
    if (auto found = flagIndex.find(k); found != flagIndex.end()) return found->second;
    facts.push_back({FactKind::Flag, PathOf(owner) + " " + name, &owner});
    const int index = static_cast<int>(facts.size()) - 1;
    flagIndex[k] = index;
    return index;
}

ProgressModel::Cond ProgressModel::Complete(const ThePartOfItemManager& part) {
    Cond out;
    for (const auto& item : part.ARRAY_COLLECTION_ITEM_DATA) {
        if (!item) return Cond::Never();
        out.all.push_back({Used(*item), true});
    }
    return out;
}

// Both forms give the held fact and differ in what stops a repeat. With `again`, the item must not
// be in hand, and taking it clears used: held 4 and used 5 go from false and true to true and
// false. Otherwise a flag on `at` blocks the second take, even after the item has been used up.
void ProgressModel::Gives(const CollectionItemData& item, const engine::Object& at,
                          const Cond& need, bool again) {
    const int held = Held(item);
    Move move{"take " + facts[held].name + " at " + PathOf(at), &at, need, {held}, {}, false};
    if (again) {
        move.need.all.push_back({held, false});
        move.del.push_back(Used(item));
    } else {
        // A pick-up goes once taken (and stays away after a restart).
        const int taken = Flag(at, "taken");
        move.need.all.push_back({taken, false});
        move.add.push_back(taken);
    }
    AddMove(std::move(move));
}

// Makes one move per distinct entry, so the items can go in in any order. Empty entries are
// skipped here, while Complete can never hold for a set containing one.
void ProgressModel::PutIn(const ThePartOfItemManager& part, const engine::Object& at,
                          const Cond& need) {
    std::vector<const CollectionItemData*> seen;
    for (const auto& item : part.ARRAY_COLLECTION_ITEM_DATA) {
        if (!item || std::find(seen.begin(), seen.end(), item.get()) != seen.end()) continue;
        seen.push_back(item.get());
        // A used item already counts; only a missing one is put in.
        Uses(*item, at, need.And(Not(Used(*item))));
    }
}

void ProgressModel::Uses(const CollectionItemData& item, const engine::Object& at, const Cond& need,
                         const std::vector<int>& add) {
    const std::size_t index = ItemIndex(item);
    const int held = itemFacts[index].first;
    const int used = itemFacts[index].second;
    Move move{
        "use " + facts[held].name + " on " + PathOf(at), &at, need.And(Has(held)), add, {}, false};
    move.add.push_back(used);
    // Only a one-time item leaves the hand. Any other stays held, so the move remains possible
    // unless `need` rules it out, as PutIn does by requiring the item unused.
    if (items[index].oneTime) move.del.push_back(held);
    AddMove(std::move(move));
}

// Several calls for one puzzle give alternative moves to the same solved fact, and solving by any
// of them closes the others.
void ProgressModel::Solves(const Password& puzzle, const engine::Object& at, const Cond& need) {
    const int solved = Solved(puzzle);
    AddMove({"solve " + facts[solved].name + " at " + PathOf(at),
             &at,
             need.And(Not(solved)),
             {solved},
             {},
             false});
}

void ProgressModel::Clue(const Password& puzzle, const engine::Object& clue) {
    clues.push_back({&puzzle, &clue, Solved(puzzle)});
}

// A move's position in this list is its identity: the explorer's paths store these indices.
void ProgressModel::AddMove(Move move) {
    moves.push_back(std::move(move));
}

// A link goes one way; the way back needs its own. A null target adds nothing.
void ProgressModel::Links(const engine::Object& at, const Cond& need, const Room* to) {
    if (to) links.push_back({&at, need, to});
}

// The two moves need opposite values of the closet's fact, so at most one is possible in a given
// state. The `open` argument replaces the starting state Open read from the scene.
void ProgressModel::Toggles(const Closet& closet, const engine::Object& at, const Cond& need,
                            bool open) {
    const int fact = Open(closet);
    initially[fact] = open;
    const std::string path = closet.GetObject() ? PathOf(*closet.GetObject()) : "";
    AddMove({"open " + path, &at, need.And(Not(fact)), {fact}, {}, false});
    AddMove({"close " + path, &at, need.And(Has(fact)), {}, {fact}, false});
}

void ProgressModel::Opens(const Closet& closet, const engine::Object& at, const Cond& need) {
    const int fact = Open(closet);
    const std::string path = closet.GetObject() ? PathOf(*closet.GetObject()) : "";
    AddMove({"open " + path, &at, need.And(Not(fact)), {fact}, {}, false});
}

void ProgressModel::Follows(const Closet& closet, const Cond& when) {
    derived.push_back({Open(closet), when});
}

// Conditions for the same object add up: shown when fact 2 holds, then when fact 5 holds, means
// both are required.
void ProgressModel::Shows(const engine::Object& object, const Cond& when) {
    auto [it, added] = shows.emplace(&object, when);
    if (!added) it->second = it->second.And(when);
}

void ProgressModel::End(const engine::Object& at, const Cond& need) {
    AddMove({"reach the end at " + PathOf(at), &at, need, {}, {}, true});
}

void ProgressModel::AddRoom(const Room& room) {
    if (std::find(rooms.begin(), rooms.end(), &room) == rooms.end()) rooms.push_back(&room);
}

// The map is ordered by fact, so the indices come out ascending and without duplicates.
std::vector<int> ProgressModel::InitiallyTrue() const {
    std::vector<int> out;
    for (const auto& [fact, value] : initially)
        if (value) out.push_back(fact);
    return out;
}

const Room* ProgressModel::RoomOf(const engine::Object& object) {
    for (const engine::Object* o = &object; o; o = o->Parent())
        if (const Room* room = o->GetComponent<Room>()) return room;
    return nullptr;
}

// Collects a condition from each level between the object and its room. An object under a drawer
// shown while closet fact 6 is true, itself shown while fact 9 is true, gives both literals. An
// object with nothing to hide it gives the empty condition, which always holds.
ProgressModel::Cond ProgressModel::Visible(const engine::Object& object) const {
    Cond out;
    for (const engine::Object* o = &object; o; o = o->Parent()) {
        // The room's own object is shown by the room manager.
        if (o->GetComponent<Room>()) break;
        bool governed = false;
        if (auto c = closetStatus.find(o); c != closetStatus.end()) {
            out.all.push_back({c->second.first, c->second.second});
            governed = true;
        }
        if (auto s = shows.find(o); s != shows.end()) {
            out = out.And(s->second);
            governed = true;
        }
        // The authored active state counts only where no closet or Shows condition governs the
        // object; a governed one may be authored hidden and still appear during play.
        if (!governed && !o->ActiveSelf()) return Cond::Never();
    }
    return out;
}
