/*
 * Keeps a process-wide registry of scene builders plus an optional file loader, and switches a
 * world from one scene to the next. The static calls forward to the current world, while Load and
 * LoadAsync either switch at once or queue a load that RunLoads activates later. Both paths end in
 * Switch, which tears down the old scene, installs an empty one and fills it through Build.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct Registry {
    std::vector<std::pair<std::string, SceneManager::Builder>> builders;
    SceneManager::FileLoader loader;
    SceneManager::FileCheck exists;
};

Registry& State() {
    // Created on first use, so builders can be registered from static initialisers whatever order
    // those run in.
    static Registry registry;
    return registry;
}

// The pointer leads into the vector, so it holds only until a builder is added or removed.
const SceneManager::Builder* FindBuilder(const std::string& name) {
    for (auto& [n, b] : State().builders)
        if (n == name) return &b;
    return nullptr;
}
}  // namespace

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    for (auto& [n, b] : State().builders)
        if (n == name) {
            // Replaced in place, which keeps names unique and their order unchanged.
            b = std::move(builder);
            return;
        }
    State().builders.emplace_back(name, std::move(builder));
}

void SceneManager::UnregisterBuilder(const std::string& name) {
    std::erase_if(State().builders, [&](const auto& entry) { return entry.first == name; });
}

std::vector<std::string> SceneManager::BuilderNames() {
    std::vector<std::string> names;
    for (auto& [n, b] : State().builders) names.push_back(n);
    return names;
}

void SceneManager::SetSceneFileLoader(FileLoader loader, FileCheck exists) {
    State().loader = std::move(loader);
    State().exists = std::move(exists);
}

bool SceneManager::HasScene(const std::string& name) {
    if (FindBuilder(name)) return true;
    if (!State().loader) return false;
    // Without a check function each name counts as present, and a missing file shows up only when
    // Build runs the loader.
    return !State().exists || State().exists(name);
}

bool SceneManager::Build(const std::string& name, World& world, Scene& scene) {
    // Copy: a builder may register further builders.
    if (const Builder* builder = FindBuilder(name)) {
        Builder copy = *builder;
        return copy(world, scene);
    }
    if (State().loader) {
        // Copied for the same reason: the loader may be replaced while it runs.
        FileLoader copy = State().loader;
        return copy(name, world, scene);
    }
    // Can be reached even after HasScene agreed, for example when a builder is unregistered while
    // its load is queued.
    Log::Error("No builder or loader for scene '" + name + "'");
    return false;
}

bool SceneManager::LoadScene(const std::string& name) {
    World* world = World::Current();
    if (!world) {
        Log::Error("LoadScene '" + name + "': no live world");
        return false;
    }
    return world->LoadScene(name);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    World* world = World::Current();
    if (!world) {
        Log::Error("LoadSceneAsync '" + name + "': no live world");
        auto failed = std::make_shared<SceneLoad>(name);
        // Already done, so a routine that awaits this load goes on at once instead of waiting
        // forever.
        failed->done = true;
        failed->failed = true;
        return failed;
    }
    return world->LoadSceneAsync(name);
}

std::string SceneManager::ActiveSceneName() {
    World* world = World::Current();
    return world && world->ActiveScene() ? world->ActiveScene()->Name() : std::string();
}

// ---- a world's scene switching ------------------------------------------------------------

bool SceneManager::Load(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("LoadScene: no scene named '" + name + "'");
        return false;
    }
    auto load = std::make_shared<SceneLoad>(name);
    if (world.MustDeferSwitch()) {
        // Starts at the holding point, so it can activate as soon as it is first in the queue.
        // True here means accepted, not loaded; a later failure shows only in the log.
        load->progress = 0.9f;
        pending.push_back(load);
        return true;
    }
    return Switch(*load);
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>(name);
    if (!HasScene(name)) {
        Log::Error("LoadSceneAsync: no scene named '" + name + "'");
        load->done = true;
        load->failed = true;
        return load;
    }
    // Queue and caller share this object, which is how the caller sees progress and can hold back
    // activation.
    pending.push_back(load);
    return load;
}

void SceneManager::RunLoads() {
    if (pending.empty()) return;
    // All queued loads advance, not just the first. A new one goes 0, 0.45, 0.9, so it can
    // activate in its second call at the earliest.
    for (auto& load : pending)
        if (load->progress < 0.9f) load->progress = std::min(0.9f, load->progress + 0.45f);
    // Loads activate in the order they were asked for; a held-back load holds the later ones.
    auto load = pending.front();
    if (load->progress >= 0.9f && load->allowActivation) {
        // Removed before switching, because a builder may queue further loads and change the
        // vector. The local shared pointer keeps this load alive meanwhile.
        pending.erase(pending.begin());
        Switch(*load);
    }
}

bool SceneManager::Switch(SceneLoad& load) {
    world.switching = true;
    world.DestroyRoots({world.activeScene.get()});
    auto next = std::make_unique<Scene>(load.sceneName);
    if (!world.activeScene->roots.empty()) {
        // Hooks kept making objects while the old scene went; they stay, in the new scene.
        Log::Error("Scene switch: objects made during the old scene's destruction are kept");
        // Roots point back at their scene, so they are redirected before the old scene is freed
        // below.
        for (Object* o : world.activeScene->roots) o->scene = next.get();
        next->roots = std::move(world.activeScene->roots);
    }
    // Frees the old scene. The new one is installed before Build runs, so a builder already finds
    // it as the active scene.
    world.activeScene = std::move(next);
    bool ok = false;
    {
        // The inner scope ends the hold as soon as the build returns, before the load is marked
        // done.
        World::CreationHold hold = world.HoldCreation();
        ok = Build(load.sceneName, world, *world.activeScene);
    }
    // A failed build does not bring the old scene back; the new one stays active with whatever was
    // made in it.
    if (!ok) Log::Error("Scene '" + load.sceneName + "' failed to load");
    world.switching = false;
    load.progress = 1;
    // Set on failure as well, so waiting routines resume and can look at Failed().
    load.done = true;
    load.failed = !ok;
    return ok;
}

}  // namespace engine
