#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class SceneLoad;
class World;

/// Process-wide registry of scene builders and the scene-file loader (static), and a world's
/// scene switching (one instance per world, behind World::LoadScene / LoadSceneAsync).
class SceneManager {
  public:
    /// The scene switching of `world` (made by the world).
    explicit SceneManager(World& world) : world(world) {}
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    /// See World::LoadScene.
    bool Load(const std::string& name);
    /// See World::LoadSceneAsync.
    std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);
    /// Frame step 10: progress of the pending loads, and the first one activates when allowed.
    void RunLoads();

    /// Builds a scene's objects into `scene` (the world holds creation until it returns).
    using Builder = std::function<bool(World&, Scene&)>;
    /// Loads content/scenes/NAME.json (or wherever) into `scene`.
    using FileLoader = std::function<bool(const std::string& name, World&, Scene&)>;
    /// Says whether the file loader has a scene of that name.
    using FileCheck = std::function<bool(const std::string& name)>;

    /// Registers (or replaces) a builder under `name`.
    static void RegisterBuilder(const std::string& name, Builder builder);
    static void UnregisterBuilder(const std::string& name);
    /// Names of the registered builders, in registration order.
    static std::vector<std::string> BuilderNames();
    /// Sets the fallback loader for names without a builder; `exists` answers HasScene.
    static void SetSceneFileLoader(FileLoader loader, FileCheck exists = nullptr);
    /// True when a builder or the file loader knows `name`.
    static bool HasScene(const std::string& name);
    /// Fills `scene` from the builder or the file loader; false when unknown or failed.
    static bool Build(const std::string& name, World& world, Scene& scene);

    /// Loads a scene on the current world (see World::LoadScene).
    static bool LoadScene(const std::string& name);
    /// Starts a background load on the current world (see World::LoadSceneAsync).
    static std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    /// Name of the current world's active scene ("" when none).
    static std::string ActiveSceneName();

  private:
    /// Destroys the old scene's objects, then builds the new scene (creation held meanwhile).
    bool Switch(SceneLoad& load);

    World& world;
    std::vector<std::shared_ptr<SceneLoad>> pending;
};

}  // namespace engine
