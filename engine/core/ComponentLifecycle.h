#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/MainThread.h"

namespace engine {

class Component;
class Scheduler;

/// Moves a world's components through their life (ComponentState) and runs the hooks that go
/// with each move: OnCreate, OnEnable, OnDisable, the start phase, the updates in creation order,
/// OnAppPause, and the end of life (OnDisable, OnDestroy).
class ComponentLifecycle {
  public:
    explicit ComponentLifecycle(Scheduler& scheduler) : scheduler(scheduler) {}
    ComponentLifecycle(const ComponentLifecycle&) = delete;
    ComponentLifecycle& operator=(const ComponentLifecycle&) = delete;

    /// Brings `c` to what its enabled flag and its object's activity ask for: created the first
    /// time its object is active (not while `held`), then enabled or disabled.
    void Update(Component* c, bool held);
    /// Frame step 6: OnStart of every component enabled since, again while starts make more.
    void RunStartPhase();
    /// Frame step 7: OnUpdate of every running component, in creation order.
    void RunUpdates();
    /// OnAppPause of every enabled component.
    void AppPause(bool paused);
    /// Ends the life of `c`: OnDisable when enabled, OnDestroy when created; its routines and
    /// scheduled calls end.
    void End(Component* c);
    /// Drops `c` (being freed) from the update order.
    void Forget(Component* c);
    /// Closes the gaps Forget left.
    void Compact();

  private:
    Scheduler& scheduler;
    std::vector<Component*> updateList;
    std::vector<std::pair<Component*, LifeToken>> startQueue;
    std::uint64_t nextCreationId = 0;
    bool dirty = false;
};

}  // namespace engine
