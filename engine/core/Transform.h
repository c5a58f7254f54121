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

    /// World position.
    Vec3 Position() const;
    /// Moves to a world position (the local position follows).
    void SetPosition(Vec3 world);
    /// Position relative to the parent.
    Vec3 LocalPosition() const { return localPosition; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(Vec3 local) { localPosition = local; }
    /// World rotation.
    Quat Rotation() const;
    /// Sets the world rotation (the local rotation follows).
    void SetRotation(Quat world);
    /// Rotation relative to the parent.
    Quat LocalRotation() const { return localRotation; }
    /// Sets the rotation relative to the parent.
    void SetLocalRotation(Quat local) { localRotation = local.Normalized(); }
    /// World rotation as Euler angles in degrees.
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    /// Sets the world rotation from Euler angles in degrees.
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    /// Local rotation as Euler angles in degrees.
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    /// Sets the local rotation from Euler angles in degrees.
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
    /// Scale relative to the parent.
    Vec3 LocalScale() const { return localScale; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(Vec3 scale) { localScale = scale; }
    /// Approximate world scale (product of the local scales).
    Vec3 LossyScale() const;

    /// Local point to world point.
    Vec3 TransformPoint(Vec3 local) const;
    /// World point to local point.
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// Local direction to world direction (rotation only).
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

    /// Parent transform, or nullptr for a root.
    Transform* Parent() const { return parent; }
    /// Re-parents; see Object::SetParent.
    bool SetParent(Transform* newParent, bool keepWorld = true);
    /// Number of children.
    std::size_t ChildCount() const { return children.size(); }
    /// Child at `index`, or nullptr when out of range.
    Transform* GetChild(std::size_t index) const {
        return index < children.size() ? children[index] : nullptr;
    }
    /// Position among the parent's children (or the scene's roots).
    int GetSiblingIndex() const;
    /// Moves to `index` among the siblings (clamped).
    void SetSiblingIndex(int index);
    /// Moves to the first place among the siblings.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Moves to the last place among the siblings.
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    /// Descendant by path "A/B/C", or nullptr.
    Transform* Find(std::string_view path) const;
    /// The topmost ancestor (itself for a root).
    Transform* Root() const;
    /// True when this is `other` or below it.
    bool IsChildOf(const Transform* other) const;

  private:
    friend class World;
    friend class ObjectCopier;
    friend class Object;

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

}  // namespace engine
