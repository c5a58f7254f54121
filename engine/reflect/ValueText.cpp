/*
 * Turns reflected values into text for people to read. Format picks a branch by value kind through
 * VisitValue and calls itself for list entries and record fields, while FormatFields puts one
 * field after another on lines of their own. References are shown through PathOf, with the type
 * registry supplying the class name of a component. The result is not meant to be read back:
 * numbers are shortened and rotations are shown as angles.
 */
#include "engine/reflect/ValueText.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueVisit.h"

namespace engine {

namespace {
// %g keeps six significant digits, so 0.1f widened to double still shows as 0.1, and 1234567 shows
// as 1.23457e+06.
std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}
// Joins the numbers behind a prefix: "rgba" with 1, 0, 0, 1 gives rgba(1, 0, 0, 1).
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
    // Parents are reached from the child upwards, so the chain is collected first and then walked
    // backwards to put the root in front.
    for (const Object* o = &object; o; o = o->Parent()) chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->Name();
    }
    return path;
}

// `value` must point at a live value of `type`: the branches read through it without a null test.
std::string ValueText::Format(const ValueType& type, const void* value) {
    using V = const void;
    return VisitValue(
        type, value,
        Overloaded{
            [](const bool* v) -> std::string { return *v ? "true" : "false"; },
            [](const int* v) { return std::to_string(*v); },
            [](const float* v) { return Number(*v); },
            [](const double* v) { return Number(*v); },
            [](const std::string* v) { return "\"" + *v + "\""; },
            [](const Vec2* v) {
                return Tuple("", {v->x, v->y});
            },
            [](const Vec3* v) {
                return Tuple("", {v->x, v->y, v->z});
            },
            [](const Color* c) {
                return Tuple("rgba", {c->r, c->g, c->b, c->a});
            },
            [](const Quat* q) {
                const Vec3 e = q->EulerAngles();
                return Tuple("euler", {e.x, e.y, e.z});
            },
            [](EnumView<V> e) {
                const std::int64_t v = e.type.getEnum(e.value);
                const std::string* name = e.type.enumInfo().NameOf(v);
                // A number that matches no member is shown as the number itself.
                return name ? *name : std::to_string(v);
            },
            [](ObjectRefView<V> r) {
                Object* o = r.type.getObject(r.value);
                return o ? PathOf(*o) : std::string("none");
            },
            [](ComponentRefView<V> r) {
                Component* c = r.type.getComponent(r.value);
                if (!c) return std::string("none");
                const TypeInfo* info = TypeRegistry::TypeOf(*c);
                // A component whose class is not registered ends in "#?" instead of a class name.
                return PathOf(*c->GetObject()) + '#' + (info ? info->Name() : std::string("?"));
            },
            [](AssetView<V> a) {
                auto asset = a.type.getAsset(a.value);
                if (!asset) return std::string("none");
                // An asset that is set but has no path is told apart from an empty reference,
                // which shows as "none".
                return asset->AssetPath().empty() ? std::string("(unnamed asset)")
                                                  : asset->AssetPath();
            },
            [](ListView<V> l) {
                std::string out = "[";
                const std::size_t n = l.type.size(l.value);
                for (std::size_t i = 0; i < n; ++i) {
                    if (i) out += ", ";
                    // `at` takes a mutable pointer, so const is cast away; the entry is only read.
                    // A list of the ints 1 and 2 becomes [1, 2].
                    out += Format(l.type.element(), l.type.at(const_cast<void*>(l.value), i));
                }
                return out + ']';
            },
            [](RecordView<V> r) {
                std::string out = "{";
                bool first = true;
                r.type.record().ForEachField([&](const FieldInfo& f) {
                    if (!first) out += ", ";
                    first = false;
                    out += f.name + ": " + Format(f.Type(), f.Get(r.value));
                });
                return out + '}';
            },
        });
}

std::string ValueText::FormatFields(const TypeInfo& info, const void* instance) {
    std::string out;
    // A nested record stays within its field's line, because Format writes it inside braces and
    // not through this method.
    info.ForEachField([&](const FieldInfo& f) {
        out += f.name;
        out += ": ";
        out += Format(f.Type(), f.Get(instance));
        out += '\n';
    });
    return out;
}

}  // namespace engine
