/*
 * Clones an object tree in two passes that share maps from each original to its copy. The first
 * walks the tree parent before child, creating objects and components and copying field values, so
 * copied references still name the originals. The second rewrites those references through the
 * maps. It has to wait for the whole walk, because a field may name an object or component that is
 * copied later.
 */
#include "engine/reflect/ObjectCopier.h"

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
[[maybe_unused]] const bool installed = [] {
    World::SetObjectCopier(&ObjectCopier::Copy);
    return true;
}();
}  // namespace

Object* ObjectCopier::Copy(World& world, Object* original, Object* parent) {
    World::CreationHold hold = world.HoldCreation();
    std::unordered_map<const Object*, Object*> objectMap;
    std::vector<std::pair<const Component*, Component*>> componentPairs;
    std::unordered_map<const Component*, Component*> componentMap;

    std::function<Object*(const Object*, Object*)> copyTree = [&](const Object* src,
                                                                  Object* dstParent) {
        Object* dst = world.CreateObject(src->Name(), dstParent);
        dst->activeSelf = src->activeSelf;
        // The parent's flag is already final here because parents are copied first. An active
        // object under an inactive parent gets false; without a parent its own flag decides.
        dst->activeInHierarchy = dst->activeSelf && (!dstParent || dstParent->activeInHierarchy);
        Transform* st = src->transform;
        Transform* dt = dst->transform;
        dt->localPosition = st->localPosition;
        dt->localRotation = st->localRotation;
        dt->localScale = st->localScale;
        objectMap[src] = dst;
        // The transform is mapped but not added to componentPairs: its pose is copied by hand
        // above, yet fields elsewhere may refer to it.
        componentMap[st] = dt;
        for (const auto& c : src->components) {
            if (c->isTransform || c->IsDestroyed()) continue;
            const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*c)));
            if (!info || !info->CanCreateComponent()) {
                Log::Error("Instantiate: component type " + std::string(typeid(*c).name()) +
                           " of '" + src->Name() + "' is not reflected and is not copied");
                continue;
            }
            Component* copy = info->CreateComponent(*dst);
            if (!copy) continue;
            copy->enabledSelf = c->enabledSelf;
            // dynamic_cast to void* yields the address of the most derived object, matching the
            // dynamic type used for the registry lookup.
            info->CopyFields(dynamic_cast<void*>(copy), dynamic_cast<const void*>(c.get()));
            componentPairs.emplace_back(c.get(), copy);
            componentMap[c.get()] = copy;
        }
        for (Transform* child : st->children) copyTree(child->GetObject(), dst);
        return dst;
    };
    Object* root = copyTree(original, parent);
    auto mapObject = [&](Object* o) -> Object* {
        auto it = objectMap.find(o);
        // An object outside the copied tree has no entry and is returned unchanged, so the copy
        // keeps sharing it.
        return it == objectMap.end() ? o : it->second;
    };
    auto mapComponent = [&](Component* c) -> Component* {
        auto it = componentMap.find(c);
        return it == componentMap.end() ? c : it->second;
    };
    for (auto& [src, copy] : componentPairs) {
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*copy)));
        info->RemapRefs(dynamic_cast<void*>(copy), mapObject, mapComponent);
    }
    return root;
}

}  // namespace engine
