/*
 * Computes world poses on demand by climbing the parent chain, and turns world values back into
 * local ones when they are set. Nothing is cached, so a change to a parent shows at once in its
 * descendants, and a read costs time in proportion to the depth. Changes of parent go through the
 * world, which keeps the child lists, scene roots and active states in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

Transform::Transform() = default;

Vec3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quat Transform::Rotation() const {
    return parent ? (parent->Rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quat world) {
    // Solves parent * local = world for the local rotation, so the inverse must stand on the left.
    localRotation = (parent ? parent->Rotation().Inverse() * world : world).Normalized();
}

Vec3 Transform::LossyScale() const {
    return parent ? Vec3::Scale(parent->LossyScale(), localScale) : localScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then translate; the parent then applies its own three steps to the
    // result. InverseTransformPoint undoes them in the opposite order.
    Vec3 p = localRotation * Vec3::Scale(localScale, local) + localPosition;
    return parent ? parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent ? parent->InverseTransformPoint(world) : world;
    p = localRotation.Inverse() * (p - localPosition);
    // An axis scaled to almost 0 has no inverse, so its coordinate becomes 0 instead of infinity.
    // Without rotation, a position of 10 and a scale of 2 turn world x 14 into local x 2.
    auto div = [](float v, float s) { return std::fabs(s) < 1e-12f ? 0.f : v / s; };
    return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

bool Transform::SetParent(Transform* newParent, bool keepWorld) {
    World* world = GetWorld();
    if (!world) return false;
    return world->Reparent(GetObject(), newParent ? newParent->GetObject() : nullptr, keepWorld);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = parent ? &parent->children : nullptr;
    if (list) {
        auto it = std::find(list->begin(), list->end(), this);
        return static_cast<int>(it - list->begin());
    }
    Scene* scene = GetObject()->GetScene();
    // An object that has neither a parent nor a scene reports 0.
    if (!scene) return 0;
    const auto& roots = scene->RootObjects();
    auto it = std::find(roots.begin(), roots.end(), GetObject());
    return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the removal, so `index` is the final place: among 4 siblings a huge index
        // becomes 3, the end.
        int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (parent) {
        move(parent->children, this);
    } else if (Scene* scene = GetObject()->GetScene()) {
        move(scene->roots, GetObject());
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" and "/A/B" both mean "A/B".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->children)
            if (child->GetObject()->Name() == part) {
                next = child;
                // The first child with the name wins; the search does not go back to try a later
                // one of the same name.
                break;
            }
        current = next;
    }
    // A path without any names never leaves the start, and that gives nullptr rather than this
    // transform.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->parent) t = t->parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == other) return true;
    return false;
}

}  // namespace engine
