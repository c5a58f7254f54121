#pragma once

#include <string>
#include <vector>

namespace engine {

class Object;

/// A loaded scene: a name and its root objects in order. The world owns the objects; the scene
/// only lists its roots.
class Scene {
  public:
    /// An empty scene; the world makes these.
    explicit Scene(std::string name, bool persistent = false);

    /// The scene's name.
    const std::string& Name() const { return name; }
    /// Root objects in sibling order.
    const std::vector<Object*>& RootObjects() const { return roots; }
    /// True for the scene of objects that survive scene loads.
    bool IsPersistent() const { return persistent; }
    /// Root object by name (first match), or nullptr.
    Object* FindRoot(const std::string& rootName) const;

  private:
    friend class World;
    friend class SceneManager;
    friend class Transform;
    std::string name;
    std::vector<Object*> roots;
    bool persistent = false;
};

}  // namespace engine
