#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

/// Pose and place in the hierarchy of a scene object; every object has exactly one, as its first
/// component. World values are derived from the local ones through the parents.
class Transform : public Component {
  public:
    Transform();

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 local) { localPosition = local; }
    Quat Rotation() const;
    void SetRotation(Quat world);
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat local) { localRotation = local.Normalized(); }
    /// World rotation as Euler angles in degrees.
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 scale) { localScale = scale; }
    /// Approximate world scale (product of the local scales).
    Vec3 LossyScale() const;

    /// Local point to world point.
    Vec3 TransformPoint(Vec3 local) const;
    /// World point to local point.
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// Local direction to world direction (rotation only).
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

    Transform* Parent() const { return parent; }
    /// Re-parents; see Object::SetParent.
    bool SetParent(Transform* newParent, bool keepWorld = true);
    std::size_t ChildCount() const { return children.size(); }
    /// Child at `index`, or nullptr when out of range.
    Transform* GetChild(std::size_t index) const {
        return index < children.size() ? children[index] : nullptr;
    }
    /// Position among the parent's children (or the scene's roots).
    int GetSiblingIndex() const;
    /// Moves to `index` among the siblings (clamped).
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    /// Descendant by path "A/B/C", or nullptr.
    Transform* Find(std::string_view path) const;
    /// The topmost ancestor (itself for a root).
    Transform* Root() const;
    /// True when this is `other` or below it.
    bool IsChildOf(const Transform* other) const;

  private:
    friend class World;
    friend class Object;

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

}  // namespace engine
