#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;
using KIND = KindOfCamera::KIND_OF_CAMERA;
using UI = MainCode_Gameplay::GameplayUI::KIND_OF_UI;

class MainCodeGameplayTest : public GameplayFixture {
  protected:
    void TearDown() override {
        MainCode_Gameplay::ShowPopup = nullptr;
        GameplayFixture::TearDown();
    }
    /// Main room A and puzzle room P, with one panel object per layout.
    void BuildHouse() {
        BuildGameplay({});
        engine::Object* holder = World().CreateObject("Rooms");
        for (auto* panel : {&normalPanel, &puzzlePanel, &zoomPanel})
            *panel = World().CreateObject("Panel", holder);
        gameplay->thisGameplayUI.LIST_UI_NORMAL_ROOM = {normalPanel};
        gameplay->thisGameplayUI.LIST_UI_PUZZLE_ROOM = {puzzlePanel, nullptr};
        gameplay->thisGameplayUI.LIST_UI_ZOOM_ITEM = {zoomPanel};
        auto hold = World().HoldCreation();
        a = MakeRoom("A", holder);
        p = MakeRoom<PuzzleRoom>("P", holder, {30, 0, 0});
        manager = MakeRoomManager(holder, {a, p});
    }
    std::string Panels() const {
        std::string out;
        if (normalPanel->ActiveSelf()) out += "normal ";
        if (puzzlePanel->ActiveSelf()) out += "puzzle ";
        if (zoomPanel->ActiveSelf()) out += "zoom ";
        return out;
    }

    Room* a = nullptr;
    PuzzleRoom* p = nullptr;
    TheRoomManager* manager = nullptr;
    engine::Object* normalPanel = nullptr;
    engine::Object* puzzlePanel = nullptr;
    engine::Object* zoomPanel = nullptr;
};

TEST_F(MainCodeGameplayTest, FirstVisitAsksForTheTutorialLaterVisitsDoNot) {
    std::vector<std::pair<std::string, float>> popups;
    MainCode_Gameplay::ShowPopup = [&](const std::string& name, float delay) {
        popups.emplace_back(name, delay);
    };
    BuildGameplay({});
    harness->Step();
    EXPECT_EQ(Record().iPlayingTime, 1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], (std::pair<std::string, float>{"tutorial", 2.f}));
    Restart();
    BuildGameplay({});
    harness->Step();
    EXPECT_EQ(Record().iPlayingTime, 2);
    EXPECT_EQ(popups.size(), 1u);
}

TEST_F(MainCodeGameplayTest, LayoutFollowsTheRoomKindAndCloseUpsCloseOnARoomSwitch) {
    BuildHouse();
    harness->StepSeconds(0.6);
    EXPECT_EQ(Panels(), "normal ");
    manager->Load(p);
    EXPECT_EQ(gameplay->thisGameplayUI.eKIND_OF_UI(), UI::puzzle_room);
    EXPECT_EQ(Panels(), "puzzle ");
    manager->Load(a);
    EXPECT_EQ(Panels(), "normal ");

    // A close-up open in room A closes when a main room is entered.
    harness->StepSeconds(1);
    engine::Object* zoomObject = World().CreateObject("Zoom", a->GetObject());
    auto hold = World().HoldCreation();
    zoomObject->AddComponent<engine::Camera>();
    zoomObject->AddComponent<KindOfCamera>()->eKIND_OF_CAMERA = KIND::zoom_item_camera;
    hold.Release();
    EXPECT_EQ(Panels(), "zoom ");
    manager->Load(a);
    EXPECT_FALSE(zoomObject->ActiveSelf());
    EXPECT_EQ(Panels(), "normal ");
}

TEST_F(MainCodeGameplayTest, TapEffectsNeedACameraAndGrowThePool) {
    BuildHouse();
    engine::Object* effect = World().CreateObject("Effect");
    effect->SetActive(false);
    gameplay->thisInputEffect.objEffect = effect;
    gameplay->thisInputEffect.iTotal = 2;
    gameplay->thisInputEffect.Start();
    ASSERT_EQ(gameplay->thisInputEffect.ListObj.size(), 2u);

    // No camera in charge: a release places nothing.
    auto active = [&] {
        int n = 0;
        for (const auto& o : gameplay->thisInputEffect.ListObj) n += o->ActiveSelf() ? 1 : 0;
        return n;
    };
    a->thisRoomCamera->GetObject()->SetActive(false);
    harness->Step();
    gameplay->thisCameraManager.thisNormalRoomCamera.Reset();
    harness->Tap({500, 500});
    EXPECT_EQ(active(), 0);

    a->thisRoomCamera->GetObject()->SetActive(true);
    manager->Load(a);
    for (int i = 0; i < 3; ++i) harness->Tap({600, 500});
    EXPECT_EQ(active(), 3);
    EXPECT_EQ(gameplay->thisInputEffect.iTotal, 3);
    engine::Object* last = gameplay->thisInputEffect.objCurrent.Get();
    ASSERT_NE(last, nullptr);
    const engine::Vec3 expected = a->thisRoomCamera->ScreenToWorldPoint({600, 500});
    EXPECT_NEAR(last->GetTransform()->Position().x, expected.x, 1e-4);
    EXPECT_EQ(last->GetTransform()->Position().z, 0);
    EXPECT_EQ(last->GetTransform()->LocalScale(), engine::Vec3(1, 1, 1));
}

}  // namespace
