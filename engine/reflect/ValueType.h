#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Quat.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/EnumInfo.h"

namespace engine {

class Component;
class Object;
class TypeInfo;

/// What a reflected value is; readers switch on this.
enum class ValueKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Enum,  ///< by member name; see enumInfo, getEnum, setEnum
    Vec2,
    Vec3,
    Color,
    Quat,
    ObjectRef,     ///< Ref<Object>; see getObject, setObject
    ComponentRef,  ///< Ref<SomeComponent>; see getComponent, setComponent, targetType
    Asset,         ///< std::shared_ptr<const SomeAsset>; see getAsset, setAsset, assetType
    List,          ///< std::vector<element>; see element, size, at, resize
    Record,        ///< a reflected plain struct held by value; see record
};

/// Type-erased description of one C++ field type, with the few operations that the loader,
/// the save writer, the checker and the inspector need. Pointers passed in point at the value.
struct ValueType {
    ValueKind kind = ValueKind::Int;
    /// C++ type name (typeid), for messages.
    const char* cppName = "";
    /// Assigns *src to *dst (same type).
    void (*copy)(void* dst, const void* src) = nullptr;

    const EnumInfo& (*enumInfo)() = nullptr;
    std::int64_t (*getEnum)(const void* value) = nullptr;
    void (*setEnum)(void* value, std::int64_t v) = nullptr;

    Object* (*getObject)(const void* value) = nullptr;
    void (*setObject)(void* value, Object* target) = nullptr;
    Component* (*getComponent)(const void* value) = nullptr;
    /// False (and unchanged) when `target` is not of the field's component type.
    bool (*setComponent)(void* value, Component* target) = nullptr;
    std::type_index (*targetType)() = nullptr;

    std::shared_ptr<const Asset> (*getAsset)(const void* value) = nullptr;
    /// False (and unchanged) when `asset` is not of the field's asset type.
    bool (*setAsset)(void* value, std::shared_ptr<const Asset> asset) = nullptr;
    std::type_index (*assetType)() = nullptr;

    const ValueType& (*element)() = nullptr;
    std::size_t (*size)(const void* list) = nullptr;
    void* (*at)(void* list, std::size_t index) = nullptr;
    void (*resize)(void* list, std::size_t count) = nullptr;

    const TypeInfo& (*record)() = nullptr;
};

/// Holds the declaration of reflected class T. KEYHOLE_REFLECT(T, ...) defines Get() for one
/// class; a class template is reflected by a partial specialization (see Reflect.h).
template <class T>
struct Reflection {
    static const TypeInfo& Get();
};

/// The declaration of reflected class T.
template <class T>
const TypeInfo& TypeInfoOf() {
    return Reflection<T>::Get();
}

template <class T>
struct ValueTraits;

/// The description of C++ type T as a field type.
template <class T>
const ValueType& ValueTypeOf() {
    static const ValueType type = ValueTraits<T>::Make();
    return type;
}

namespace detail {
template <class T>
void CopyValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
template <class T>
ValueType Basic(ValueKind kind) {
    ValueType t;
    t.kind = kind;
    t.cppName = typeid(T).name();
    t.copy = &CopyValue<T>;
    return t;
}
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
}  // namespace detail

template <>
struct ValueTraits<bool> {
    static ValueType Make() { return detail::Basic<bool>(ValueKind::Bool); }
};
template <>
struct ValueTraits<int> {
    static ValueType Make() { return detail::Basic<int>(ValueKind::Int); }
};
template <>
struct ValueTraits<float> {
    static ValueType Make() { return detail::Basic<float>(ValueKind::Float); }
};
template <>
struct ValueTraits<double> {
    static ValueType Make() { return detail::Basic<double>(ValueKind::Double); }
};
template <>
struct ValueTraits<std::string> {
    static ValueType Make() { return detail::Basic<std::string>(ValueKind::String); }
};
template <>
struct ValueTraits<Vec2> {
    static ValueType Make() { return detail::Basic<Vec2>(ValueKind::Vec2); }
};
template <>
struct ValueTraits<Vec3> {
    static ValueType Make() { return detail::Basic<Vec3>(ValueKind::Vec3); }
};
template <>
struct ValueTraits<Color> {
    static ValueType Make() { return detail::Basic<Color>(ValueKind::Color); }
};
template <>
struct ValueTraits<Quat> {
    static ValueType Make() { return detail::Basic<Quat>(ValueKind::Quat); }
};

template <class T>
struct ValueTraits<Ref<T>> {
    static ValueType Make() {
        if constexpr (std::is_same_v<T, Object>) {
            ValueType t = detail::Basic<Ref<Object>>(ValueKind::ObjectRef);
            t.getObject = [](const void* v) { return static_cast<const Ref<Object>*>(v)->Get(); };
            t.setObject = [](void* v, Object* o) {
                *static_cast<Ref<Object>*>(v) = Ref<Object>(o);
            };
            return t;
        } else {
            static_assert(std::is_base_of_v<Component, T>,
                          "Ref fields name an Object or a Component");
            ValueType t = detail::Basic<Ref<T>>(ValueKind::ComponentRef);
            t.getComponent = [](const void* v) -> Component* {
                return static_cast<const Ref<T>*>(v)->Get();
            };
            t.setComponent = [](void* v, Component* c) {
                if (!c) {
                    *static_cast<Ref<T>*>(v) = nullptr;
                    return true;
                }
                T* typed = dynamic_cast<T*>(c);
                if (!typed) return false;
                *static_cast<Ref<T>*>(v) = Ref<T>(typed);
                return true;
            };
            t.targetType = [] { return std::type_index(typeid(T)); };
            return t;
        }
    }
};

template <class T>
struct ValueTraits<std::shared_ptr<const T>> {
    static_assert(std::is_base_of_v<Asset, T>,
                  "asset fields hold a type derived from engine::Asset");
    static ValueType Make() {
        ValueType t = detail::Basic<std::shared_ptr<const T>>(ValueKind::Asset);
        t.getAsset = [](const void* v) -> std::shared_ptr<const Asset> {
            return *static_cast<const std::shared_ptr<const T>*>(v);
        };
        t.setAsset = [](void* v, std::shared_ptr<const Asset> a) {
            if (!a) {
                static_cast<std::shared_ptr<const T>*>(v)->reset();
                return true;
            }
            auto typed = std::dynamic_pointer_cast<const T>(a);
            if (!typed) return false;
            *static_cast<std::shared_ptr<const T>*>(v) = std::move(typed);
            return true;
        };
        t.assetType = [] { return std::type_index(typeid(T)); };
        return t;
    }
};

template <class E>
struct ValueTraits<std::vector<E>> {
    static_assert(!std::is_same_v<E, bool>, "use std::vector<int> instead of std::vector<bool>");
    static ValueType Make() {
        ValueType t = detail::Basic<std::vector<E>>(ValueKind::List);
        t.element = &ValueTypeOf<E>;
        t.size = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
        t.at = [](void* v, std::size_t i) -> void* {
            return &(*static_cast<std::vector<E>*>(v))[i];
        };
        t.resize = [](void* v, std::size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
        return t;
    }
};

/// Enums (declared with KEYHOLE_ENUM) and reflected plain records (KEYHOLE_REFLECT).
template <class T>
struct ValueTraits {
    static ValueType Make() {
        if constexpr (std::is_enum_v<T>) {
            ValueType t = detail::Basic<T>(ValueKind::Enum);
            t.enumInfo = &EnumInfoOf<T>;
            t.getEnum = [](const void* v) {
                return static_cast<std::int64_t>(*static_cast<const T*>(v));
            };
            t.setEnum = [](void* v, std::int64_t x) { *static_cast<T*>(v) = static_cast<T>(x); };
            return t;
        } else {
            static_assert(
                std::is_class_v<T> && std::is_default_constructible_v<T> &&
                    std::is_copy_assignable_v<T>,
                "unsupported field type: use bool, int, float, double, std::string, an enum, "
                "Vec2, Vec3, Color, Quat, Ref<...>, std::shared_ptr<const Asset type>, "
                "std::vector of these, or a reflected plain record");
            static_assert(!detail::IsRef<T>::value);
            ValueType t = detail::Basic<T>(ValueKind::Record);
            t.record = &TypeInfoOf<T>;
            return t;
        }
    }
};

}  // namespace engine
