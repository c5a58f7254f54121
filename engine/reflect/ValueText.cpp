#include "engine/reflect/ValueText.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}
std::string Tuple(const char* name, std::initializer_list<double> values) {
    std::string out = name;
    out += '(';
    bool first = true;
    for (double v : values) {
        if (!first) out += ", ";
        first = false;
        out += Number(v);
    }
    out += ')';
    return out;
}
}  // namespace

std::string ValueText::PathOf(const Object& object) {
    std::vector<const Object*> chain;
    for (const Object* o = &object; o; o = o->Parent()) chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->Name();
    }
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
        case ValueKind::String: {
            std::string out(1, '"');
            out += *static_cast<const std::string*>(value);
            out += '"';
            return out;
        }
        case ValueKind::Enum: {
            std::int64_t v = type.getEnum(value);
            const std::string* name = type.enumInfo().NameOf(v);
            return name ? *name : std::to_string(v);
        }
        case ValueKind::Vec2: {
            auto v = *static_cast<const Vec2*>(value);
            return Tuple("", {v.x, v.y});
        }
        case ValueKind::Vec3: {
            auto v = *static_cast<const Vec3*>(value);
            return Tuple("", {v.x, v.y, v.z});
        }
        case ValueKind::Color: {
            auto c = *static_cast<const Color*>(value);
            return Tuple("rgba", {c.r, c.g, c.b, c.a});
        }
        case ValueKind::Quat: {
            Vec3 e = static_cast<const Quat*>(value)->EulerAngles();
            return Tuple("euler", {e.x, e.y, e.z});
        }
        case ValueKind::ObjectRef: {
            Object* o = type.getObject(value);
            return o ? PathOf(*o) : "none";
        }
        case ValueKind::ComponentRef: {
            Component* c = type.getComponent(value);
            if (!c) return "none";
            const TypeInfo* info = TypeRegistry::TypeOf(*c);
            std::string out = PathOf(*c->GetObject());
            out += '#';
            out += info ? info->Name() : std::string("?");
            return out;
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
            out += ']';
            return out;
        }
        case ValueKind::Record: {
            std::string out = "{";
            bool first = true;
            type.record().ForEachField([&](const FieldInfo& f) {
                if (!first) out += ", ";
                first = false;
                out += f.name;
                out += ": ";
                out += Format(f.Type(), f.Get(value));
            });
            out += '}';
            return out;
        }
    }
    return "?";
}

std::string ValueText::FormatFields(const TypeInfo& info, const void* instance) {
    std::string out;
    info.ForEachField([&](const FieldInfo& f) {
        out += f.name;
        out += ": ";
        out += Format(f.Type(), f.Get(instance));
        out += '\n';
    });
    return out;
}

}  // namespace engine
