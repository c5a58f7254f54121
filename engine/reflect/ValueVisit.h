#pragma once

#include <string>
#include <type_traits>

#include "engine/reflect/ValueType.h"

namespace engine {

// The one dispatch over value kinds. A visitor is an overload set that takes a pointer to each
// plain C++ value type (bool, int, float, double, std::string, Vec2, Vec3, Color, Quat) and one of
// the views below for the kinds that need their ValueType; a kind it does not handle fails to
// compile, so a new kind is added to every reader at once. The pointer is null when `value` is
// (the field reader's check mode).

/// An enum value: see ValueType::enumInfo, getEnum, setEnum.
template <class V>
struct EnumView {
    const ValueType& type;
    V* value;
};
/// A Ref<Object>: see ValueType::getObject, setObject.
template <class V>
struct ObjectRefView {
    const ValueType& type;
    V* value;
};
/// A Ref<SomeComponent>: see ValueType::getComponent, setComponent, targetType.
template <class V>
struct ComponentRefView {
    const ValueType& type;
    V* value;
};
/// A std::shared_ptr<const SomeAsset>: see ValueType::getAsset, setAsset, assetType.
template <class V>
struct AssetView {
    const ValueType& type;
    V* value;
};
/// A std::vector (or an OptionalString): see ValueType::element, size, at, resize.
template <class V>
struct ListView {
    const ValueType& type;
    V* value;
};
/// A reflected plain record held by value: see ValueType::record.
template <class V>
struct RecordView {
    const ValueType& type;
    V* value;
};

/// Lambdas as one overload set: VisitValue(type, value, Overloaded{[](bool*) {...}, ...}).
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

/// Calls `visit` with `value` (void* or const void*) as what `type` describes.
template <class V, class Visitor>
decltype(auto) VisitValue(const ValueType& type, V* value, Visitor&& visit) {
    static_assert(std::is_void_v<V>, "pass the value as void* or const void*");
    constexpr bool kConst = std::is_const_v<V>;
    auto as = [value]<class T>(T*) {
        return static_cast<std::conditional_t<kConst, const T, T>*>(value);
    };
    switch (type.kind) {
        case ValueKind::Bool:
            return visit(as(static_cast<bool*>(nullptr)));
        case ValueKind::Int:
            return visit(as(static_cast<int*>(nullptr)));
        case ValueKind::Float:
            return visit(as(static_cast<float*>(nullptr)));
        case ValueKind::Double:
            return visit(as(static_cast<double*>(nullptr)));
        case ValueKind::String:
            return visit(as(static_cast<std::string*>(nullptr)));
        case ValueKind::Vec2:
            return visit(as(static_cast<Vec2*>(nullptr)));
        case ValueKind::Vec3:
            return visit(as(static_cast<Vec3*>(nullptr)));
        case ValueKind::Color:
            return visit(as(static_cast<Color*>(nullptr)));
        case ValueKind::Quat:
            return visit(as(static_cast<Quat*>(nullptr)));
        case ValueKind::Enum:
            return visit(EnumView<V>{type, value});
        case ValueKind::ObjectRef:
            return visit(ObjectRefView<V>{type, value});
        case ValueKind::ComponentRef:
            return visit(ComponentRefView<V>{type, value});
        case ValueKind::Asset:
            return visit(AssetView<V>{type, value});
        case ValueKind::List:
            return visit(ListView<V>{type, value});
        case ValueKind::Record:
            break;
    }
    return visit(RecordView<V>{type, value});
}

}  // namespace engine
