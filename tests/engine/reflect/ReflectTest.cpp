/*
 * Exercises the reflection layer on a set of types declared here, which between them use the
 * supported field kinds. The types are registered by macros at global scope, and the tests then
 * reach them by name or type to list fields, write through untyped pointers, call operations,
 * create components and assets, and copy or print values. Two class templates are registered by
 * hand further down, because they serve as a base class and as a record. Some tests need a harness
 * world, since objects and components live in one; others work on plain instances.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/input/Harness.h"
#include "engine/reflect/Reflect.h"

namespace reflect_test {

// One scoped and one unscoped enum, as both forms must be reflected in the same way.
enum class Mode { release, debug };
enum KIND_OF_ROOM { main_room, puzzle_room };

class KeyRecordData : public engine::Asset {
  public:
    std::string strID;
};

// Exists to be the wrong asset type for a field that holds a KeyRecordData.
class OtherAsset : public engine::Asset {};

struct Entry {
    std::string strName;
    float fWeight = 0;
};

// Base for the inheritance checks: its fields and its operation must also be found through
// Spinner. The calls counter is not registered, so it never shows up in field lists.
class BasePart : public engine::Component {
  public:
    int iBase = 1;
    bool bFlag = false;
    int calls = 0;
    void Ping() { ++calls; }
};

// Holds at least one field of each kind under test, including lists of references, numbers and
// records. The unregistered lastArg records what Say was given.
class Spinner : public BasePart {
  public:
    float fSpeed = 1;
    double dExact = 0;
    std::string strName;
    Mode eMode = Mode::release;
    KIND_OF_ROOM eKind = main_room;
    engine::Vec2 v2;
    engine::Vec3 v3;
    engine::Color color;
    engine::Quat rot;
    engine::Ref<engine::Object> objTarget;
    engine::Ref<BasePart> part;
    std::shared_ptr<const KeyRecordData> item;
    std::vector<engine::Ref<engine::Object>> objTargets;
    std::vector<int> iValues;
    Entry entry;
    std::vector<Entry> entries;
    std::string lastArg;
    void Flip() { fSpeed = -fSpeed; }
    void SetSpeed(float v) { fSpeed = v; }
    void Say(const std::string& text) { lastArg = text; }
    void Count(int n) { iBase = n; }
};

}  // namespace reflect_test

using namespace reflect_test;

// Registration uses qualified names, but the tests look the types up by the last part alone, such
// as "Spinner".
KEYHOLE_ENUM(reflect_test::Mode, release, debug)
KEYHOLE_ENUM(reflect_test::KIND_OF_ROOM, main_room, puzzle_room)
KEYHOLE_REFLECT(reflect_test::KeyRecordData, engine::Asset, FIELD(strID))
KEYHOLE_REFLECT(reflect_test::Entry, void, FIELD(strName), FIELD(fWeight))
KEYHOLE_REFLECT(reflect_test::BasePart, engine::Component, FIELD(iBase), FIELD(bFlag),
                OPERATION(Ping))
KEYHOLE_REFLECT(reflect_test::Spinner, reflect_test::BasePart, FIELD(fSpeed), FIELD(dExact),
                FIELD(strName), FIELD(eMode), FIELD(eKind), FIELD(v2), FIELD(v3), FIELD(color),
                FIELD(rot), FIELD(objTarget), FIELD(part), FIELD(item), FIELD(objTargets),
                FIELD(iValues), FIELD(entry), FIELD(entries), OPERATION(Flip), OPERATION(SetSpeed),
                OPERATION(Say), OPERATION(Count))

namespace engine {
namespace {

TEST(ReflectTest, FieldsAreVisitedInDeclarationOrderBaseFirstWithTheirKinds) {
    const TypeInfo* info = TypeRegistry::Find("Spinner");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Category(), TypeCategory::Component);
    std::vector<std::string> names;
    std::vector<ValueKind> kinds;
    // The walk starts with the base, so iBase and bFlag come before Spinner's own fields. The
    // order is that of the FIELD entries in the registration.
    info->ForEachField([&](const FieldInfo& f) {
        names.push_back(f.name);
        kinds.push_back(f.Type().kind);
    });
    EXPECT_EQ(names,
              (std::vector<std::string>{"iBase", "bFlag", "fSpeed", "dExact", "strName", "eMode",
                                        "eKind", "v2", "v3", "color", "rot", "objTarget", "part",
                                        "item", "objTargets", "iValues", "entry", "entries"}));
    using K = ValueKind;
    EXPECT_EQ(kinds,
              (std::vector<K>{K::Int, K::Bool, K::Float, K::Double, K::String, K::Enum, K::Enum,
                              K::Vec2, K::Vec3, K::Color, K::Quat, K::ObjectRef, K::ComponentRef,
                              K::Asset, K::List, K::List, K::Record, K::List}));
    const FieldInfo* entries = info->FindField("entries");
    ASSERT_NE(entries, nullptr);
    // A list describes its element type in turn. Addresses are compared because a type has a
    // single TypeInfo, whether reached through a field or by name.
    EXPECT_EQ(entries->Type().element().kind, ValueKind::Record);
    EXPECT_EQ(&entries->Type().element().record(), TypeRegistry::Find("Entry"));
    EXPECT_EQ(info->FindField("iBase")->name, "iBase");
    EXPECT_EQ(info->FindField("nope"), nullptr);
    // The relation goes through more than one level, up to the engine's Component, and does not
    // hold from base to derived.
    EXPECT_TRUE(info->IsA(*TypeRegistry::Find("BasePart")));
    EXPECT_TRUE(info->IsA(*TypeRegistry::Find("Component")));
    EXPECT_FALSE(TypeRegistry::Find("BasePart")->IsA(*info));
}

TEST(ReflectTest, EnumsAreNamedOnce) {
    const EnumInfo& mode = EnumInfoOf<Mode>();
    EXPECT_EQ(mode.Name(), "Mode");
    EXPECT_EQ(*mode.NameOf(1), "debug");
    EXPECT_EQ(mode.ValueOf("release"), 0);
    EXPECT_FALSE(mode.ValueOf("Debug").has_value());  // exact, case-sensitive
    EXPECT_EQ(mode.NameOf(7), nullptr);
    Spinner s;
    const FieldInfo* f = TypeInfoOf<Spinner>().FindField("eKind");
    // Get turns the address of the object into the address of the field, and setEnum writes the
    // number 1 there as the enum's own type.
    f->Type().setEnum(f->Get(&s), 1);
    EXPECT_EQ(s.eKind, puzzle_room);
}

TEST(ReflectTest, GenericAccessWritesThroughEveryKind) {
    Harness harness;
    Object* o = harness.GetWorld().CreateObject("O");
    auto* s = o->AddComponent<Spinner>();
    auto* other = o->AddComponent<BasePart>();
    const TypeInfo& info = TypeInfoOf<Spinner>();
    // Get takes an untyped pointer, so this has to be the address of the Spinner, matching the
    // type info used with it.
    void* self = s;
    const ValueType& list = info.FindField("iValues")->Type();
    void* values = info.FindField("iValues")->Get(self);
    // Resizing the empty list gives two zeros; writing 9 at index 1 then leaves {0, 9}.
    list.resize(values, 2);
    *static_cast<int*>(list.at(values, 1)) = 9;
    EXPECT_EQ(s->iValues, (std::vector<int>{0, 9}));

    const FieldInfo* part = info.FindField("part");
    // The setter checks the component's type at run time. A refused value returns false and leaves
    // the earlier reference in place, as the transform shows below.
    EXPECT_TRUE(part->Type().setComponent(part->Get(self), other));
    EXPECT_EQ(s->part.Get(), other);
    EXPECT_FALSE(part->Type().setComponent(part->Get(self), o->GetTransform()));  // not a BasePart
    EXPECT_EQ(s->part.Get(), other);
    EXPECT_EQ(part->Type().targetType(), std::type_index(typeid(BasePart)));

    const FieldInfo* item = info.FindField("item");
    auto data = std::make_shared<KeyRecordData>();
    data->SetAssetPath("items/key.json");
    EXPECT_TRUE(item->Type().setAsset(item->Get(self), data));
    EXPECT_EQ(item->Type().getAsset(item->Get(self))->AssetPath(), "items/key.json");
    // The field accepts its own asset type or refuses; the shared base class Asset is not enough.
    EXPECT_FALSE(item->Type().setAsset(item->Get(self), std::make_shared<OtherAsset>()));

    // A record needs no object or world: a local variable can be written through its type info.
    const TypeInfo* record = TypeRegistry::Find("Entry");
    Entry e;
    *static_cast<float*>(record->FindField("fWeight")->Get(&e)) = 2.5f;
    EXPECT_EQ(e.fWeight, 2.5f);
}

TEST(ReflectTest, ComponentsAreMadeByNameAndOperationsCalledByName) {
    Harness harness;
    LogCapture log;
    Object* o = harness.GetWorld().CreateObject("O");
    Component* c = TypeRegistry::AddComponent(*o, "Spinner");
    ASSERT_NE(c, nullptr);
    auto* s = dynamic_cast<Spinner*>(c);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(TypeRegistry::Invoke(*s, "Flip"));
    EXPECT_EQ(s->fSpeed, -1);
    // The argument must fit the operation's parameter: a float here, an int for Count, a
    // std::string for Say. Passing 3 to Say further down returns false rather than converting.
    EXPECT_TRUE(TypeRegistry::Invoke(*s, "SetSpeed", 2.5f));
    EXPECT_EQ(s->fSpeed, 2.5f);
    EXPECT_TRUE(TypeRegistry::Invoke(*s, "Count", 4));
    EXPECT_EQ(s->iBase, 4);
    EXPECT_TRUE(TypeRegistry::Invoke(*s, "Say", std::string("hi")));
    EXPECT_EQ(s->lastArg, "hi");
    EXPECT_TRUE(TypeRegistry::Invoke(*s, "Ping"));  // inherited
    EXPECT_EQ(s->calls, 1);
    EXPECT_FALSE(TypeRegistry::Invoke(*s, "Say", 3));
    EXPECT_FALSE(TypeRegistry::Invoke(*s, "Missing"));
    EXPECT_EQ(TypeRegistry::AddComponent(*o, "NoSuchType"), nullptr);
    // Being registered or known by name is not enough: Transform cannot be added this way, and
    // Entry is a record, not a component.
    EXPECT_EQ(TypeRegistry::AddComponent(*o, "Transform"), nullptr);
    EXPECT_EQ(TypeRegistry::AddComponent(*o, "Entry"), nullptr);
    // Unknown names return null or false and also leave a log line that contains the name.
    EXPECT_TRUE(log.Contains("NoSuchType"));
    EXPECT_TRUE(log.Contains("Missing"));
}

TEST(ReflectTest, AssetsAreMadeByTypeAndResolvedThroughTheInstalledResolver) {
    const TypeInfo* info = TypeRegistry::Find("KeyRecordData");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Category(), TypeCategory::Asset);
    auto made = info->CreateAsset();
    ASSERT_NE(dynamic_cast<KeyRecordData*>(made.get()), nullptr);
    LogCapture log;
    // With no resolver installed, resolving gives null.
    EXPECT_EQ(Asset::Resolve(typeid(KeyRecordData), "items/a.json"), nullptr);
    Asset::SetResolver(
        [](std::type_index type, const std::string& path) -> std::shared_ptr<const Asset> {
            // A resolver is asked for a type and a path together, and answers null for types it
            // does not serve.
            if (type != typeid(KeyRecordData)) return nullptr;
            auto a = std::make_shared<KeyRecordData>();
            a->SetAssetPath(path);
            return a;
        });
    auto resolved = Asset::Resolve(typeid(KeyRecordData), "items/a.json");
    ASSERT_NE(resolved, nullptr);
    EXPECT_EQ(resolved->AssetPath(), "items/a.json");
    // The resolver is shared by the whole process, so it is removed again to keep later tests from
    // getting assets out of it.
    Asset::SetResolver(nullptr);
}

TEST(ReflectTest, CopyFieldsCopiesValuesListsAndRecords) {
    Spinner a, b;
    a.iBase = 5;
    a.fSpeed = 3;
    a.strName = "x";
    a.eMode = Mode::debug;
    a.iValues = {1, 2};
    a.entries = {{"e", 1.5f}};
    // The destination comes first and the source second. Fields inherited from BasePart are copied
    // too, as iBase shows.
    TypeInfoOf<Spinner>().CopyFields(&b, &a);
    EXPECT_EQ(b.iBase, 5);
    EXPECT_EQ(b.fSpeed, 3);
    EXPECT_EQ(b.strName, "x");
    EXPECT_EQ(b.eMode, Mode::debug);
    EXPECT_EQ(b.iValues, a.iValues);
    EXPECT_EQ(b.entries[0].strName, "e");
}

}  // namespace
}  // namespace engine

#include "engine/reflect/ValueText.h"

namespace engine {
namespace {

TEST(ValueTextTest, FormatsEveryKindReadably) {
    Harness harness;
    Object* root = harness.GetWorld().CreateObject("Root");
    Object* child = harness.GetWorld().CreateObject("Child", root);
    auto* s = child->AddComponent<Spinner>();
    s->eMode = Mode::debug;
    s->objTarget = root;
    // The component refers to itself, so the text must print a reference and not descend into the
    // fields again.
    s->part = s;
    s->iValues = {1, 2};
    s->entry = {"e", 0.5f};
    auto data = std::make_shared<KeyRecordData>();
    data->SetAssetPath("items/key.json");
    s->item = data;
    std::string text = ValueText::FormatFields(TypeInfoOf<Spinner>(), s);
    EXPECT_NE(text.find("eMode: debug\n"), std::string::npos) << text;
    // An object prints as its path from the root, and a component adds # and its type name, as in
    // Root/Child#Spinner. Assets print their path, and strings inside a record are quoted.
    EXPECT_NE(text.find("objTarget: Root\n"), std::string::npos);
    EXPECT_NE(text.find("part: Root/Child#Spinner\n"), std::string::npos);
    EXPECT_NE(text.find("item: items/key.json\n"), std::string::npos);
    EXPECT_NE(text.find("iValues: [1, 2]\n"), std::string::npos);
    EXPECT_NE(text.find("entry: {strName: \"e\", fWeight: 0.5}\n"), std::string::npos);
    // Position 0 means that the text begins with this field, not merely that it contains it.
    EXPECT_EQ(text.find("iBase"), 0u);  // base fields first
}

}  // namespace
}  // namespace engine

namespace reflect_test {

// A record template: its list holds whatever T is, so each instantiation needs a type description
// of its own.
template <class T>
struct Listed {
    int iCurrentIndex = 0;
    std::vector<T> _list;
};

// Takes the deriving class as its argument, as Manager does, so each such class gets a separate
// base type.
template <class T>
class Single : public engine::Component {
  public:
    bool isDontDestroyMe = false;
};

class Manager : public Single<Manager> {
  public:
    Listed<std::shared_ptr<const KeyRecordData>> items;
};

}  // namespace reflect_test

// The registration macro is given one concrete type at a time, so a template is described by a
// partial specialisation of Reflection, which covers every T at once.
template <class T>
struct engine::Reflection<reflect_test::Listed<T>> {
    static const engine::TypeInfo& Get() {
        using Self = reflect_test::Listed<T>;
        // The function-local static builds the description on first use and keeps one per T, so
        // references to it stay valid. All instantiations share the name "Listed".
        static const engine::TypeInfo info =
            engine::TypeInfo::Make<Self, void>("Listed", {FIELD(iCurrentIndex), FIELD(_list)});
        return info;
    }
};

template <class T>
struct engine::Reflection<reflect_test::Single<T>> {
    static const engine::TypeInfo& Get() {
        using Self = reflect_test::Single<T>;
        // Naming Component as the base is what lets a class derived from this template count as a
        // component.
        static const engine::TypeInfo info =
            engine::TypeInfo::Make<Self, engine::Component>("Single", {FIELD(isDontDestroyMe)});
        return info;
    }
};

// Manager is a concrete class, so the macro works again, with the template instance as its base.
KEYHOLE_REFLECT(reflect_test::Manager, reflect_test::Single<reflect_test::Manager>, FIELD(items))

namespace engine {
namespace {

TEST(ReflectTemplateTest, ClassTemplatesServeAsBasesAndRecords) {
    const TypeInfo* info = TypeRegistry::Find("Manager");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    // Fields() also includes the inherited ones, base first, so the template's flag precedes
    // items.
    for (const FieldInfo* f : info->Fields()) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"isDontDestroyMe", "items"}));
    const ValueType& items = info->FindField("items")->Type();
    ASSERT_EQ(items.kind, ValueKind::Record);
    // The description nests: items is a record, its _list is a list, and the elements are assets
    // because T is a shared pointer to KeyRecordData.
    const FieldInfo* list = items.record().FindField("_list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Type().element().kind, ValueKind::Asset);
    EXPECT_TRUE(info->CanCreateComponent());
}

}  // namespace
}  // namespace engine
