#include "engine/core/SceneManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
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
    static Registry registry;
    return registry;
}

const SceneManager::Builder* FindBuilder(const std::string& name) {
    for (auto& [n, b] : State().builders)
        if (n == name) return &b;
    return nullptr;
}
}  // namespace

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    for (auto& [n, b] : State().builders)
        if (n == name) {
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
    return !State().exists || State().exists(name);
}

bool SceneManager::Build(const std::string& name, World& world, Scene& scene) {
    // Copy: a builder may register further builders.
    if (const Builder* builder = FindBuilder(name)) {
        Builder copy = *builder;
        return copy(world, scene);
    }
    if (State().loader) {
        FileLoader copy = State().loader;
        return copy(name, world, scene);
    }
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

}  // namespace engine
