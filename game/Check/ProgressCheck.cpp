/*
 * Loads the gameplay scene into a world of its own, lets the placed components describe themselves
 * to a ProgressModel, has a ProgressExplorer walk that model and turns the result into problem and
 * warning lines. Run is entered in the content checker; it prepares the world and hands it to
 * CheckWorld, which also works on a world loaded elsewhere. The switch, the limits, the last
 * summary and the warnings are shared by the whole process. The model must be complete before the
 * explorer is built, because the explorer compiles its tables from it once.
 */
#include "game/Check/ProgressCheck.h"

#include <functional>
#include <set>
#include <sstream>
#include <typeindex>

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueText.h"
#include "game/Check/ClueCheck.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Closet.h"
#include "game/Module/Item.h"
#include "game/Module/ItemPartManager.h"
#include "game/Module/Password.h"
#include "game/Module/Rooms/Room.h"
#include "game/Scripobject/CollectionItemData.h"

namespace {

// Read by Run only; a direct call of CheckWorld walks the house whatever this says.
bool enabled = true;

std::string PathOf(const engine::Object* object) {
    return object ? engine::ValueText::PathOf(*object) : std::string();
}

// Null `info` answers false, so a registry lookup that finds nothing can be passed straight in.
bool IsA(const engine::TypeInfo* info, const engine::TypeInfo& base) {
    return info && info->IsA(base);
}

// A field that names an item, a room, a closet or a part set: whoever holds it takes part in
// progress.
bool TouchesProgress(const engine::ValueType& type, int depth = 0) {
    // A record may hold a list of its own kind, which would recurse without end. Levels 0 to 8 are
    // looked at; a field nested deeper counts as not touching progress.
    if (depth > 8) return false;
    switch (type.kind) {
        case engine::ValueKind::Asset:
            return IsA(engine::TypeRegistry::Find(type.assetType()),
                       engine::TypeInfoOf<CollectionItemData>());
        case engine::ValueKind::ComponentRef: {
            const engine::TypeInfo* target = engine::TypeRegistry::Find(type.targetType());
            return IsA(target, engine::TypeInfoOf<Room>()) ||
                   IsA(target, engine::TypeInfoOf<Closet>()) ||
                   IsA(target, engine::TypeInfoOf<ItemPartManager>());
        }
        case engine::ValueKind::List:
            return TouchesProgress(type.element(), depth + 1);
        case engine::ValueKind::Record: {
            bool touches = false;
            type.record().ForEachField([&](const engine::FieldInfo& f) {
                if (!touches) touches = TouchesProgress(f.Type(), depth + 1);
            });
            return touches;
        }
        default:
            return false;
    }
}

bool CanChangeProgress(const engine::TypeInfo& info) {
    if (info.IsA(engine::TypeInfoOf<Item>()) || info.IsA(engine::TypeInfoOf<Password>()))
        return true;
    bool touches = false;
    info.ForEachField([&](const engine::FieldInfo& f) {
        if (!touches) touches = TouchesProgress(f.Type());
    });
    return touches;
}

// The declaration of the class or, failing that, of its nearest declared base.
const ProgressModel::Declaration* NearestDeclaration(const engine::TypeInfo* info) {
    // Starts at `info` itself and climbs, so a caller that has already tried the exact class
    // passes its base.
    for (; info; info = info->Base())
        if (const auto* d = ProgressModel::DeclarationOf(info->CppType())) return d;
    return nullptr;
}

// Parents come before their children, and hidden objects are visited too, since nothing here looks
// at the active state.
void Walk(engine::Object& object, const std::function<void(engine::Object&)>& fn) {
    fn(object);
    engine::Transform* t = object.GetTransform();
    for (std::size_t i = 0; t && i < t->ChildCount(); ++i) Walk(*t->GetChild(i)->GetObject(), fn);
}

// What one step of a path does, and where.
std::string StepText(const ProgressModel& model, const ProgressExplorer& explorer, int step) {
    // A step is either an index into Moves() or a negative code for a walk, so IsWalk has to be
    // asked before the cast: a negative number would turn into a huge index.
    if (ProgressExplorer::IsWalk(step)) {
        const Room* room = explorer.WalkTo(step);
        return "go to " + PathOf(room ? room->GetObject() : nullptr);
    }
    return model.Moves()[static_cast<std::size_t>(step)].what;
}

const engine::Object* StepAt(const ProgressModel& model, const ProgressExplorer& explorer,
                             int step) {
    if (ProgressExplorer::IsWalk(step)) {
        const Room* room = explorer.WalkTo(step);
        return room ? room->GetObject() : nullptr;
    }
    return model.Moves()[static_cast<std::size_t>(step)].at;
}

// ", after: a; b", or that it holds from the start.
std::string Moves(const ProgressModel& model, const ProgressExplorer& explorer,
                  const ProgressExplorer::Path& path) {
    if (path.empty()) return " from the start of a new game";
    std::string out = ", after: ";
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i) out += "; ";
        out += StepText(model, explorer, path[i]);
    }
    return out;
}

std::string RoomName(const Room* room) {
    return room && room->GetObject() ? room->GetObject()->Name() : std::string("?");
}

}  // namespace

void ProgressCheck::Enabled(bool value) {
    enabled = value;
}

bool ProgressCheck::Enabled() {
    return enabled;
}

// A Run that returns early leaves the figures of the walk before it.
ProgressCheck::Summary& ProgressCheck::Last() {
    static Summary last;
    return last;
}

ProgressExplorer::Limits& ProgressCheck::Limits() {
    static ProgressExplorer::Limits limits;
    return limits;
}

std::vector<engine::ContentProblem>& ProgressCheck::Warnings() {
    static std::vector<engine::ContentProblem> warnings;
    return warnings;
}

void ProgressCheck::Run(const engine::ContentCheckContext& c,
                        std::vector<engine::ContentProblem>& problems) {
    // Done before the early return, so that a switched-off check does not show the warnings of an
    // older run.
    Warnings().clear();
    if (!enabled || !c.scenes.HasScene(kScene)) return;
    engine::World world;
    {
        // Made under a creation hold and hidden before it ends, so no hook runs.
        auto hold = world.HoldCreation();
        std::vector<engine::ContentProblem> ignored;  // the scene check reports them
        if (c.scenes.LoadScene(kScene, world, &ignored))
            CheckWorld(world, std::string("scenes/") + kScene + ".json", problems, Warnings());
        // Stands outside the load's `if`, so whatever a failed load left in the scene is hidden as
        // well.
        if (engine::Scene* scene = world.ActiveScene())
            for (engine::Object* root : scene->RootObjects()) root->SetActive(false);
    }
}

void ProgressCheck::CheckWorld(engine::World& world, const std::string& file,
                               std::vector<engine::ContentProblem>& problems,
                               std::vector<engine::ContentProblem>& warnings) {
    engine::Scene* scene = world.ActiveScene();
    if (!scene) return;
    // A null `at` gives an empty path: the finding is about the house as a whole.
    auto report = [&](const engine::Object* at, const std::string& message) {
        problems.push_back({file, 0, PathOf(at), "", message});
    };
    // A hint that misleads spoils no game: told, but it fails nothing.
    auto warn = [&](const engine::Object* at, const std::string& message) {
        warnings.push_back({file, 0, PathOf(at), "", message});
    };

    ProgressModel model;
    std::set<std::string> undeclared;
    const std::vector<engine::Object*> roots = scene->RootObjects();
    for (engine::Object* root : roots)
        Walk(*root, [&](engine::Object& object) {
            for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
                engine::Component* component = object.GetComponentAt(i);
                const engine::TypeInfo* info = engine::TypeRegistry::TypeOf(*component);
                // Tapping an item shows its close-up, and what is placed under it.
                if (const auto* item = dynamic_cast<const Item*>(component))
                    if (engine::Object* closeUp = item->thisItemCameraControl.objCamera())
                        model.Shows(*closeUp, {});
                // The exact class is looked up first. Once its own declaration has run, the field
                // test below is skipped.
                if (const auto* d = ProgressModel::DeclarationOf(typeid(*component))) {
                    (*d)(*component, model);
                    continue;
                }
                if (!info || !CanChangeProgress(*info)) continue;
                // Reported once per class name, at the first object found. The nearest base
                // declaration still runs for each such object, so the walk knows at least the
                // inherited part; it starts at Base() because the class itself was just tried.
                if (undeclared.insert(info->Name()).second)
                    report(&object, "'" + info->Name() +
                                        "' can change progress but has no progress declaration");
                if (const auto* d = NearestDeclaration(info->Base())) (*d)(*component, model);
            }
        });

    ProgressExplorer explorer(model);
    const ProgressExplorer::Result result = explorer.Run(Limits());
    // Set before the test for completeness, so a walk that was cut short leaves its figures too.
    Last() = {result.complete, result.states, result.seconds, model.Facts().size(),
              model.Moves().size()};
    // A walk cut short proves no "never": an item not seen yet may lie in a state not visited. The
    // findings below are therefore dropped.
    if (!result.complete) {
        std::ostringstream line;
        line.precision(2);
        line << std::fixed << "progress not checked: the house has more than " << Limits().maxStates
             << " states or takes more than " << Limits().maxSeconds << " s (stopped at "
             << result.states << " states after " << result.seconds << " s)";
        report(nullptr, line.str());
        return;
    }

    const engine::Object* end = nullptr;
    for (const auto& move : model.Moves())
        if (move.end) end = move.at;
    if (!end)
        report(nullptr, "the house has no end (no object that opens the outro)");
    else if (!result.startReachesEnd)
        report(end, "the end can never be reached from a new game");
    // Empty when there is no end or the start cannot reach it: a dead end needs a state before it
    // from which the end was still open.
    for (const auto& dead : result.deadEnds) {
        // At the last step that was a choice (the safe moves taken with it follow it).
        const engine::Object* at = StepAt(model, explorer, dead.path.front());
        // Each unsafe step overwrites `at`, so the last one stays: in path 3, 5, 7 with only 7
        // safe, the report lands on move 5. IsWalk is asked first because IsSafe takes a move
        // index.
        for (int step : dead.path)
            if (ProgressExplorer::IsWalk(step) || !explorer.IsSafe(static_cast<std::size_t>(step)))
                at = StepAt(model, explorer, step);
        report(at,
               "dead end: the end can no longer be reached" + Moves(model, explorer, dead.path));
    }

    for (std::size_t i = 0; i < model.Items().size(); ++i) {
        const auto& item = model.Items()[i];
        if (item.page || result.everTrue[static_cast<std::size_t>(model.HeldOf(i))]) continue;
        const engine::Object* at = nullptr;
        // The place is the first move that would give the item; when no move gives it, `at` stays
        // null and the path is empty.
        for (const auto& move : model.Moves())
            for (int f : move.add)
                if (f == model.HeldOf(i) && !at) at = move.at;
        report(at, "item '" + item.id + "' (" + item.asset + ") can never be obtained");
    }
    // puzzleReached tells the two texts apart: it is set when the puzzle's room was within reach
    // while the puzzle was still unsolved.
    for (std::size_t p = 0; p < model.Puzzles().size(); ++p) {
        const auto& puzzle = model.Puzzles()[p];
        if (result.everTrue[static_cast<std::size_t>(puzzle.fact)]) continue;
        report(puzzle.puzzle->GetObject(),
               "puzzle '" + puzzle.id + "' can never be " +
                   (result.puzzleReached[p] ? "solved (what it needs never comes together)"
                                            : "reached"));
    }
    for (std::size_t r = 0; r < model.Rooms().size(); ++r)
        if (!result.roomEntered[r])
            report(model.Rooms()[r]->GetObject(),
                   "room '" + RoomName(model.Rooms()[r]) + "' is never entered");
    for (std::size_t h = 0; h < model.Hints().size(); ++h) {
        const auto& hint = model.Hints()[h];
        if (!result.hintOffered[h])
            warn(hint.owner, "hint '" + hint.asset + "' is never offered in room '" +
                                 RoomName(hint.room) + "'");
    }
    // Clue findings go through `report`, so they count as problems, unlike the hint warnings. The
    // lambda keeps the coding of steps out of ClueCheck.
    ClueCheck::Check(model, result, report, [&](const ProgressExplorer::Path& path) {
        return Moves(model, explorer, path);
    });
    for (const auto& loss : result.hintsAtLoss) {
        const auto& hint = model.Hints()[loss.hint];
        const char* what =
            hint.kind == ProgressModel::HintKind::Finding ? "its item can no longer be obtained"
            : hint.kind == ProgressModel::HintKind::Using ? "its item can no longer be used"
                                                          : "its puzzle can no longer be solved";
        warn(hint.owner, "hint '" + hint.asset + "' is offered in room '" + RoomName(hint.room) +
                             "' when " + what + Moves(model, explorer, loss.path));
    }
}

namespace {
// The initialiser is there for its side effect: it enters Run in the checker under the name
// "progress" during static initialisation.
const bool registered = engine::ContentChecker::Register("progress", ProgressCheck::Run);
}  // namespace
