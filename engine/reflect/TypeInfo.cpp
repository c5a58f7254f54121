#include "engine/reflect/TypeInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

std::vector<const FieldInfo*> TypeInfo::Fields() const {
    std::vector<const FieldInfo*> out;
    ForEachField([&](const FieldInfo& f) { out.push_back(&f); });
    return out;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base->ForEachField(fn);
    for (const FieldInfo& f : fields) fn(f);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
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
    if (!makeComponent) {
        Log::Error("Type '" + name + "' cannot be added as a component");
        return nullptr;
    }
    return makeComponent(object);
}

std::shared_ptr<Asset> TypeInfo::CreateAsset() const {
    return makeAsset ? makeAsset() : nullptr;
}

void TypeInfo::CopyFields(void* dst, const void* src) const {
    ForEachField([&](const FieldInfo& f) { f.Type().copy(f.Get(dst), f.Get(src)); });
}

void RemapValueRefs(const ValueType& type, void* value,
                    const std::function<Object*(Object*)>& mapObject,
                    const std::function<Component*(Component*)>& mapComponent) {
    switch (type.kind) {
        case ValueKind::ObjectRef:
            if (Object* o = type.getObject(value)) type.setObject(value, mapObject(o));
            break;
        case ValueKind::ComponentRef:
            if (Component* c = type.getComponent(value)) {
                Component* mapped = mapComponent(c);
                if (mapped != c && !type.setComponent(value, mapped))
                    Log::Error("Reference remap found a component of another type");
            }
            break;
        case ValueKind::List: {
            const ValueType& element = type.element();
            if (element.kind != ValueKind::ObjectRef && element.kind != ValueKind::ComponentRef &&
                element.kind != ValueKind::List && element.kind != ValueKind::Record)
                break;
            std::size_t n = type.size(value);
            for (std::size_t i = 0; i < n; ++i)
                RemapValueRefs(element, type.at(value, i), mapObject, mapComponent);
            break;
        }
        case ValueKind::Record:
            type.record().RemapRefs(value, mapObject, mapComponent);
            break;
        default:
            break;
    }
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
    if (!op->invoke(instance, arg)) {
        Log::Error("Operation '" + name + "." + op->name + "' got an argument it does not take");
        return false;
    }
    return true;
}

namespace detail {
std::string ShortTypeName(const char* qualified) {
    std::string s = qualified;
    auto colon = s.rfind(':');
    return colon == std::string::npos ? s : s.substr(colon + 1);
}

Component* AttachNew(Object& object, std::unique_ptr<Component> component) {
    return object.AttachComponent(std::move(component));
}
}  // namespace detail

}  // namespace engine
