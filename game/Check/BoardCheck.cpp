/*
 * Runs the board checks over each scene of the content and keeps what they find. For each scene
 * name, Run loads a throwaway world, CheckWorld offers every component in it to the board
 * families, and the report they share collects the results. Problems go back to the caller, while
 * information, warnings and the curve stay in function-local statics that the accessors expose.
 * Those statics describe the latest Run only, so read them after it.
 */
#include "game/Check/BoardCheck.h"

#include <functional>

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/Check/BoardFloors.h"
#include "game/Check/ChoiceBoards.h"
#include "game/Check/PairAndLineBoards.h"
#include "game/Check/ProgressCheck.h"
#include "game/Check/ReachBoards.h"
#include "game/Check/SlidingBoards.h"
#include "game/Check/StepBoards.h"
#include "game/Check/ValueBoards.h"

namespace {

// The accessors hand out references to this and the two lists below, so a later Run changes what
// an earlier caller still holds.
std::vector<engine::ContentProblem>& LastInformation() {
    static std::vector<engine::ContentProblem> info;
    return info;
}

std::vector<engine::ContentProblem>& LastWarnings() {
    static std::vector<engine::ContentProblem> warnings;
    return warnings;
}

std::vector<BoardCurve::Point>& LastCurve() {
    static std::vector<BoardCurve::Point> curve;
    return curve;
}

// The walkthrough that plays the whole house: its order is the house's curve.
constexpr const char* kDemoWalkthrough = "walkthroughs/Demo.json";

// Pre-order: an object's own components come before its children's. Inactive objects are visited
// too, as nothing here tests for activity.
void Walk(engine::Object& o, const std::function<void(engine::Component&)>& visit) {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i)
        if (engine::Component* c = o.GetComponentAt(i)) visit(*c);
    engine::Transform* t = o.GetTransform();
    for (std::size_t i = 0; i < t->ChildCount(); ++i)
        if (engine::Transform* child = t->GetChild(i)) Walk(*child->GetObject(), visit);
}

}  // namespace

void BoardCheck::CheckWorld(engine::World& world, BoardReport& report) {
    engine::Scene* scene = world.ActiveScene();
    if (!scene) return;
    for (engine::Object* root : scene->RootObjects())
        Walk(*root, [&](engine::Component& c) {
            // The `||` chain stops at the first family that returns true, so a component claimed
            // by SlidingBoards is not offered to ValueBoards or the rest.
            SlidingBoards::Check(c, report) || ValueBoards::Check(c, report) ||
                StepBoards::Check(c, report) || ReachBoards::Check(c, report) ||
                ChoiceBoards::Check(c, report) || PairAndLineBoards::Check(c, report);
        });
}

void BoardCheck::Run(const engine::ContentCheckContext& c,
                     std::vector<engine::ContentProblem>& problems) {
    LastInformation().clear();
    LastWarnings().clear();
    LastCurve().clear();
    std::vector<engine::ContentProblem> curveLines;
    for (const std::string& name : c.sceneNames) {
        // A fresh report per scene keeps the copying below from adding an earlier scene's entries
        // twice.
        BoardReport report("scenes/" + name + ".json");
        {
            // Objects are made under a creation hold and deactivated before it ends, so no hook
            // runs: the boards are read as authored, and nothing is read or written beyond the
            // content.
            engine::World world;
            auto hold = world.HoldCreation();
            std::vector<engine::ContentProblem> ignored;  // the scene check reports these
            if (c.scenes.LoadScene(name, world, &ignored)) CheckWorld(world, report);
            // The played house: its floors and its curve.
            if (name == ProgressCheck::kScene) {
                // Needs the report CheckWorld has just filled, so it must stay after the load.
                BoardFloors::Check(report, LastWarnings());
                LastCurve() = BoardCurve::Order(report, c.contentDir / kDemoWalkthrough);
                curveLines = BoardCurve::Lines(report.file, LastCurve());
            }
            // Must stay inside this block: `hold` is destroyed before `world`, and the objects
            // have to be inactive by then.
            if (engine::Scene* scene = world.ActiveScene())
                for (engine::Object* root : scene->RootObjects()) root->SetActive(false);
        }
        problems.insert(problems.end(), report.problems.begin(), report.problems.end());
        LastInformation().insert(LastInformation().end(), report.info.begin(), report.info.end());
    }
    // Added after the loop, so the curve's lines follow every scene's information wherever the
    // played house stands in `sceneNames`.
    LastInformation().insert(LastInformation().end(), curveLines.begin(), curveLines.end());
}

const std::vector<engine::ContentProblem>& BoardCheck::Information() {
    return LastInformation();
}

const std::vector<engine::ContentProblem>& BoardCheck::Warnings() {
    return LastWarnings();
}

const std::vector<BoardCurve::Point>& BoardCheck::Curve() {
    return LastCurve();
}

namespace {
// The initializer registers the check during static initialization, with no explicit call.
const bool registered = engine::ContentChecker::Register("boards", BoardCheck::Run);
}  // namespace
