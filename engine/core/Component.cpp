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

void Component::SetEnabled(bool enabled) {
    if (!object) {
        enabledSelf = enabled;
        return;
    }
    object->GetWorld()->SetComponentEnabled(this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return object && enabledSelf && object->ActiveInHierarchy() && !hooksDone;
}

bool Component::IsDestroying() const {
    return destroyPending || hooksDone || (object && object->IsDestroying());
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object) return {};
    return object->GetWorld()->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (object) object->GetWorld()->StopRoutine(this, handle);
}

void Component::StopAllRoutines() {
    if (object) object->GetWorld()->StopAllRoutines(this);
}

void Component::Schedule(const std::string& key, float delaySeconds, std::function<void()> fn) {
    if (object) object->GetWorld()->Schedule(this, key, delaySeconds, 0, std::move(fn));
}

void Component::ScheduleRepeating(const std::string& key, float delaySeconds, float intervalSeconds,
                                  std::function<void()> fn) {
    if (!object) return;
    if (!(intervalSeconds > 0)) {
        Log::Error("ScheduleRepeating '" + key + "': the interval must be greater than 0");
        return;
    }
    object->GetWorld()->Schedule(this, key, delaySeconds, intervalSeconds, std::move(fn));
}

void Component::Cancel(const std::string& key) {
    if (object) object->GetWorld()->Cancel(this, key);
}

void Component::CancelAll() {
    if (object) object->GetWorld()->CancelAll(this);
}

bool Component::IsScheduled(const std::string& key) const {
    return object && object->GetWorld()->IsScheduled(this, key);
}

}  // namespace engine
