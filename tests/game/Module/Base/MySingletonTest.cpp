/*
 * Drives MySingleton through scene loads, bare objects and the end of a world, asking each time
 * which component GetInstance hands out. KeptManager asks to outlive its scene, while
 * SceneManagerLike leaves the base behaviour as it is. BuildScene puts one of each into both
 * registered scenes, so loading the second scene brings a rival for both types at once and shows
 * the two outcomes side by side.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/Module/Base/MySingleton.h"

namespace {

class KeptManager : public MySingleton<KeptManager> {
  public:
    int iCreations = 0;
    void OnCreate() override {
        isDontDestroyMe = true;
        // A duplicate fails to register and returns here, so iCreations counts only work done by
        // an accepted instance.
        if (!RegisterSingleton()) return;
        ++iCreations;
    }
};

class SceneManagerLike : public MySingleton<SceneManagerLike> {};

// Each scene brings one of each manager, as the first scene of the game does.
bool BuildScene(engine::World& world, engine::Scene&) {
    world.CreateObject("Kept")->AddComponent<KeptManager>();
    world.CreateObject("PerScene")->AddComponent<SceneManagerLike>();
    return true;
}

class MySingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::SceneManager::RegisterBuilder("SingletonA", BuildScene);
        engine::SceneManager::RegisterBuilder("SingletonB", BuildScene);
    }
    // Builders are registered by name through static calls and outlive a test's local world, so
    // both names are taken out again here.
    void TearDown() override {
        engine::SceneManager::UnregisterBuilder("SingletonA");
        engine::SceneManager::UnregisterBuilder("SingletonB");
    }
};

TEST_F(MySingletonTest, AbsentBeforeAnyInstance) {
    engine::World world;
    EXPECT_EQ(KeptManager::GetInstance(), nullptr);
}

TEST_F(MySingletonTest, NewcomerOfALaterSceneIsRemovedUnlessTheFirstWasNotKept) {
    engine::World world;
    ASSERT_TRUE(world.LoadScene("SingletonA"));
    world.Frame();
    KeptManager* kept = KeptManager::GetInstance();
    SceneManagerLike* perScene = SceneManagerLike::GetInstance();
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(perScene, nullptr);

    ASSERT_TRUE(world.LoadScene("SingletonB"));
    world.Frame();
    // The kept manager stays the instance; the duplicate and its object are gone and did none
    // of its own creation work.
    EXPECT_EQ(KeptManager::GetInstance(), kept);
    // Still 1 after two scene loads: the newcomer's OnCreate returned before the increment.
    EXPECT_EQ(kept->iCreations, 1);
    EXPECT_EQ(world.FindObject("Kept"), kept->GetObject());
    // The per-scene manager went with its scene, so the newcomer took its place.
    ASSERT_NE(SceneManagerLike::GetInstance(), nullptr);
    EXPECT_NE(SceneManagerLike::GetInstance(), perScene);
}

TEST_F(MySingletonTest, DuplicateInTheSameSceneIsDestroyedAtTheEndOfTheFrame) {
    engine::World world;
    auto* first = world.CreateObject("First")->AddComponent<SceneManagerLike>();
    engine::Object* second = world.CreateObject("Second");
    second->AddComponent<SceneManagerLike>();
    EXPECT_EQ(SceneManagerLike::GetInstance(), first);
    // The Ref turns false once the object is destroyed; the raw pointer could not be asked that
    // after the frame.
    engine::Ref<engine::Object> secondRef(second);
    world.Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(SceneManagerLike::GetInstance(), first);
}

TEST_F(MySingletonTest, InstanceReadsAbsentAfterTheWorldIsGone) {
    {
        engine::World world;
        world.CreateObject("M")->AddComponent<SceneManagerLike>();
        ASSERT_NE(SceneManagerLike::GetInstance(), nullptr);
    }
    EXPECT_EQ(SceneManagerLike::GetInstance(), nullptr);
}

}  // namespace
