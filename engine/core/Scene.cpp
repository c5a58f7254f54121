/*
 * Keeps a scene's name and its list of roots, which is searched in order by exact name.
 */
#include "engine/core/Scene.h"

#include "engine/core/Object.h"

namespace engine {

Scene::Scene(std::string sceneName, bool isPersistent)
    : name(std::move(sceneName)), persistent(isPersistent) {}

Object* Scene::FindRoot(const std::string& rootName) const {
    for (Object* o : roots)
        if (o->Name() == rootName) return o;
    return nullptr;
}

}  // namespace engine
