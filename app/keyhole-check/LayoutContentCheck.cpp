#include "LayoutContentCheck.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ThemeStyle.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
    int width;
    int height;
};
// The phone shape and the two tablet shapes the layouts must hold at.
constexpr Shape kShapes[] = {{2340, 1080}, {1024, 768}, {2048, 1536}};

// Lays out `root` at every shape; one problem per element and message (a text too long at two
// shapes is two lines, at each its own screen size).
void CheckTree(engine::Object& root, const std::string& file, bool includeInactive,
               std::vector<engine::ContentProblem>& problems) {
    engine::ThemeStyle::ApplyAll(root);
    engine::LayoutGroup::ApplyAll(root);
    for (const Shape& s : kShapes) {
        const engine::ScreenRect screen{0.0f, 0.0f, static_cast<float>(s.width),
                                        static_cast<float>(s.height)};
        for (const engine::LayoutProblem& p :
             engine::LayoutCheck::Check(root, s.width, s.height, screen, includeInactive))
            problems.push_back({file, 0, p.path, "", p.message});
    }
}

// Objects are made under a creation hold and deactivated before it ends, so no hook runs: a
// scene's managers never start, and nothing is read or written beyond the content.
template <typename Load>
void WithObjects(Load load, const std::function<void(engine::World&)>& check) {
    engine::World world;
    auto hold = world.HoldCreation();
    std::vector<engine::ContentProblem> ignored;  // reported by the scene and template checks
    if (load(world, ignored)) check(world);
    if (engine::Scene* scene = world.ActiveScene())
        for (engine::Object* root : scene->RootObjects()) root->SetActive(false);
}

}  // namespace

void LayoutContentCheck::Run(const engine::ContentCheckContext& c,
                             std::vector<engine::ContentProblem>& problems) {
    std::error_code ec;
    const fs::path templates = c.contentDir / "templates";
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(templates, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.insert(fs::relative(e.path(), templates).replace_extension().generic_string());
    for (const std::string& name : names) {
        // Placed alone under a canvas of the UI's reference size.
        const nlohmann::json scene = {
            {"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"template", name}, {"name", fs::path(name).filename().string()}}}}}}}};
        WithObjects(
            [&](engine::World& world, std::vector<engine::ContentProblem>& ignored) {
                return c.scenes.LoadText(scene.dump(), "layout of " + name, world, &ignored);
            },
            [&](engine::World& world) {
                engine::Object* canvas = world.FindObject("Canvas");
                engine::Object* placed =
                    canvas ? canvas->Find(fs::path(name).filename().string()) : nullptr;
                if (placed) CheckTree(*placed, "templates/" + name + ".json", true, problems);
            });
    }
    for (const std::string& name : c.sceneNames) {
        WithObjects(
            [&](engine::World& world, std::vector<engine::ContentProblem>& ignored) {
                return c.scenes.LoadScene(name, world, &ignored);
            },
            [&](engine::World& world) {
                // As the scene starts: hidden parts (popups) are checked with their templates.
                for (engine::Object* root : world.ActiveScene()->RootObjects())
                    if (root->ActiveSelf())
                        CheckTree(*root, "scenes/" + name + ".json", false, problems);
            });
    }
}

namespace {
const bool registered = engine::ContentChecker::Register("layout", LayoutContentCheck::Run);
}  // namespace
