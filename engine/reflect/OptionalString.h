#pragma once

#include <optional>
#include <string>

#include "engine/reflect/ValueType.h"

namespace engine {

/// A string field that may be absent (distinct from empty): the save writes no element for it.
using OptionalString = std::optional<std::string>;

/// An optional string is described as a list of at most one string, so every reader of field
/// types handles it safely; the XML writer tells it apart by its type (IsOptionalString).
template <>
struct ValueTraits<OptionalString> {
    static ValueType Make() {
        ValueType t = detail::Basic<OptionalString>(ValueKind::List);
        t.element = &ValueTypeOf<std::string>;
        t.size = [](const void* v) -> std::size_t {
            return static_cast<const OptionalString*>(v)->has_value() ? 1 : 0;
        };
        t.at = [](void* v, std::size_t) -> void* { return &**static_cast<OptionalString*>(v); };
        t.resize = [](void* v, std::size_t n) {
            auto* value = static_cast<OptionalString*>(v);
            if (n == 0) {
                value->reset();
            } else if (!value->has_value()) {
                value->emplace();
            }
        };
        return t;
    }
};

/// True when `type` describes an OptionalString field.
inline bool IsOptionalString(const ValueType& type) {
    return &type == &ValueTypeOf<OptionalString>();
}

}  // namespace engine
