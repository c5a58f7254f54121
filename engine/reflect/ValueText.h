#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"

namespace engine {

/// Readable text of reflected values, for the inspector, the content checker and messages.
class ValueText {
  public:
    /// One value: numbers as written, enums by member name, references as object paths
    /// ("Root/Child", "Root/Child#Type"), assets by path, lists as [a, b], records as {f: v}.
    static std::string Format(const ValueType& type, const void* value);
    /// Every field of `instance` as "name: value" lines, base-class fields first.
    static std::string FormatFields(const TypeInfo& info, const void* instance);
    /// Path of an object from its scene root, "Root/Child".
    static std::string PathOf(const Object& object);
};

}  // namespace engine
