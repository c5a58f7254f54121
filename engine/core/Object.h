#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/MainThread.h"

namespace engine {

class Component;
class Scene;
class Transform;
class World;

/// A scene object: name, own active flag, a transform (always), ordered children (through the
/// transform) and owned components in order. Made by World::CreateObject.
class Object {
  public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name.
    const std::string& Name() const { return name; }
    /// Renames the object.
    void SetName(std::string newName) { name = std::move(newName); }

    /// Sets the own active flag; components get OnCreate/OnEnable/OnDisable as the hierarchy
    /// state changes.
    void SetActive(bool active);
    /// The own active flag.
    bool ActiveSelf() const { return activeSelf; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy; }

    /// The object's transform (always present).
    Transform* GetTransform() const { return transform; }
    /// The world that owns the object.
    World* GetWorld() const { return world; }
    /// The scene of the object's root.
    Scene* GetScene() const;
    /// Lifetime of this object; expires when it is destroyed.
    LifeToken Life() const { return anchor; }
    /// True once Destroy was called on this object or an ancestor.
    bool IsDestroying() const;
    /// Unique, increasing with creation.
    std::uint64_t Id() const { return id; }

    /// Parent object, or nullptr for a root.
    Object* Parent() const;
    /// Re-parents (nullptr makes a root in the same scene); keepWorld keeps the world pose.
    bool SetParent(Object* parent, bool keepWorld = true);
    /// Descendant by path "A/B/C" of child names (first match at each level), or nullptr.
    Object* Find(std::string_view path) const;
    /// Moves the object's root to the persistent scene, so it survives scene loads.
    void DontDestroyOnLoad();

    /// Adds a component of type T; it is created (and enabled) now when the object is active.
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    /// Adds an already made component (the reflection registry uses this).
    Component* AttachComponent(std::unique_ptr<Component> component);

    /// First component of type T (or derived), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Every component of type T, in order.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// First T on this object or a descendant (depth first); inactive objects are skipped unless
    /// includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        WalkDepthFirst(includeInactive, [&](const Object& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    /// Every T on this object and its descendants (depth first).
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        WalkDepthFirst(includeInactive, [&](const Object& o) {
            for (const auto& c : o.components)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    /// First T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->Parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    /// Number of components (the transform included, at index 0).
    std::size_t ComponentCount() const { return components.size(); }
    /// Component by index, or nullptr when out of range.
    Component* GetComponentAt(std::size_t index) const {
        return index < components.size() ? components[index].get() : nullptr;
    }

  private:
    friend class World;
    friend class ComponentLifecycle;
    friend class SceneManager;
    friend class ObjectCopier;
    friend class Transform;
    Object(World* world, std::string name, std::uint64_t id);

    /// Pre-order walk; `fn` returns false to stop. Returns false when stopped.
    bool WalkDepthFirst(bool includeInactive, const std::function<bool(const Object&)>& fn) const;

    World* world = nullptr;
    std::string name;
    std::uint64_t id = 0;
    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::shared_ptr<const void> anchor;
    Scene* scene = nullptr;  // set on roots only
    std::size_t worldIndex = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyPending = false;
    bool dying = false;
    bool pendingActivation = false;
};

}  // namespace engine

// Components and transforms come with objects.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
