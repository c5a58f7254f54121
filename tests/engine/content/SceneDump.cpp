/*
 * Writes object trees as plain text, so that the state of two scenes can be compared as strings.
 * Each object gets a line with its name and local transform, then a line for each further
 * component with its reflected fields, then its children, indented one step deeper. Field values
 * are printed by their reflected kind, with lists and records handled by recursion. References
 * appear as paths, not addresses, so the text does not depend on where objects lie in memory.
 */
#include "tests/engine/content/SceneDump.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueType.h"

namespace content_test {

using namespace engine;

namespace {
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v == 0 ? 0.0 : v);
    return buf;
}

// Climbs from the object to its root and puts each parent's name in front: C under B under A gives
// "A/B/C".
std::string PathOf(const Object* o) {
    std::string p = o->Name();
    for (const Object* a = o->Parent(); a; a = a->Parent()) p = a->Name() + "/" + p;
    return p;
}

// `v` must point to a value of exactly the type that `t` describes, because the casts below are
// not checked.
std::string Value(const ValueType& t, const void* v) {
    switch (t.kind) {
        case ValueKind::Bool:
            return *static_cast<const bool*>(v) ? "true" : "false";
        case ValueKind::Int:
            return std::to_string(*static_cast<const int*>(v));
        case ValueKind::Float:
            return Num(*static_cast<const float*>(v));
        case ValueKind::Double:
            return Num(*static_cast<const double*>(v));
        case ValueKind::String:
            return "\"" + *static_cast<const std::string*>(v) + "\"";
        case ValueKind::Enum: {
            // A number that has no name in the enum gives null here and prints as "?".
            const std::string* n = t.enumInfo().NameOf(t.getEnum(v));
            return n ? *n : "?";
        }
        case ValueKind::Vec2: {
            auto p = *static_cast<const Vec2*>(v);
            return "(" + Num(p.x) + "," + Num(p.y) + ")";
        }
        case ValueKind::Vec3: {
            auto p = *static_cast<const Vec3*>(v);
            return "(" + Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + ")";
        }
        case ValueKind::Color: {
            auto c = *static_cast<const Color*>(v);
            return "rgba(" + Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a) + ")";
        }
        case ValueKind::Quat: {
            Vec3 e = static_cast<const Quat*>(v)->EulerAngles();
            return "euler(" + Num(e.x) + "," + Num(e.y) + "," + Num(e.z) + ")";
        }
        case ValueKind::ObjectRef: {
            // Prints only where the target is and does not go into it, so objects that refer to
            // each other cannot cause endless recursion.
            Object* o = t.getObject(v);
            return o ? "@" + PathOf(o) : "null";
        }
        case ValueKind::ComponentRef: {
            Component* c = t.getComponent(v);
            if (!c) return "null";
            // A component of type T on object B under A prints as "@A/B#T"; a type the registry
            // does not know gives "?" after the "#".
            const TypeInfo* info = TypeRegistry::TypeOf(*c);
            return "@" + PathOf(c->GetObject()) + "#" + (info ? info->Name() : "?");
        }
        case ValueKind::Asset: {
            // Names the asset by its path only, so a changed asset file does not show in the dump.
            auto a = t.getAsset(v);
            return a ? "asset:" + a->AssetPath() : "null";
        }
        case ValueKind::List: {
            std::string out = "[";
            // `at` is called with a non-const pointer, hence the cast; the elements are only read.
            void* list = const_cast<void*>(v);
            for (std::size_t i = 0; i < t.size(v); ++i)
                out += (i ? "," : "") + Value(t.element(), t.at(list, i));
            return out + "]";
        }
        case ValueKind::Record: {
            // Each field ends in a semicolon, the last one too: a=1 and b=2 give "{a=1;b=2;}".
            std::string out = "{";
            t.record().ForEachField(
                [&](const FieldInfo& f) { out += f.name + "=" + Value(f.Type(), f.Get(v)) + ";"; });
            return out + "}";
        }
    }
    // Reached only by a kind without a case. With no default label, the compiler can warn when a
    // new kind is added.
    return "?";
}

// Appends to `out` and visits an object before its children, so line order follows the tree.
void Dump(const Object* o, int depth, std::string& out) {
    const Transform* t = o->GetTransform();
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    // Value takes addresses, so the transform's parts are first held in locals.
    Vec3 pos = t->LocalPosition(), scale = t->LocalScale();
    Quat rot = t->LocalRotation();
    out += indent + o->Name() + (o->ActiveSelf() ? "" : " [inactive]") + " pos" +
           Value(ValueTypeOf<Vec3>(), &pos) + " rot" + Value(ValueTypeOf<Quat>(), &rot) + " scale" +
           Value(ValueTypeOf<Vec3>(), &scale) + "\n";
    // Starts at 1, leaving out the component at index 0; the transform is already on the object's
    // own line.
    for (std::size_t i = 1; i < o->ComponentCount(); ++i) {
        const Component* c = o->GetComponentAt(i);
        const TypeInfo* info = TypeRegistry::TypeOf(*c);
        out += indent + "  #" + (info ? info->Name() : "?") + (c->Enabled() ? "" : " [disabled]");
        // An unregistered component still gets its "#?" line, but without fields.
        if (info)
            info->ForEachField([&](const FieldInfo& f) {
                out += " " + f.name + "=" + Value(f.Type(), f.Get(static_cast<const void*>(c)));
            });
        out += "\n";
    }
    for (std::size_t i = 0; i < t->ChildCount(); ++i)
        Dump(t->GetChild(i)->GetObject(), depth + 1, out);
}
}  // namespace

// Keeps the order of `roots`, so the same trees in another order give different text. The pointers
// must not be null; an empty list gives an empty string.
std::string DumpTrees(const std::vector<Object*>& roots) {
    std::string out;
    for (const Object* o : roots) Dump(o, 0, out);
    return out;
}

}  // namespace content_test
