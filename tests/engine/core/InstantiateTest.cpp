/*
 * Checks how World::Instantiate copies an object tree and how Ref behaves once its target is
 * destroyed. Copying works through the reflected fields of the components, so the types here are
 * declared to reflection, except for one left out on purpose. References to objects inside the
 * copied tree must lead to their copies, and those to objects outside must stay as they are.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Harness.h"
#include "engine/reflect/Reflect.h"

namespace instantiate_test {

struct Slot {
    engine::Ref<engine::Object> objTarget;
    int iCount = 0;
};

class Linker : public engine::Component {
  public:
    float fSpeed = 1;
    engine::Ref<engine::Object> objSelf;
    engine::Ref<engine::Object> objOutside;
    engine::Ref<Linker> other;
    std::vector<engine::Ref<engine::Object>> objList;
    Slot slot;
    std::vector<Slot> slots;
    // Not in the field list below, so it is not copied; its value in a copy comes from that copy's
    // own OnCreate. It would be 1, the default of fSpeed, if the hook ran before the fields were
    // set.
    int created = 0;
    void OnCreate() override { created = static_cast<int>(fSpeed); }
};

class Unreflected : public engine::Component {};

}  // namespace instantiate_test

KEYHOLE_REFLECT(instantiate_test::Slot, void, FIELD(objTarget), FIELD(iCount))
KEYHOLE_REFLECT(instantiate_test::Linker, engine::Component, FIELD(fSpeed), FIELD(objSelf),
                FIELD(objOutside), FIELD(other), FIELD(objList), FIELD(slot), FIELD(slots))

namespace engine {
namespace {

using instantiate_test::Linker;

TEST(InstantiateTest, CopiesTreeFieldsAndRemapsInnerReferences) {
    Harness harness;
    World& world = harness.GetWorld();
    Object* outside = world.CreateObject("Outside");
    Object* parent = world.CreateObject("Parent");
    Object* tpl = world.CreateObject("Template");
    tpl->SetActive(false);
    Object* child = world.CreateObject("Child", tpl);
    child->GetTransform()->SetLocalPosition({1, 2, 0});
    auto* a = tpl->AddComponent<Linker>();
    auto* b = child->AddComponent<Linker>();
    a->fSpeed = 7;
    a->objSelf = tpl;
    a->objOutside = outside;
    a->other = b;
    // Mixes an inner and an outer target in one list, so remapping has to be decided for each
    // element. slot and slots below repeat this for a record and for a list of records.
    a->objList = {Ref<Object>(child), Ref<Object>(outside)};
    a->slot.objTarget = child;
    a->slot.iCount = 3;
    a->slots = {{Ref<Object>(tpl), 1}};
    b->SetEnabled(false);

    Object* copy = world.Instantiate(tpl, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_FALSE(copy->ActiveSelf());
    // The copy takes over the inactive state of the template, so it is switched on before the
    // result of OnCreate is checked.
    copy->SetActive(true);
    auto* ca = copy->GetComponent<Linker>();
    Object* cchild = copy->Find("Child");
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cchild, nullptr);
    auto* cb = cchild->GetComponent<Linker>();
    EXPECT_EQ(ca->fSpeed, 7);
    EXPECT_EQ(ca->created, 7);  // fields were in place before OnCreate
    EXPECT_EQ(ca->objSelf.Get(), copy);
    EXPECT_EQ(ca->objOutside.Get(), outside);
    EXPECT_EQ(ca->other.Get(), cb);
    EXPECT_EQ(ca->objList[0].Get(), cchild);
    EXPECT_EQ(ca->objList[1].Get(), outside);
    EXPECT_EQ(ca->slot.objTarget.Get(), cchild);
    EXPECT_EQ(ca->slot.iCount, 3);
    EXPECT_EQ(ca->slots[0].objTarget.Get(), copy);
    EXPECT_FALSE(cb->Enabled());
    EXPECT_EQ(cchild->GetTransform()->LocalPosition(), (Vec3{1, 2, 0}));
    // The template is untouched.
    EXPECT_EQ(a->other.Get(), b);
}

// The object is still copied; only the component that reflection does not know is left out, with a
// log line. A null template gives a null result.
TEST(InstantiateTest, UnreflectedComponentsAreReportedAndSkipped) {
    Harness harness;
    LogCapture log;
    Object* tpl = harness.GetWorld().CreateObject("T");
    tpl->AddComponent<instantiate_test::Unreflected>();
    Object* copy = harness.GetWorld().Instantiate(tpl);
    EXPECT_EQ(copy->GetComponent<instantiate_test::Unreflected>(), nullptr);
    EXPECT_TRUE(log.Contains("not reflected"));
    EXPECT_EQ(harness.GetWorld().Instantiate(nullptr), nullptr);
}

TEST(RefTest, ReadsAbsentAfterDestroyAndNeverComesBack) {
    Harness harness;
    World& world = harness.GetWorld();
    Object* o = world.CreateObject("A");
    auto* l = o->AddComponent<Linker>();
    Ref<Object> ro(o);
    Ref<Linker> rl(l);
    // Converts to a reference of the base type, which must go absent together with the original
    // one.
    Ref<Component> base = rl;
    EXPECT_TRUE(ro == o);
    EXPECT_EQ(base.Get(), l);
    EXPECT_EQ(rl->fSpeed, 1);
    world.Destroy(o);
    // Destroy takes effect within a frame, so the references are tested only after this step.
    harness.Step();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rl);
    EXPECT_FALSE(base);
    EXPECT_TRUE(ro == nullptr);
    // A new object at possibly the same address is not the old one.
    Object* fresh = world.CreateObject("B");
    EXPECT_NE(ro.Get(), fresh);
    EXPECT_FALSE(Ref<Object>(nullptr));
}

}  // namespace
}  // namespace engine
