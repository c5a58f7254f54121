/*
 * Answers questions about a component's state and passes its requests for enabling, routines and
 * timed calls to the world of the object it is attached to. Without an object there is no world,
 * so lookups give null or false, scheduling requests do nothing and SetEnabled just stores the
 * flag. Requests carry `this`, so the scheduler knows the owner. CanMove holds the table of
 * allowed state changes and MoveTo applies it.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::GetTransform() const {
    return object ? object->GetTransform() : nullptr;
}

World* Component::GetWorld() const {
    return object ? object->GetWorld() : nullptr;
}

// With an object, the flag is left to the world, so that the hooks can follow the change.
void Component::SetEnabled(bool enabled) {
    if (!object) {
        enabledSelf = enabled;
        return;
    }
    object->GetWorld()->SetComponentEnabled(this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return object && enabledSelf && object->ActiveInHierarchy() && !IsDestroyed();
}

bool Component::IsDestroying() const {
    return destroyPending || IsDestroyed() || (object && object->IsDestroying());
}

// Enabled may fall back to Created, so a component disabled before OnStart can still get it later.
// Stopped leads back only to Running, so OnStart is not repeated.
bool Component::CanMove(ComponentState from, ComponentState to) {
    using S = ComponentState;
    if (to == S::Destroyed) return from != S::Destroyed;
    switch (from) {
        case S::Waiting:
            return to == S::Created;
        case S::Created:
            return to == S::Enabled;
        case S::Enabled:
            return to == S::Created || to == S::Running;
        case S::Running:
            return to == S::Stopped;
        case S::Stopped:
            return to == S::Running;
        case S::Destroyed:
            return false;
    }
    return false;
}

bool Component::MoveTo(ComponentState to) {
    if (!CanMove(state, to)) {
        // Indexed by the enum's value, so the names must stay in the order of ComponentState.
        static constexpr const char* kNames[] = {"Waiting", "Created", "Enabled",
                                                 "Running", "Stopped", "Destroyed"};
        Log::Error("Component of '" + (object ? object->Name() : std::string("?")) +
                   "': its life cannot go from " + kNames[static_cast<int>(state)] + " to " +
                   kNames[static_cast<int>(to)]);
        return false;
    }
    state = to;
    return true;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object) return {};
    return object->GetWorld()->scheduler.StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (object) object->GetWorld()->scheduler.StopRoutine(this, handle);
}

void Component::StopAllRoutines() {
    if (object) object->GetWorld()->scheduler.StopAllRoutines(this);
}

void Component::Schedule(const std::string& key, float delaySeconds, std::function<void()> fn) {
    if (object) object->GetWorld()->scheduler.Schedule(this, key, delaySeconds, 0, std::move(fn));
}

void Component::ScheduleRepeating(const std::string& key, float delaySeconds, float intervalSeconds,
                                  std::function<void()> fn) {
    if (!object) return;
    // Written as a negation so that NaN is refused too. An interval of 0 is what Schedule above
    // passes for a call that does not repeat.
    if (!(intervalSeconds > 0)) {
        Log::Error("ScheduleRepeating '" + key + "': the interval must be greater than 0");
        return;
    }
    object->GetWorld()->scheduler.Schedule(this, key, delaySeconds, intervalSeconds, std::move(fn));
}

void Component::Cancel(const std::string& key) {
    if (object) object->GetWorld()->scheduler.Cancel(this, &key);
}

void Component::CancelAll() {
    // A null key asks for every key, where Cancel passes the address of one.
    if (object) object->GetWorld()->scheduler.Cancel(this, nullptr);
}

bool Component::IsScheduled(const std::string& key) const {
    return object && object->GetWorld()->scheduler.IsScheduled(this, key);
}

}  // namespace engine
