/*
 * Drives components through their states and calls the hook that goes with each move. Update
 * creates, enables and disables, and queues the newly enabled; RunStartPhase turns those into
 * Running, the only state RunUpdates calls. The state changes before the hook runs, so a hook that
 * re-enters sees the new state. Forget leaves null slots in the update list, and Compact, which
 * closes them, must not run during a loop over that list.
 */
#include "engine/core/ComponentLifecycle.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {
constexpr int kMaxRounds = 64;
}  // namespace

void ComponentLifecycle::Update(Component* c, bool held) {
    using S = ComponentState;
    if (c->isTransform || c->IsDestroyed()) return;
    Object* o = c->object;
    if (o->dying) return;
    if (!c->Created()) {
        if (!o->activeInHierarchy || held) return;
        c->MoveTo(S::Created);
        c->creationId = ++nextCreationId;
        c->updateIndex = updateList.size();
        updateList.push_back(c);
        c->OnCreate();
        // OnCreate may have destroyed the component or its object, so both are checked again
        // before enabling.
        if (c->IsDestroyed() || o->dying) return;
    }
    const bool want = c->enabledSelf && o->activeInHierarchy;
    if (want == c->Live()) return;
    if (want) {
        c->MoveTo(c->state == S::Stopped ? S::Running : S::Enabled);
        c->OnEnable();
        // Enabling, disabling and enabling again before the start phase leaves one queue entry, so
        // OnStart runs once.
        if (c->state == S::Enabled && !c->inStartQueue) {
            c->inStartQueue = true;
            startQueue.emplace_back(c, c->Life());
        }
    } else {
        c->MoveTo(c->state == S::Running ? S::Stopped : S::Created);
        scheduler.StopAllRoutines(c);
        c->OnDisable();
    }
}

void ComponentLifecycle::RunStartPhase() {
    for (int round = 0; !startQueue.empty(); ++round) {
        if (round == kMaxRounds) {
            Log::Error(
                "Start phase: components keep making new components; the rest start next frame");
            break;
        }
        // Taking the queue out first lets OnStart queue more components without disturbing this
        // loop; they form the next round.
        auto batch = std::move(startQueue);
        startQueue.clear();
        for (auto& [c, life] : batch) {
            // The queue holds raw pointers, so the life is tested before `c` is touched.
            if (life.expired()) continue;
            c->inStartQueue = false;
            // Disabled since it was queued, or started already: nothing to start.
            if (c->state != ComponentState::Enabled) continue;
            c->MoveTo(ComponentState::Running);
            c->OnStart();
        }
    }
}

void ComponentLifecycle::RunUpdates() {
    // Flat list in creation order: no hierarchy walk, no allocation.
    const std::size_t count = updateList.size();
    // Components created during the loop lie beyond `count` and wait for the next call.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateList[i];
        if (c && c->state == ComponentState::Running) c->OnUpdate();
    }
}

void ComponentLifecycle::AppPause(bool paused) {
    const std::size_t count = updateList.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = updateList[i]; c && c->Live()) c->OnAppPause(paused);
}

void ComponentLifecycle::End(Component* c) {
    if (c->IsDestroyed()) return;
    // Read before the move: afterwards Live is false, and Created is true even for a component
    // that was still Waiting.
    const bool live = c->Live(), created = c->Created();
    c->MoveTo(ComponentState::Destroyed);
    if (c->isTransform) return;
    if (live) {
        scheduler.StopAllRoutines(c);
        c->OnDisable();
    }
    if (created) c->OnDestroy();
    scheduler.Forget(c);
}

void ComponentLifecycle::Forget(Component* c) {
    scheduler.Forget(c);
    if (c->creationId != 0 && c->updateIndex < updateList.size() &&
        updateList[c->updateIndex] == c) {
        updateList[c->updateIndex] = nullptr;
        dirty = true;
    }
    if (!c->IsDestroyed()) c->MoveTo(ComponentState::Destroyed);
}

void ComponentLifecycle::Compact() {
    if (!dirty) return;
    dirty = false;
    std::erase(updateList, nullptr);
    // With [A, null, C], C moves from index 2 to 1; Forget needs the new index to find its slot.
    for (std::size_t i = 0; i < updateList.size(); ++i) updateList[i]->updateIndex = i;
}

}  // namespace engine
