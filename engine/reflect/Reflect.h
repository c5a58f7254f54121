#pragma once

// The one per-class declaration of authored fields and callable operations:
//
//   class Spinner : public engine::Component { public: float fSpeed = 1; void Flip(); };
//   KEYHOLE_REFLECT(Spinner, engine::Component, FIELD(fSpeed), OPERATION(Flip))
//
//   enum class Mode { release, debug };
//   KEYHOLE_ENUM(Mode, release, debug)
//
//   enum class Shape { Rectangle, RoundedRectangle };   // a file format's own member names
//   KEYHOLE_ENUM_NAMED(Shape, (Rectangle, "rectangle"), (RoundedRectangle, "rounded_rectangle"))
//
// A member listed twice under two names accepts both; the first is the one written.
//
// Write both at global namespace scope, in one .cpp file per class (next to the class's code).
// The base named must itself be reflected (engine::Component, engine::Asset, or a reflected
// class); use void for a plain record without a base.
//
// A class template is declared once for all its instances, in its header, by a partial
// specialization (template instances are not registered by name; they serve as bases and records):
//
//   template <class T>
//   struct engine::Reflection<TheGeneric<T>> {
//       static const engine::TypeInfo& Get() {
//           using Self = TheGeneric<T>;
//           static const engine::TypeInfo info = engine::TypeInfo::Make<Self, void>(
//               "TheGeneric", {FIELD(iCurrentIndex), FIELD(_list)});
//           return info;
//       }
//   };

#include <cstdint>

#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

#define KEYHOLE_CAT_INNER(a, b) a##b
#define KEYHOLE_CAT(a, b) KEYHOLE_CAT_INNER(a, b)

/// An authored field of the class being declared.
#define FIELD(member) ::engine::detail::MakeField<Self, &Self::member>(#member)
/// A field every authored record must give; readers report it "missing" otherwise.
#define REQUIRED_FIELD(member) ::engine::detail::MakeField<Self, &Self::member>(#member, true)
/// A field whose key in files differs from the member's name (file formats with their own
/// spelling, e.g. "delay_s").
#define FIELD_AS(member, key) ::engine::detail::MakeField<Self, &Self::member>(key)
/// A callable operation (no argument, or one int, float, bool, std::string or declared enum,
/// which content names by member).
#define OPERATION(member) ::engine::detail::MakeOperation<Self, &Self::member>(#member)

#define KEYHOLE_REFLECT(Type, BaseType, ...)                                \
    template <>                                                             \
    const ::engine::TypeInfo& engine::Reflection<Type>::Get() {             \
        using Self [[maybe_unused]] = Type;                                 \
        static const ::engine::TypeInfo info =                              \
            ::engine::TypeInfo::Make<Type, BaseType>(#Type, {__VA_ARGS__}); \
        return info;                                                        \
    }                                                                       \
    static const bool KEYHOLE_CAT(keyholeReflected, __COUNTER__) =          \
        ::engine::TypeRegistry::Register(::engine::TypeInfoOf<Type>());

#define KEYHOLE_PARENS ()
#define KEYHOLE_EXPAND(...) \
    KEYHOLE_EXPAND4(KEYHOLE_EXPAND4(KEYHOLE_EXPAND4(KEYHOLE_EXPAND4(__VA_ARGS__))))
#define KEYHOLE_EXPAND4(...) \
    KEYHOLE_EXPAND3(KEYHOLE_EXPAND3(KEYHOLE_EXPAND3(KEYHOLE_EXPAND3(__VA_ARGS__))))
#define KEYHOLE_EXPAND3(...) \
    KEYHOLE_EXPAND2(KEYHOLE_EXPAND2(KEYHOLE_EXPAND2(KEYHOLE_EXPAND2(__VA_ARGS__))))
#define KEYHOLE_EXPAND2(...) \
    KEYHOLE_EXPAND1(KEYHOLE_EXPAND1(KEYHOLE_EXPAND1(KEYHOLE_EXPAND1(__VA_ARGS__))))
#define KEYHOLE_EXPAND1(...) __VA_ARGS__
#define KEYHOLE_FOR_EACH(macro, arg, ...) \
    __VA_OPT__(KEYHOLE_EXPAND(KEYHOLE_FOR_EACH_HELPER(macro, arg, __VA_ARGS__)))
#define KEYHOLE_FOR_EACH_HELPER(macro, arg, a1, ...) \
    macro(arg, a1) __VA_OPT__(KEYHOLE_FOR_EACH_AGAIN KEYHOLE_PARENS(macro, arg, __VA_ARGS__))
#define KEYHOLE_FOR_EACH_AGAIN() KEYHOLE_FOR_EACH_HELPER

#define KEYHOLE_ENUM_ENTRY(Type, member) \
    ::engine::EnumInfo::Entry{#member, static_cast<std::int64_t>(Type::member)},

/// Declares the member names of enum Type once (the loader and the save use the names).
#define KEYHOLE_ENUM(Type, ...)                                                \
    template <>                                                                \
    const ::engine::EnumInfo& engine::EnumInfoOf<Type>() {                     \
        static const ::engine::EnumInfo info(                                  \
            #Type, {KEYHOLE_FOR_EACH(KEYHOLE_ENUM_ENTRY, Type, __VA_ARGS__)}); \
        return info;                                                           \
    }

#define KEYHOLE_UNPAREN(...) __VA_ARGS__
#define KEYHOLE_ENUM_NAMED_ENTRY_II(Type, member, text) \
    ::engine::EnumInfo::Entry{text, static_cast<std::int64_t>(Type::member)},
#define KEYHOLE_ENUM_NAMED_ENTRY_I(...) KEYHOLE_ENUM_NAMED_ENTRY_II(__VA_ARGS__)
#define KEYHOLE_ENUM_NAMED_ENTRY(Type, pair) KEYHOLE_ENUM_NAMED_ENTRY_I(Type, KEYHOLE_UNPAREN pair)

/// As KEYHOLE_ENUM, with the name of each member given: (Member, "name") pairs.
#define KEYHOLE_ENUM_NAMED(Type, ...)                                                \
    template <>                                                                      \
    const ::engine::EnumInfo& engine::EnumInfoOf<Type>() {                           \
        static const ::engine::EnumInfo info(                                        \
            #Type, {KEYHOLE_FOR_EACH(KEYHOLE_ENUM_NAMED_ENTRY, Type, __VA_ARGS__)}); \
        return info;                                                                 \
    }
