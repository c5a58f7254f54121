#include "engine/reflect/ValueText.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}
}  // namespace

std::string ValueText::PathOf(const Object& object) {
    std::string path = object.Name();
    for (const Object* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

std::string ValueText::Format(const ValueType& type, const void* value) {
    switch (type.kind) {
        case ValueKind::Bool:
            return *static_cast<const bool*>(value) ? "true" : "false";
        case ValueKind::Int:
            return std::to_string(*static_cast<const int*>(value));
        case ValueKind::Float:
            return Number(*static_cast<const float*>(value));
        case ValueKind::Double:
            return Number(*static_cast<const double*>(value));
        case ValueKind::String:
            return "\"" + *static_cast<const std::string*>(value) + "\"";
        case ValueKind::Enum: {
            std::int64_t v = type.getEnum(value);
            const std::string* name = type.enumInfo().NameOf(v);
            return name ? *name : std::to_string(v);
        }
        case ValueKind::Vec2: {
            auto v = *static_cast<const Vec2*>(value);
            return "(" + Number(v.x) + ", " + Number(v.y) + ")";
        }
        case ValueKind::Vec3: {
            auto v = *static_cast<const Vec3*>(value);
            return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
        }
        case ValueKind::Color: {
            auto c = *static_cast<const Color*>(value);
            return "rgba(" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + ", " +
                   Number(c.a) + ")";
        }
        case ValueKind::Quat: {
            Vec3 e = static_cast<const Quat*>(value)->EulerAngles();
            return "euler(" + Number(e.x) + ", " + Number(e.y) + ", " + Number(e.z) + ")";
        }
        case ValueKind::ObjectRef: {
            Object* o = type.getObject(value);
            return o ? PathOf(*o) : "none";
        }
        case ValueKind::ComponentRef: {
            Component* c = type.getComponent(value);
            if (!c) return "none";
            const TypeInfo* info = TypeRegistry::TypeOf(*c);
            return PathOf(*c->GetObject()) + "#" + (info ? info->Name() : "?");
        }
        case ValueKind::Asset: {
            auto a = type.getAsset(value);
            return a ? (a->AssetPath().empty() ? "(unnamed asset)" : a->AssetPath()) : "none";
        }
        case ValueKind::List: {
            std::string out = "[";
            std::size_t n = type.size(value);
            for (std::size_t i = 0; i < n; ++i) {
                if (i) out += ", ";
                out += Format(type.element(), type.at(const_cast<void*>(value), i));
            }
            return out + "]";
        }
        case ValueKind::Record: {
            std::string out = "{";
            bool first = true;
            type.record().ForEachField([&](const FieldInfo& f) {
                if (!first) out += ", ";
                first = false;
                out += f.name + ": " + Format(f.Type(), f.Get(value));
            });
            return out + "}";
        }
    }
    return "?";
}

std::string ValueText::FormatFields(const TypeInfo& info, const void* instance) {
    std::string out;
    info.ForEachField([&](const FieldInfo& f) {
        out += f.name + ": " + Format(f.Type(), f.Get(instance)) + "\n";
    });
    return out;
}

}  // namespace engine
