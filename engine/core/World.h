#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Component;
class Object;
class Scene;
class SceneLoad;

/// Frame steps that other parts of the engine plug into (see World::Frame).
enum class FramePhase {
    Input,         ///< step 3, before the input state of the frame is taken (front-end event pump)
    UiEvents,      ///< step 4
    PointerHooks,  ///< step 5
    Render,        ///< step 11
};

/// Owns every scene object and runs the frame loop: the object tree and each component's life
/// are here; routines and scheduled calls are its Scheduler's, scene switching its
/// SceneManager's, copying the ObjectCopier's. One world is live at a time (Current()).
class World {
  public:
    /// Makes the world current and starts the clocks and input from zero.
    World();
    /// Destroys every object (OnDisable, OnDestroy) and every routine.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The live world, or nullptr.
    static World* Current();

    /// Makes an object with a transform, under `parent` or as a root of the active scene.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    /// Marks an object (and its subtree) for destruction at the end of the frame.
    void Destroy(Object* object);
    /// Marks a component for destruction at the end of the frame (not the transform).
    void Destroy(Component* component);
    /// Copies `original`'s tree with components and field values under `parent` (or as a root);
    /// references inside the copy point to the copies. Hooks run as for a newly made object.
    Object* Instantiate(Object* original, Object* parent = nullptr);
    /// How Instantiate copies a tree; copying needs reflection, which sits above core and
    /// installs it (ObjectCopier).
    using ObjectCopy = Object* (*)(World& world, Object* original, Object* parent);
    static void SetObjectCopier(ObjectCopy copier);
    /// The frame's input step (step 3: queued input taken into the frame's state) and the reset
    /// of that state for a new world. Core knows no input; the input layer installs it.
    struct InputStep {
        void (*beginFrame)() = nullptr;
        void (*reset)() = nullptr;
    };
    static void SetInputStep(InputStep step);
    /// First object with this name (or "Root/Child" path) that is active, in any scene.
    Object* FindObject(std::string_view nameOrPath) const;

    /// Runs one frame: 1 clocks, 2 main-thread callbacks, 3 input and app pause, 4 UI events,
    /// 5 pointer hooks, 6 start phase, 7 updates, 8 scheduled calls, 9 routines, 10 scene
    /// activation, 11 render, 12 end-of-frame destruction.
    void Frame();
    /// Runs `fn` at `phase` of every frame; returns a key for RemoveFrameHook.
    int AddFrameHook(FramePhase phase, std::function<void()> fn);
    /// Removes a frame hook (it stops at once).
    void RemoveFrameHook(int key);
    /// True while Frame() runs.
    bool IsInFrame() const { return inFrame; }

    /// The scene new root objects go to.
    Scene* ActiveScene() const { return activeScene.get(); }
    /// The scene of objects that survive scene loads.
    Scene* PersistentScene() const { return persistentScene.get(); }
    /// Moves the object's root to the persistent scene.
    void DontDestroyOnLoad(Object* object);
    /// Loads a scene by name: at once when called outside a frame, else at this frame's
    /// activation step. False (and a log line) when no such scene exists.
    bool LoadScene(const std::string& name);
    /// Starts a background load; see SceneLoad.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);

    /// Queues an app pause (true) or resume (false); OnAppPause runs in the next input step.
    void SetAppPaused(bool paused);
    /// True after a pause until the next resume.
    bool IsAppPaused() const { return appPaused; }

    /// Number of live objects.
    std::size_t ObjectCount() const { return objects.size(); }

    /// While held, newly made objects and components wait for OnCreate/OnEnable until the last
    /// hold is released, so fields can be set first (scene building, Instantiate).
    class CreationHold {
      public:
        explicit CreationHold(World* w) : world(w) {}
        CreationHold(CreationHold&& o) noexcept : world(o.world) { o.world = nullptr; }
        CreationHold(const CreationHold&) = delete;
        CreationHold& operator=(const CreationHold&) = delete;
        CreationHold& operator=(CreationHold&&) = delete;
        ~CreationHold() { Release(); }
        /// Ends this hold early.
        void Release();

      private:
        World* world = nullptr;
    };
    /// Holds creation until the returned guard goes (or Release() is called).
    [[nodiscard]] CreationHold HoldCreation();

  private:
    static ObjectCopy& Copier();
    static InputStep& Input();
    friend class Object;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    struct PendingDestroy {
        Object* object = nullptr;
        Component* component = nullptr;
        LifeToken life;
    };
    struct Hook {
        int key = 0;
        FramePhase phase = FramePhase::Input;
        std::function<void()> fn;
    };

    bool Reparent(Object* object, Object* newParent, bool keepWorld);
    void Unlink(Object* object);
    void SetObjectActive(Object* object, bool active);
    void SetComponentEnabled(Component* component, bool enabled);
    void OnComponentAttached(Component* component);
    void RefreshSubtree(Object* root);
    void ReleaseHold();
    void RecordPending(Object* object);
    /// True while objects must not be freed under running code: a scene switch waits.
    bool MustDeferSwitch() const { return inFrame || busy > 0 || switching || holdDepth > 0; }

    void RunHooks(FramePhase phase);
    void FlushDestroyed();
    void DestroyObjectNow(Object* object);
    void DestroyComponentNow(Component* component);
    void FreeObject(Object* object);
    /// Destroys the root objects of `scenes` now, again while hooks keep making roots there.
    void DestroyRoots(std::initializer_list<Scene*> scenes);

    std::vector<std::unique_ptr<Object>> objects;
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::vector<PendingDestroy> destroyQueue;
    std::vector<std::pair<Object*, LifeToken>> pendingActivation;
    std::vector<Hook> hooks;
    std::vector<bool> pauseEvents;
    std::uint64_t nextObjectId = 0;
    int nextHookKey = 0;
    int holdDepth = 0;
    /// Game code running (BusyScope): a scene switch asked for meanwhile waits.
    int busy = 0;
    bool inFrame = false;
    bool switching = false;
    bool tearingDown = false;
    bool appPaused = false;
    Scheduler scheduler{busy};
    ComponentLifecycle lifecycle{scheduler};
    SceneManager scenes{*this};
};

}  // namespace engine
