/*
 * Checks scene loading, then transforms and component queries. Builder functions registered by
 * name fill a scene, and a load swaps the active scene for the new one while persistent objects
 * stay. The Recorder journal shows the order in which the old scene is taken down and the new one
 * brought up. Builders and the file loader are registered through static calls, so they are not
 * tied to one harness; the suite registers its builders once for all its tests.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/core/Recorder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Harness.h"

namespace engine {
namespace {

using testing_support::Recorder;
using testing_support::TakeJournal;

class SceneTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Returns a builder that remembers its label: "a" makes aRoot with a recorder a, and below
        // it Child with a recorder aChild. Returning true reports success.
        auto build = [](const char* label) {
            return [label](World& world, Scene&) {
                Object* root = world.CreateObject(std::string(label) + "Root");
                auto* r = root->AddComponent<Recorder>();
                r->label = label;  // set before OnCreate: the world holds creation
                world.CreateObject("Child", root)->AddComponent<Recorder>()->label =
                    std::string(label) + "Child";
                return true;
            };
        };
        SceneManager::RegisterBuilder("SceneTestA", build("a"));
        SceneManager::RegisterBuilder("SceneTestB", build("b"));
        // A known name whose builder fails, as opposed to a name nobody registered.
        SceneManager::RegisterBuilder("SceneTestBroken", [](World&, Scene&) { return false; });
    }
    void SetUp() override { TakeJournal(); }
    Harness harness;
    World& world = harness.GetWorld();
};

TEST_F(SceneTest, LoadReplacesTheSceneAndKeepsPersistentObjects) {
    Object* keeper = world.CreateObject("Keeper");
    Object* keeperChild = world.CreateObject("KeeperChild", keeper);
    keeperChild->DontDestroyOnLoad();  // moves the root
    auto* kr = keeper->AddComponent<Recorder>();
    // Set after Create and Enable were logged under R, so the journal is emptied next. Any later
    // hook on the keeper would show up as k.
    kr->label = "k";
    TakeJournal();
    Object* doomed = world.CreateObject("Doomed");
    Ref<Object> doomedRef(doomed);
    // The load is complete when this returns, so the checks need no step of their own.
    ASSERT_TRUE(harness.LoadScene("SceneTestA"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SceneTestA");
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(keeper->GetScene(), world.PersistentScene());
    EXPECT_EQ(TakeJournal(), "a.Create a.Enable aChild.Create aChild.Enable");
    ASSERT_TRUE(harness.LoadScene("SceneTestB"));
    // The old scene goes completely, child before parent, before the first hook of the new one
    // runs. No k entry appears, so the keeper was left alone.
    EXPECT_EQ(TakeJournal(),
              "aChild.Disable aChild.Destroy a.Disable a.Destroy b.Create b.Enable bChild.Create "
              "bChild.Enable");
    EXPECT_NE(world.FindObject("Keeper/KeeperChild"), nullptr);
    EXPECT_EQ(world.FindObject("aRoot"), nullptr);
    EXPECT_NE(world.FindObject("bRoot"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    harness.LoadScene("SceneTestA");
    TakeJournal();
    auto load = SceneManager::LoadSceneAsync("SceneTestB");
    // Forbidden before the first step, so the load cannot activate early.
    load->SetAllowSceneActivation(false);
    EXPECT_EQ(load->Progress(), 0.f);
    harness.Step();
    EXPECT_GT(load->Progress(), 0.f);
    EXPECT_LT(load->Progress(), 0.9f);
    // Progress grows over several steps and stops at 0.9; the last tenth stands for the
    // activation, and the old scene stays active until then.
    harness.Step(5);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SceneTestA");
    load->SetAllowSceneActivation(true);
    // A single step is enough to activate once the load is allowed.
    harness.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_FLOAT_EQ(load->Progress(), 1.f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SceneTestB");
}

// Asks for a scene from inside its update, as game code does.
class Switcher : public Component {
  public:
    void OnUpdate() override {
        // Keeps the result of the request, so a refused one would be tried again in the next
        // update.
        if (!asked) asked = SceneManager::LoadScene("SceneTestB");
    }
    bool asked = false;
};

TEST_F(SceneTest, LoadFromInsideAFrameHappensAtTheActivationStep) {
    harness.LoadScene("SceneTestA");
    world.CreateObject("S")->AddComponent<Switcher>();
    // The update asks for the scene and the activation step swaps it later in the same frame.
    harness.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SceneTestB");
}

TEST_F(SceneTest, UnknownOrFailedScenesAreReportedAndKeepTheCurrentOne) {
    // Created before the loads so that it catches their messages.
    LogCapture log;
    harness.LoadScene("SceneTestA");
    EXPECT_FALSE(harness.LoadScene("NoSuchScene"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SceneTestA");
    auto load = SceneManager::LoadSceneAsync("NoSuchScene");
    // An unknown name still yields a load object, already done and marked as failed, so callers
    // can check it without a step.
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_FALSE(harness.LoadScene("SceneTestBroken"));
    EXPECT_TRUE(log.Contains("NoSuchScene"));
    EXPECT_TRUE(log.Contains("failed to load"));
}

TEST_F(SceneTest, FileLoaderServesNamesWithoutABuilder) {
    // The first function fills the scene and the second says whether a name exists, which is why
    // NotOnDisk is refused below although the first would accept it.
    SceneManager::SetSceneFileLoader(
        [](const std::string& name, World& w, Scene&) {
            w.CreateObject("FromFile:" + name);
            return true;
        },
        [](const std::string& name) { return name == "OnDisk"; });
    EXPECT_TRUE(harness.LoadScene("OnDisk"));
    EXPECT_NE(world.FindObject("FromFile:OnDisk"), nullptr);
    EXPECT_FALSE(harness.LoadScene("NotOnDisk"));
    // Removes the static loader so that it does not serve names in later tests.
    SceneManager::SetSceneFileLoader(nullptr);
}

TEST(TransformTest, WorldAndLocalPosesThroughParents) {
    Harness harness;
    World& world = harness.GetWorld();
    Object* parent = world.CreateObject("P");
    Object* child = world.CreateObject("C", parent);
    Transform* p = parent->GetTransform();
    Transform* c = child->GetTransform();
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 0, 90});
    p->SetLocalScale({2, 2, 1});
    c->SetLocalPosition({1, 0, 0});
    // The local point (1,0,0) is scaled by 2 to (2,0,0), turned 90 degrees to (0,2,0) and moved by
    // the parent's position to (10,2,0).
    Vec3 w = c->Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // Undoes the same steps in reverse and gives back the local point (1,0,0).
    Vec3 back = p->InverseTransformPoint(w);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    EXPECT_NEAR(c->EulerAngles().z, 90, 1e-3);
    // Keeping the world pose while moving to the root.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(c->Position().y, 2, 1e-4);
    // With no parent left to scale it, the child takes the factor 2 into its own local scale.
    EXPECT_NEAR(c->LocalScale().x, 2, 1e-4);
    // Sibling order and paths.
    Object* a = world.CreateObject("A", parent);
    Object* b = world.CreateObject("B", parent);
    world.CreateObject("Deep", b);
    // C has left the parent, so A is 0 and B is 1; moving B to 0 pushes A to 1.
    EXPECT_EQ(b->GetTransform()->GetSiblingIndex(), 1);
    b->GetTransform()->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), b->GetTransform());
    EXPECT_EQ(a->GetTransform()->GetSiblingIndex(), 1);
    EXPECT_NE(parent->Find("B/Deep"), nullptr);
    EXPECT_EQ(parent->Find("B/Nope"), nullptr);
    // An index past the last child gives null.
    EXPECT_EQ(p->GetChild(9), nullptr);
}

TEST(TransformTest, ComponentQueriesWalkChildrenAndParents) {
    Harness harness;
    World& world = harness.GetWorld();
    Object* root = world.CreateObject("R");
    Object* off = world.CreateObject("Off", root);
    off->SetActive(false);
    auto* hidden = off->AddComponent<Recorder>();
    auto* rootRec = root->AddComponent<Recorder>();
    auto* second = root->AddComponent<Recorder>();
    // One object may carry several components of the same type.
    EXPECT_EQ(root->GetComponents<Recorder>().size(), 2u);
    // Inactive objects are skipped by default, which leaves the two on the root; passing true adds
    // the one on Off.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 3u);
    // The starting object is skipped as well when it is inactive.
    EXPECT_EQ(off->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<Recorder>(true), hidden);
    // The search upwards starts at the object itself and does not skip inactive ones.
    EXPECT_EQ(off->GetComponentInParent<Recorder>(), hidden);
    EXPECT_EQ(world.CreateObject("X", off)->GetComponentInParent<Recorder>(), hidden);
    // With two of the same type, the one added first is returned.
    EXPECT_EQ(root->GetComponent<Recorder>(), rootRec);
    // A component can ask for its siblings directly, which searches its own object.
    EXPECT_EQ(second->GetComponent<Transform>(), root->GetTransform());
}

}  // namespace
}  // namespace engine
