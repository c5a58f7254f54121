#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class Transform;
class World;

/// Where a component is in its life. The world moves it along the allowed transitions only
/// (Component::CanMove):
///   Waiting  -> Created                 OnCreate, the first time the object is active
///   Created  -> Enabled                 OnEnable (becomes effectively enabled)
///   Enabled  -> Created                 OnDisable before its start phase (starts when enabled
///   again) Enabled  -> Running                 OnStart, in the start phase Running  -> Stopped,
///   Stopped -> Running    OnDisable / OnEnable after it has started any      -> Destroyed
///   OnDisable (when enabled) and OnDestroy (when created)
enum class ComponentState : std::uint8_t { Waiting, Created, Enabled, Running, Stopped, Destroyed };

/// Base of everything attached to a scene object. Hooks are virtual and empty by default; the
/// world calls them in the order written down in engine/README.md.
class Component {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// Once, the first time the object is active in the hierarchy.
    virtual void OnCreate() {}
    /// Whenever the component becomes effectively enabled (after OnCreate).
    virtual void OnEnable() {}
    /// Once, in the start phase after the component was created and enabled.
    virtual void OnStart() {}
    /// Every frame while enabled, after OnStart.
    virtual void OnUpdate() {}
    /// Whenever the component stops being effectively enabled.
    virtual void OnDisable() {}
    /// Once, when the component or its object is destroyed (end of frame).
    virtual void OnDestroy() {}
    /// When the app is paused (true) or resumed (false).
    virtual void OnAppPause(bool paused) { (void)paused; }
    /// Pointer pressed on this object's collider.
    virtual void OnPress(const PointerEvent& e) { (void)e; }
    /// Pointer moved while the press that hit this collider is held.
    virtual void OnDrag(const PointerEvent& e) { (void)e; }
    /// Release of a press that hit this collider, wherever the pointer is.
    virtual void OnRelease(const PointerEvent& e) { (void)e; }
    /// Release over the same collider that got the press.
    virtual void OnTap(const PointerEvent& e) { (void)e; }

    /// The object this component is attached to.
    Object* GetObject() const { return object; }
    /// The object's transform.
    Transform* GetTransform() const;
    /// The world of the object.
    World* GetWorld() const;
    /// The own enabled flag.
    bool Enabled() const { return enabledSelf; }
    /// Sets the own enabled flag; OnEnable/OnDisable follow when the effective state changes.
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// True once Destroy was called on this component or its object.
    bool IsDestroying() const;
    /// True once OnDestroy has run (or the component went with its object).
    bool IsDestroyed() const { return state == ComponentState::Destroyed; }
    /// Where the component is in its life.
    ComponentState State() const { return state; }
    /// True when the lifecycle allows going from `from` to `to`.
    static bool CanMove(ComponentState from, ComponentState to);
    /// Lifetime of this component; expires when it is destroyed.
    LifeToken Life() const { return anchor; }

    /// Starts a waiting routine owned by this component; its first step runs now. Returns an
    /// invalid handle (and logs) when the component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component.
    void StopRoutine(RoutineHandle handle);
    /// Stops every routine of this component.
    void StopAllRoutines();

    /// Calls `fn` after `delaySeconds` of game time under `key`.
    void Schedule(const std::string& key, float delaySeconds, std::function<void()> fn);
    /// Calls `fn` after `delaySeconds`, then every `intervalSeconds` (must be > 0).
    void ScheduleRepeating(const std::string& key, float delaySeconds, float intervalSeconds,
                           std::function<void()> fn);
    /// Cancels every scheduled call under `key`.
    void Cancel(const std::string& key);
    /// Cancels every scheduled call of this component.
    void CancelAll();
    /// True when a call under `key` is pending.
    bool IsScheduled(const std::string& key) const;

    /// Convenience: the first component of type T on the same object.
    template <class T>
    T* GetComponent() const;

  private:
    friend class World;
    friend class ComponentLifecycle;
    friend class ObjectCopier;
    friend class Object;

    bool Created() const { return state != ComponentState::Waiting; }
    /// OnEnable has run and OnDisable has not since.
    bool Live() const {
        return state == ComponentState::Enabled || state == ComponentState::Running;
    }
    /// Moves to `to`; a move the lifecycle does not allow is logged and refused.
    bool MoveTo(ComponentState to);

    Object* object = nullptr;
    std::shared_ptr<const void> anchor;
    std::uint64_t creationId = 0;
    std::size_t updateIndex = 0;
    ComponentState state = ComponentState::Waiting;
    bool enabledSelf = true;
    bool isTransform = false;
    // Membership of the world's queues, not part of the life itself.
    bool inStartQueue = false;
    bool destroyPending = false;
};

}  // namespace engine

#include "engine/core/Object.h"

template <class T>
T* engine::Component::GetComponent() const {
    return object ? object->template GetComponent<T>() : nullptr;
}

#include "engine/core/Transform.h"
