#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/reflect/ValueType.h"

namespace engine {

class Asset;
class Component;
class Object;

/// One authored field of a reflected class.
struct FieldInfo {
    std::string name;
    /// Readers report a record without this field as a problem ("missing").
    bool required = false;
    /// The field's type description.
    const ValueType& (*type)() = nullptr;
    /// Address of the field in `instance` (a pointer to the reflected object).
    void* (*access)(void* instance) = nullptr;

    const ValueType& Type() const { return type(); }
    void* Get(void* instance) const { return access(instance); }
    const void* Get(const void* instance) const { return access(const_cast<void*>(instance)); }
};

/// Argument of a callable operation.
using OperationArg = std::variant<std::monostate, int, float, std::string, bool>;

/// What an operation takes.
enum class OperationArgKind { None, Int, Float, String, Bool };

/// A named operation content may call (animation events, film signals).
struct OperationInfo {
    std::string name;
    OperationArgKind argKind = OperationArgKind::None;
    /// For an operation taking an enum: its members, named by text in content (else null).
    const EnumInfo& (*argEnum)() = nullptr;
    /// False when the argument does not fit.
    bool (*invoke)(void* instance, const OperationArg& arg) = nullptr;
};

/// What kind of class a TypeInfo describes.
enum class TypeCategory { Component, Asset, Record };

/// The one declaration of a reflected class: its name, base, fields in declaration order and
/// operations. Made by KEYHOLE_REFLECT.
class TypeInfo {
  public:
    const std::string& Name() const { return name; }
    const TypeInfo* Base() const { return base; }
    TypeCategory Category() const { return category; }
    std::type_index CppType() const { return cppType; }
    /// Fields declared by this class only.
    const std::vector<FieldInfo>& OwnFields() const { return fields; }
    /// Every field, base-class fields first.
    std::vector<const FieldInfo*> Fields() const;
    /// Calls `fn` for every field, base-class fields first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
    /// Field by exact name (own or inherited), or nullptr.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// Operation by exact name (own or inherited, own first), or nullptr.
    const OperationInfo* FindOperation(std::string_view operationName) const;
    /// True when this is `other` or derives from it.
    bool IsA(const TypeInfo& other) const;

    /// True for components that can be made by name.
    bool CanCreateComponent() const { return makeComponent != nullptr; }
    /// Adds a new component of this type to `object` (hooks as for AddComponent).
    Component* CreateComponent(Object& object) const;
    /// A new, default-valued asset of this type, or nullptr for non-assets.
    std::shared_ptr<Asset> CreateAsset() const;

    /// Copies every field value (base first) from `src` to `dst`, both of this type.
    void CopyFields(void* dst, const void* src) const;
    /// Rewrites every object and component reference in `instance` (fields, lists, records).
    void RemapRefs(void* instance, const std::function<Object*(Object*)>& mapObject,
                   const std::function<Component*(Component*)>& mapComponent) const;
    /// Calls operation `operationName` on `instance`; false (and a log line) when unknown or the
    /// argument does not fit.
    bool Invoke(void* instance, std::string_view operationName, const OperationArg& arg = {}) const;

    /// Builds the declaration of T with base B (void for none); used by KEYHOLE_REFLECT.
    template <class T, class B>
    static TypeInfo Make(const char* typeName,
                         std::vector<std::variant<FieldInfo, OperationInfo>> members);

  private:
    TypeInfo(std::type_index type) : cppType(type) {}

    std::string name;
    const TypeInfo* base = nullptr;
    TypeCategory category = TypeCategory::Record;
    std::type_index cppType;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    Component* (*makeComponent)(Object&) = nullptr;
    std::shared_ptr<Asset> (*makeAsset)() = nullptr;
};

/// Rewrites references inside one value (used by TypeInfo::RemapRefs).
void RemapValueRefs(const ValueType& type, void* value,
                    const std::function<Object*(Object*)>& mapObject,
                    const std::function<Component*(Component*)>& mapComponent);

namespace detail {
std::string ShortTypeName(const char* qualified);
Component* AttachNew(Object& object, std::unique_ptr<Component> component);

template <class A>
std::optional<A> ArgAs(const OperationArg& arg) {
    if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return std::nullopt;
    } else if constexpr (std::is_enum_v<A>) {
        // Content names an enum argument by its member name.
        if (auto* s = std::get_if<std::string>(&arg)) {
            if (auto v = EnumInfoOf<A>().ValueOf(*s)) return static_cast<A>(*v);
        }
        return std::nullopt;
    } else {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return static_cast<A>(*b);
        return std::nullopt;
    }
}

template <class M>
struct MethodTraits;
template <class R, class C>
struct MethodTraits<R (C::*)()> {
    using Arg = void;
};
template <class R, class C>
struct MethodTraits<R (C::*)() const> {
    using Arg = void;
};
template <class R, class C, class A>
struct MethodTraits<R (C::*)(A)> {
    using Arg = std::remove_cvref_t<A>;
};
template <class R, class C, class A>
struct MethodTraits<R (C::*)(A) const> {
    using Arg = std::remove_cvref_t<A>;
};

template <class S, auto M>
void* AccessField(void* instance) {
    return &(static_cast<S*>(instance)->*M);
}

template <class S, auto M>
FieldInfo MakeField(const char* fieldName, bool required = false) {
    using F = std::remove_cvref_t<decltype(std::declval<S&>().*M)>;
    return FieldInfo{fieldName, required, &ValueTypeOf<F>, &AccessField<S, M>};
}

template <class S, auto M>
OperationInfo MakeOperation(const char* operationName) {
    using Arg = typename MethodTraits<decltype(M)>::Arg;
    OperationInfo op;
    op.name = operationName;
    if constexpr (std::is_void_v<Arg>) {
        op.argKind = OperationArgKind::None;
        op.invoke = [](void* instance, const OperationArg&) {
            (static_cast<S*>(instance)->*M)();
            return true;
        };
    } else {
        static_assert(std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                          std::is_same_v<Arg, bool> || std::is_same_v<Arg, std::string> ||
                          std::is_enum_v<Arg>,
                      "operations take nothing, or one int, float, bool, std::string or enum");
        if constexpr (std::is_enum_v<Arg>) op.argEnum = &EnumInfoOf<Arg>;
        op.argKind = std::is_same_v<Arg, int>     ? OperationArgKind::Int
                     : std::is_same_v<Arg, float> ? OperationArgKind::Float
                     : std::is_same_v<Arg, bool>  ? OperationArgKind::Bool
                                                  : OperationArgKind::String;
        op.invoke = [](void* instance, const OperationArg& arg) {
            std::optional<Arg> value = ArgAs<Arg>(arg);
            if (!value) return false;
            (static_cast<S*>(instance)->*M)(*value);
            return true;
        };
    }
    return op;
}
}  // namespace detail

template <class T, class B>
TypeInfo TypeInfo::Make(const char* typeName,
                        std::vector<std::variant<FieldInfo, OperationInfo>> members) {
    TypeInfo info{std::type_index(typeid(T))};
    info.name = detail::ShortTypeName(typeName);
    if constexpr (!std::is_void_v<B>) {
        static_assert(std::is_base_of_v<B, T>, "the declared base must be a base of the class");
        info.base = &TypeInfoOf<B>();
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        info.category = TypeCategory::Component;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> &&
                      !std::is_same_v<T, Component> && !std::is_same_v<T, Transform>) {
            info.makeComponent = [](Object& o) {
                return detail::AttachNew(o, std::make_unique<T>());
            };
        }
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        info.category = TypeCategory::Asset;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.makeAsset = []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); };
    } else {
        info.category = TypeCategory::Record;
    }
    for (auto& m : members) {
        if (auto* f = std::get_if<FieldInfo>(&m))
            info.fields.push_back(std::move(*f));
        else
            info.operations.push_back(std::move(std::get<OperationInfo>(m)));
    }
    return info;
}

}  // namespace engine
