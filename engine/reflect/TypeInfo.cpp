/*
 * Answers lookups on a reflected class and acts on instances given only as void*, following the
 * chain of base declarations. Lookups climb from the derived class and stop at the first match,
 * while copying and remapping visit fields from the base down through ForEachField. Remapping is
 * recursive: RemapRefs passes each field to RemapValueRefs, which calls itself for list elements
 * and RemapRefs for nested records. Instance pointers are cast unchecked, so the caller must pair
 * them with the right TypeInfo.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/ValueVisit.h"

namespace engine {

std::vector<const FieldInfo*> TypeInfo::Fields() const {
    std::vector<const FieldInfo*> out;
    // The pointers refer into the fields vectors of this TypeInfo and its bases, so they are valid
    // only while those live.
    ForEachField([&](const FieldInfo& f) { out.push_back(&f); });
    return out;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base->ForEachField(fn);
    for (const FieldInfo& f : fields) fn(f);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // A derived field hides a base field of the same name here, although ForEachField still visits
    // both.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const OperationInfo& op : t->operations)
            if (op.name == operationName) return &op;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

Component* TypeInfo::CreateComponent(Object& object) const {
    // The maker is also null for abstract components, those without a default constructor, and
    // Component and Transform themselves.
    if (!makeComponent) {
        Log::Error("Type '" + name + "' cannot be added as a component");
        return nullptr;
    }
    return makeComponent(object);
}

std::shared_ptr<Asset> TypeInfo::CreateAsset() const {
    // Unlike CreateComponent, this logs nothing, so the caller has to handle null, which abstract
    // assets give too.
    return makeAsset ? makeAsset() : nullptr;
}

void TypeInfo::CopyFields(void* dst, const void* src) const {
    ForEachField([&](const FieldInfo& f) { f.Type().copy(f.Get(dst), f.Get(src)); });
}

void RemapValueRefs(const ValueType& type, void* value,
                    const std::function<Object*(Object*)>& mapObject,
                    const std::function<Component*(Component*)>& mapComponent) {
    VisitValue(type, value,
               Overloaded{
                   [&](ObjectRefView<void> r) {
                       // Null references are skipped, so mapObject is never called with null from
                       // here.
                       if (Object* o = r.type.getObject(r.value))
                           r.type.setObject(r.value, mapObject(o));
                   },
                   [&](ComponentRefView<void> r) {
                       Component* c = r.type.getComponent(r.value);
                       if (!c) return;
                       Component* mapped = mapComponent(c);
                       // An unchanged mapping needs no write. A refused one is logged and the
                       // remap carries on with the remaining values.
                       if (mapped != c && !r.type.setComponent(r.value, mapped))
                           Log::Error("Reference remap found a component of another type");
                   },
                   [&](ListView<void> l) {
                       // All elements share one kind, so a list of 1000 floats is dismissed by
                       // this single check. Nested lists and records go on, since references may
                       // lie deeper inside them.
                       const ValueKind element = l.type.element().kind;
                       if (element != ValueKind::ObjectRef && element != ValueKind::ComponentRef &&
                           element != ValueKind::List && element != ValueKind::Record)
                           return;
                       const std::size_t n = l.type.size(l.value);
                       for (std::size_t i = 0; i < n; ++i)
                           RemapValueRefs(l.type.element(), l.type.at(l.value, i), mapObject,
                                          mapComponent);
                   },
                   [&](RecordView<void> r) {
                       r.type.record().RemapRefs(r.value, mapObject, mapComponent);
                   },
                   // Values without references, enums and assets stay as they are.
                   [](EnumView<void>) {},
                   [](AssetView<void>) {},
                   [](auto*) {},
               });
}

void TypeInfo::RemapRefs(void* instance, const std::function<Object*(Object*)>& mapObject,
                         const std::function<Component*(Component*)>& mapComponent) const {
    ForEachField([&](const FieldInfo& f) {
        RemapValueRefs(f.Type(), f.Get(instance), mapObject, mapComponent);
    });
}

bool TypeInfo::Invoke(void* instance, std::string_view operationName,
                      const OperationArg& arg) const {
    const OperationInfo* op = FindOperation(operationName);
    if (!op) {
        Log::Error("Type '" + name + "' has no operation '" + std::string(operationName) + "'");
        return false;
    }
    // Numeric arguments convert: 2.7f given to an int operation calls it with 2. Text for a
    // number, or an unknown enum member name, is refused before the method runs.
    if (!op->invoke(instance, arg)) {
        Log::Error("Operation '" + name + "." + op->name + "' got an argument it does not take");
        return false;
    }
    return true;
}

namespace detail {
std::string ShortTypeName(const char* qualified) {
    std::string s = qualified;
    // For "game::Door" the last colon is at index 5, so the name starts at 6 and is "Door".
    auto colon = s.rfind(':');
    return colon == std::string::npos ? s : s.substr(colon + 1);
}

// Ownership moves to the object; the caller gets back a plain pointer.
Component* AttachNew(Object& object, std::unique_ptr<Component> component) {
    return object.AttachComponent(std::move(component));
}
}  // namespace detail

}  // namespace engine
