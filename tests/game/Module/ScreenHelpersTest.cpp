/*
 * Tests small screen components one by one, each on a bare object in the harness world. They
 * differ in when they act, and the tests follow that. CameraSize and SafeAreaFitter have done
 * their work as soon as they are added, so the screen must be set up first. The others are
 * configured after being added and then stepped or called. Several checks bracket a moment in
 * time, one just before it and one just after.
 */
#include <gtest/gtest.h>

#include "../Manager/GameUiFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Maincode/CameraSize.h"
#include "game/Module/BackgroundImageManager.h"
#include "game/Module/BlackFadeIn.h"
#include "game/Module/RotationEffect.h"
#include "game/Module/SafeAreaFitter.h"
#include "game/Module/SoundTrigger.h"
#include "game/Module/TimeLife.h"

namespace game_test {
namespace {

using ScreenHelpersTest = GameUiFixture;

engine::World& W(engine::Harness& h) {
    return h.GetWorld();
}

TEST_F(ScreenHelpersTest, CameraSizeKeepsTheWideViewWidthExceptOnWidePhones) {
    struct Case {
        int width, height;
        float expected;
        bool logs;
    };
    // Authored size 5: 0.85 x 5 x (21/9) / ratio.
    const Case cases[] = {
        {2340, 1080, 5.0f, false},  // 19.5:9 phone: untouched
        {2160, 1080, 5.0f, false},  // exactly 2:1 is a wide phone
        {1920, 1080, 0.85f * 5.0f * 2.3333333f / (1920.0f / 1080.0f), true},
        {2048, 1536, 0.85f * 5.0f * 2.3333333f / (2048.0f / 1536.0f), true},
    };
    // The formula's top part is 0.85 x 5 x 2.3333 = 9.917. At 16:9 that gives 9.917 / 1.778 = 5.58
    // and at 4:3 it gives 9.917 / 1.333 = 7.44, so a narrower screen gets a taller view.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::App::SetScreenSize(c.width, c.height);
        // Clearing the log makes each case answer for its own message only.
        log->Clear();
        engine::Object* object = W(*harness).CreateObject("Camera");
        auto* camera = object->AddComponent<engine::Camera>();
        // The size has to be set before CameraSize is added, because adding it is what rescales
        // the camera.
        camera->orthographicSize = 5.0f;
        object->AddComponent<CameraSize>();
        EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-5);
        EXPECT_EQ(log->Contains("ScreenSize: "), c.logs);
    }
}

TEST_F(ScreenHelpersTest, BackgroundFollowsTheScreenShapeAndKeepsItsSpriteWhenNoneFits) {
    // The name is ignored and only labels the call for the reader.
    auto sprite = [](const char*) { return engine::SpriteAsset::Of(nullptr); };
    const auto wide = sprite("wide");
    const auto normal = sprite("normal");
    struct Case {
        int width, height;
        std::shared_ptr<const engine::SpriteAsset> expected;
    };
    // The ratios are 2.0 for the wide sprite, 1.6 for the normal one and 1.53 for the tablet
    // shape. A null expectation means the image keeps the sprite it had.
    const Case cases[] = {{2160, 1080, wide}, {1600, 1000, normal}, {1530, 1000, nullptr}};
    for (const Case& c : cases) {
        engine::App::SetScreenSize(c.width, c.height);
        engine::Object* object = W(*harness).CreateObject("Background");
        auto* image = object->AddComponent<engine::Image>();
        const auto authored = sprite("authored");
        image->sprite = authored;
        auto* manager = object->AddComponent<BackgroundImageManager>();
        manager->imaBackground = image;
        manager->sprBG_phone21 = wide;
        manager->sprBG_phone16 = normal;  // no tablet picture authored
        Step();
        EXPECT_EQ(image->sprite, c.expected ? c.expected : authored);
    }
}

TEST_F(ScreenHelpersTest, SafeAreaFitterAnchorsThePanelToTheSafeArea) {
    engine::App::SetScreenSize(2000, 1000);
    engine::App::SetSafeArea({100.0f, 0.0f, 1800.0f, 950.0f});
    engine::Object* panel = W(*harness).CreateObject("Panel");
    auto* rect = panel->AddComponent<engine::RectTransform>();
    panel->AddComponent<SafeAreaFitter>();
    // Anchors are fractions of the screen: left 100 / 2000 = 0.05, right (100 + 1800) / 2000 =
    // 0.95, top 950 / 1000 = 0.95.
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 0.95f);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 0.95f);
}

TEST_F(ScreenHelpersTest, TimeLifeEndsItsObjectAndRestartsWhenEnabledAgain) {
    engine::Object* shown = W(*harness).CreateObject("Shown");
    auto* hide = shown->AddComponent<TimeLife>();
    hide->eActive = TimeLife::ACTIVE::ACTIVE;
    hide->fTimelife = 1.0f;
    hide->OnEnable();  // fields set after creation: restart as an enabling would
    engine::Object* gone = W(*harness).CreateObject("Gone");
    // eActive keeps its default here, and with it the object is destroyed at the end instead of
    // being switched off.
    auto* destroy = gone->AddComponent<TimeLife>();
    destroy->fTimelife = 0.0f;
    // The token is taken beforehand because the object itself must not be touched once it is
    // destroyed.
    const engine::LifeToken goneLife = gone->Life();

    Step();  // a lifetime of 0 ends in the first frame
    EXPECT_TRUE(goneLife.expired());
    StepSeconds(0.5);
    shown->SetActive(false);
    shown->SetActive(true);  // full lifetime again
    // Without a restart 0.5 + 0.9 = 1.4 s would already be past the 1 s lifetime. Counted from the
    // second enabling it is 0.9 s, and the next wait brings it to 1.1 s.
    StepSeconds(0.9);
    EXPECT_TRUE(shown->ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_FALSE(shown->IsDestroying());
}

TEST_F(ScreenHelpersTest, RotationEffectTurnsByItsSpeedEachFrameWhileAllowed) {
    engine::Object* object = W(*harness).CreateObject("Spinner");
    object->GetTransform()->SetEulerAngles({0, 0, 10});
    auto* spin = object->AddComponent<RotationEffect>();
    spin->tranRotation = object->GetTransform();
    spin->fSpeed = 2.0f;
    spin->isAllow = true;
    // The speed is in degrees per frame, not per second: 10 + 5 x 2 = 20.
    Step(5);
    EXPECT_NEAR(object->GetTransform()->EulerAngles().z, 20.0f, 1e-3);
    spin->isAllow = false;
    Step(5);
    EXPECT_NEAR(object->GetTransform()->EulerAngles().z, 20.0f, 1e-3);
}

TEST_F(ScreenHelpersTest, BlackFadeGoesThroughBlackPerSecondAndLogs) {
    engine::Object* object = W(*harness).CreateObject("Black");
    auto* image = object->AddComponent<engine::Image>();
    auto* fade = object->AddComponent<BlackFadeIn>();
    fade->imaBlack = image;
    fade->fSpeed = 2.0f;
    fade->FadeIn();
    EXPECT_FALSE(fade->isDone());
    // At a speed of 2 per second the full fade takes 0.5 s, so it is unfinished at 0.4 s and done
    // at 0.55 s.
    StepSeconds(0.4);
    EXPECT_FALSE(fade->isDone());
    StepSeconds(0.15);
    EXPECT_TRUE(fade->isDone());
    EXPECT_GE(image->color.a, 1.0f);
    fade->FadeOut();
    StepSeconds(0.55);
    EXPECT_TRUE(fade->isDone());
    EXPECT_LE(image->color.a, 0.0f);
    EXPECT_TRUE(log->Contains("fade in"));
    EXPECT_TRUE(log->Contains("fade out"));
}

TEST_F(ScreenHelpersTest, SoundTriggerPlaysItsClipOnce) {
    Start();
    auto* trigger = W(*harness).CreateObject("Door")->AddComponent<SoundTrigger>();
    trigger->PlaySound();  // nothing authored: nothing played
    trigger->auSound = Clip("creak", 0.5);
    trigger->PlaySound();
    // PlaySound ran twice, but only the call made after the clip was assigned counts.
    EXPECT_EQ(OneShots("creak"), 1);
}

}  // namespace
}  // namespace game_test
