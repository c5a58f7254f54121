#pragma once

#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace engine {

class Component;
class Object;

/// Every reflected class by name and by C++ type.
class TypeRegistry {
  public:
    /// Adds a declaration (KEYHOLE_REFLECT does this at start-up). A second class with the same
    /// name is refused with a log line.
    static bool Register(const TypeInfo& info);
    /// Declaration by class name (without namespace), or nullptr.
    static const TypeInfo* Find(std::string_view name);
    /// Declaration by C++ type, or nullptr.
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    /// Declaration of a component's own (most derived) class, or nullptr.
    static const TypeInfo* TypeOf(const Component& component);
    /// Adds a component by class name; nullptr (and a log line) when unknown or not a component.
    static Component* AddComponent(Object& object, std::string_view typeName);
    /// Calls an operation by name on a component; false (and a log line) when it fails.
    static bool Invoke(Component& component, std::string_view operation,
                       const OperationArg& arg = {});
    /// Every registered declaration.
    static std::vector<const TypeInfo*> All();
};

}  // namespace engine
