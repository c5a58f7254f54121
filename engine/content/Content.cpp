/*
 * Keeps one content state for the whole process, made on first use, and connects it to scene
 * loading by name and to asset references. The scene hooks ask Scenes() again on each call, so
 * they follow a later change of folder; the asset library stays the same object and is only
 * pointed elsewhere.
 */
#include "engine/content/Content.h"

#include <memory>

#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Members are initialised in this order and lean on the ones above: assets needs directory, scenes
// needs both.
struct State {
    std::filesystem::path directory = KEYHOLE_CONTENT_DIR;
    AssetLibrary assets{directory / "assets"};
    std::unique_ptr<SceneLoader> scenes = std::make_unique<SceneLoader>(directory, assets);
};

// Never destroyed: the installed resolver and scene loader refer to it until the process ends,
// whatever order other statics go in.
State& Current() {
    static State* state = new State;
    return *state;
}
}  // namespace

void Content::Install(const std::filesystem::path& contentDir) {
    if (!contentDir.empty()) SetDirectory(contentDir);
    SceneManager::SetSceneFileLoader(
        [](const std::string& name, World& world, Scene&) {
            return Scenes().LoadScene(name, world);
        },
        [](const std::string& name) { return Scenes().HasScene(name); });
    Assets().InstallResolver();
}

void Content::SetDirectory(const std::filesystem::path& contentDir) {
    State& s = Current();
    s.directory = contentDir;
    s.assets.SetDirectory(contentDir / "assets");
    // The old loader is destroyed here, so references got from Scenes() earlier must not be used
    // afterwards.
    s.scenes = std::make_unique<SceneLoader>(contentDir, s.assets);
}

std::filesystem::path Content::Directory() {
    return Current().directory;
}

AssetLibrary& Content::Assets() {
    return Current().assets;
}

SceneLoader& Content::Scenes() {
    return *Current().scenes;
}

}  // namespace engine
