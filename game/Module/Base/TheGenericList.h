#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/ValueType.h"

/// TheGeneric keeps its elements behind a shared pointer (ClearList swaps in a new list); this
/// describes that pointer as a plain list for reflection. A copied owner gets a list of its own.
template <class E>
struct engine::ValueTraits<std::shared_ptr<std::vector<E>>> {
    using List = std::vector<E>;
    using Held = std::shared_ptr<List>;
    static List& Of(void* v) { return **static_cast<Held*>(v); }
    static ValueType Make() {
        ValueType t = detail::Basic<Held>(ValueKind::List);
        t.copy = [](void* dst, const void* src) {
            *static_cast<Held*>(dst) = std::make_shared<List>(**static_cast<const Held*>(src));
        };
        t.element = &ValueTypeOf<E>;
        t.size = [](const void* v) { return (*static_cast<const Held*>(v))->size(); };
        t.at = [](void* v, std::size_t i) -> void* { return &Of(v)[i]; };
        t.resize = [](void* v, std::size_t n) { Of(v).resize(n); };
        return t;
    }
};
