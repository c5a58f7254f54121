/*
 * Keeps one process-wide table of reflected classes and looks them up by class name or by C++
 * type. Register fills the containers that State() hands out; the lookups read them, and
 * AddComponent and Invoke build on those lookups to act on a component by name.
 */
#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

namespace {
// The pointers are borrowed, so a registered TypeInfo has to outlive its use here.
struct Registry {
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::vector<const TypeInfo*> all;
};

// The function-local static is built on first use, so Register works at start-up in whatever order
// static objects are initialised.
Registry& State() {
    static Registry registry;
    return registry;
}
}  // namespace

bool TypeRegistry::Register(const TypeInfo& info) {
    Registry& r = State();
    auto it = r.byName.find(info.Name());
    if (it != r.byName.end()) {
        // Registering the same object again succeeds without a second entry in `all`.
        if (it->second == &info) return true;
        Log::Error("Two reflected classes are named '" + info.Name() + "'; the second is ignored");
        return false;
    }
    r.byName.emplace(info.Name(), &info);
    r.byType.emplace(info.CppType(), &info);
    r.all.push_back(&info);
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = State().byName.find(name);
    return it == State().byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto it = State().byType.find(type);
    return it == State().byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Component& component) {
    // typeid on a reference gives the dynamic class; the match is exact, so an unregistered
    // subclass does not fall back to its base.
    return Find(std::type_index(typeid(component)));
}

Component* TypeRegistry::AddComponent(Object& object, std::string_view typeName) {
    const TypeInfo* info = Find(typeName);
    if (!info) {
        Log::Error("Unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    if (!info->CanCreateComponent()) {
        Log::Error("Type '" + std::string(typeName) + "' cannot be added as a component");
        return nullptr;
    }
    return info->CreateComponent(object);
}

bool TypeRegistry::Invoke(Component& component, std::string_view operation,
                          const OperationArg& arg) {
    const TypeInfo* info = TypeOf(component);
    if (!info) {
        Log::Error("Operation '" + std::string(operation) +
                   "' called on a component of an unreflected type");
        return false;
    }
    // The cast to void* yields the address of the most derived object, matching the class TypeOf
    // found; the Component base may sit at another address.
    return info->Invoke(dynamic_cast<void*>(&component), operation, arg);
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    return State().all;
}

}  // namespace engine
