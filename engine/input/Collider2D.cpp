/*
 * Keeps one process-wide list of colliders, joined in the constructor and left in the destructor,
 * and answers point tests by taking the world point into local space for the shape's own check. On
 * creation a collider also takes shared ownership of its world's pointer dispatcher.
 */
#include "engine/input/Collider2D.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

std::vector<Collider2D*>& Registry() {
    static std::vector<Collider2D*> colliders;
    return colliders;
}

std::uint64_t nextSerial = 0;

}  // namespace

Collider2D::Collider2D() : serial(++nextSerial) {
    Registry().push_back(this);
}

Collider2D::~Collider2D() {
    std::erase(Registry(), this);
}

const std::vector<Collider2D*>& Collider2D::All() {
    return Registry();
}

void Collider2D::OnCreate() {
    if (World* world = GetWorld()) dispatcher = PointerDispatcher::For(*world);
}

bool Collider2D::IsQueryable() const {
    return GetObject() && IsActiveAndEnabled() && !IsDestroying();
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    return ContainsWorld(worldPoint);
}

bool Collider2D::ContainsWorld(Vec2 worldPoint) const {
    const Transform* t = GetTransform();
    if (!t) return false;
    // The object's own z puts the point at its depth; another z would leak into local x and y when
    // the object is tilted.
    const Vec3 local = t->InverseTransformPoint(Vec3(worldPoint.x, worldPoint.y, t->Position().z));
    return ContainsLocal(local.XY());
}

}  // namespace engine

KEYHOLE_REFLECT(engine::Collider2D, engine::Component, FIELD(offset))
