/*
 * Answers hierarchy questions by walking transforms, and hands changes of active state, parent or
 * persistence to the world. Components are owned here in order, and the world hears of each one
 * once it is in place. Parent, scene and path lookups need the transform to be set.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(World* w, std::string objectName, std::uint64_t objectId)
    : world(w), name(std::move(objectName)), id(objectId), anchor(std::make_shared<char>(0)) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
    world->SetObjectActive(this, active);
}

Scene* Object::GetScene() const {
    return transform->Root()->GetObject()->scene;
}

bool Object::IsDestroying() const {
    // A flag set on one object counts for its whole subtree, so the ancestors are checked too.
    for (const Object* o = this; o; o = o->Parent())
        if (o->destroyPending || o->dying) return true;
    return false;
}

Object* Object::Parent() const {
    return transform->Parent() ? transform->Parent()->GetObject() : nullptr;
}

bool Object::SetParent(Object* parent, bool keepWorld) {
    return world->Reparent(this, parent, keepWorld);
}

Object* Object::Find(std::string_view path) const {
    Transform* t = transform->Find(path);
    return t ? t->GetObject() : nullptr;
}

void Object::DontDestroyOnLoad() {
    world->DontDestroyOnLoad(this);
}

Component* Object::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (dynamic_cast<Transform*>(component.get())) {
        Log::Error("An object has exactly one transform; '" + name + "' keeps its own");
        return transform;
    }
    Component* raw = component.get();
    // Owner and life token are set before the world is told. The raw pointer stays good after the
    // move, as the component itself does not change address.
    raw->object = this;
    raw->anchor = std::make_shared<char>(0);
    components.push_back(std::move(component));
    world->OnComponentAttached(raw);
    return raw;
}

bool Object::WalkDepthFirst(bool includeInactive,
                            const std::function<bool(const Object&)>& fn) const {
    // Skips the whole subtree, yet returns true so that the walk goes on with the siblings.
    if (!includeInactive && !activeInHierarchy) return true;
    if (!fn(*this)) return false;
    for (std::size_t i = 0; i < transform->ChildCount(); ++i)
        if (!transform->GetChild(i)->GetObject()->WalkDepthFirst(includeInactive, fn)) return false;
    return true;
}

}  // namespace engine
