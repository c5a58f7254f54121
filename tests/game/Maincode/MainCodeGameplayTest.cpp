/*
 * Tests the gameplay controller: counting visits, switching between the normal, puzzle and zoom
 * layouts, reacting to its buttons and placing tap effects. The layout tests call BuildHouse,
 * which gives each layout one panel, and read the outcome with Panels, so they check what is
 * visible and not just a state value. They drive the controller by stepping time, clicking
 * buttons, loading rooms and adding a close-up camera. Timing matters, since the buttons are wired
 * half a second into the run and the tutorial request comes about two seconds in.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/Manager/TheUIManager.h"
#include "game/Popups/Popup.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;
using KIND = KindOfCamera::KIND_OF_CAMERA;
using UI = MainCode_Gameplay::GameplayUI::KIND_OF_UI;

class MainCodeGameplayTest : public GameplayFixture {
  protected:
    /// A UI manager with hidden setting and tutorial popups, as the first scene has.
    TheUIManager* MakeUI() {
        engine::Object* uiObject = World().CreateObject("UI");
        auto hold = World().HoldCreation();
        uiObject->AddComponent<engine::Canvas>();
        auto* ui = uiObject->AddComponent<TheUIManager>();
        for (auto id : {TheUIManager::POP_UP::setting, TheUIManager::POP_UP::tutorial}) {
            engine::Object* o = World().CreateObject("Popup", uiObject);
            o->AddComponent<Popup>()->ePopup = id;
            // Hidden at the start, so Showing turns true only after something opens the popup.
            o->SetActive(false);
            ui->LIST_POP_UP.emplace_back(o->GetComponent<Popup>());
        }
        return ui;
    }
    // The manager is passed in because a restart needs a new one, and a pointer from the earlier
    // run must not be used again.
    bool Showing(TheUIManager* ui, TheUIManager::POP_UP id) const {
        for (const auto& p : ui->LIST_SHOWING_POPUP)
            if (p && p->ePopup == id) return true;
        return false;
    }
    /// Main room A and puzzle room P, with one panel object per layout.
    void BuildHouse() {
        BuildGameplay({});
        engine::Object* holder = World().CreateObject("Rooms");
        for (auto* panel : {&normalPanel, &puzzlePanel, &zoomPanel})
            *panel = World().CreateObject("Panel", holder);
        gameplay->thisGameplayUI.LIST_UI_NORMAL_ROOM = {normalPanel};
        // A null entry sits beside the puzzle panel, so layout switches here also have to get past
        // an empty slot.
        gameplay->thisGameplayUI.LIST_UI_PUZZLE_ROOM = {puzzlePanel, nullptr};
        gameplay->thisGameplayUI.LIST_UI_ZOOM_ITEM = {zoomPanel};
        auto hold = World().HoldCreation();
        a = MakeRoom("A", holder);
        p = MakeRoom<PuzzleRoom>("P", holder, {30, 0, 0});
        manager = MakeRoomManager(holder, {a, p});
    }
    // Visible panels are named in a fixed order, each followed by a space. "normal " thus means
    // that panel and no other; two at once would read "normal zoom ".
    std::string Panels() const {
        std::string out;
        if (normalPanel->ActiveSelf()) out += "normal ";
        if (puzzlePanel->ActiveSelf()) out += "puzzle ";
        if (zoomPanel->ActiveSelf()) out += "zoom ";
        return out;
    }

    // BuildHouse fills these. A test that calls only BuildGameplay must not use Panels, which
    // would go through null pointers.
    Room* a = nullptr;
    PuzzleRoom* p = nullptr;
    TheRoomManager* manager = nullptr;
    engine::Object* normalPanel = nullptr;
    engine::Object* puzzlePanel = nullptr;
    engine::Object* zoomPanel = nullptr;
};

TEST_F(MainCodeGameplayTest, FirstVisitAsksForTheTutorialLaterVisitsDoNot) {
    TheUIManager* ui = MakeUI();
    BuildGameplay({});
    // The two waits bracket the request: no tutorial at 1.9 s, but there by 2.1 s. The visit is
    // counted before the popup appears.
    harness->StepSeconds(1.9);
    EXPECT_EQ(Record().iPlayingTime, 1);
    EXPECT_FALSE(Showing(ui, TheUIManager::POP_UP::tutorial));
    harness->StepSeconds(0.2);
    EXPECT_TRUE(Showing(ui, TheUIManager::POP_UP::tutorial));
    // The record survives the restart, so the count goes on to 2, while the UI and gameplay
    // objects have to be built again.
    Restart();
    ui = MakeUI();
    BuildGameplay({});
    // 2.5 s is well past the moment the first visit asked for the tutorial, so its absence is not
    // just a matter of waiting too briefly.
    harness->StepSeconds(2.5);
    EXPECT_EQ(Record().iPlayingTime, 2);
    EXPECT_FALSE(Showing(ui, TheUIManager::POP_UP::tutorial));
}

// The starting sound is authored on the controller (nothing plays it); content naming it loads.
TEST_F(MainCodeGameplayTest, ContentMayAuthorTheStartingSound) {
    const std::filesystem::path content = std::filesystem::path(KEYHOLE_SOURCE_DIR) / "content";
    engine::AssetLibrary assets{content / "assets"};
    engine::SceneLoader loader{content, assets};
    const auto problems = loader.CheckText(R"({"objects": [{"name": "Gameplay", "components": [
        {"type": "MainCode_Gameplay", "auStarting": "sounds/Click.json"}]}]})",
                                           "inline");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << engine::ProblemLines(problems).front();
}

TEST_F(MainCodeGameplayTest, GameplayButtons) {
    TheUIManager* ui = MakeUI();
    BuildHouse();
    auto& layout = gameplay->thisGameplayUI;
    engine::Object* hud = World().CreateObject("Hud");
    // The loop goes over pointers to the layout's own fields. They have to be filled before the
    // controller wires its buttons, hence before any time is stepped.
    for (auto* field : {&layout.buSetting, &layout.buExitFromItemCamera, &layout.buSkipPuzzle,
                        &layout.buResetPuzzle}) {
        engine::Object* o = World().CreateObject("Button", hud);
        o->AddComponent<engine::Image>();
        *field = o->AddComponent<engine::Button>();
    }
    harness->StepSeconds(1.2);  // buttons are wired at 0.5 s

    layout.buSetting->Click();
    harness->Step();
    EXPECT_TRUE(Showing(ui, TheUIManager::POP_UP::setting));
    EXPECT_EQ(Count("ui_click"), 1);

    // Leaving a close-up with its exit button: the room camera takes over.
    engine::Object* zoomObject = World().CreateObject("Zoom", a->GetObject());
    // Camera and kind are added under one hold and released together, so the camera's kind is
    // known when it takes effect. The zoom panel is expected right after the release, without a
    // step.
    auto hold = World().HoldCreation();
    zoomObject->AddComponent<engine::Camera>();
    zoomObject->AddComponent<KindOfCamera>()->eKIND_OF_CAMERA = KIND::zoom_item_camera;
    hold.Release();
    EXPECT_EQ(Panels(), "zoom ");
    layout.buExitFromItemCamera->Click();
    EXPECT_FALSE(zoomObject->ActiveSelf());
    EXPECT_EQ(Panels(), "normal ");
    // Leaving a close-up has its own sound, ui_back, separate from the ui_click of the setting
    // button.
    EXPECT_EQ(Count("ui_back"), 1);

    // A puzzle room without a puzzle offers neither skip nor reset.
    manager->Load(p);
    EXPECT_EQ(Panels(), "puzzle ");
    EXPECT_FALSE(layout.buSkipPuzzle->GetObject()->ActiveSelf());
    EXPECT_FALSE(layout.buResetPuzzle->GetObject()->ActiveSelf());
}

TEST_F(MainCodeGameplayTest, LayoutFollowsTheRoomKindAndCloseUpsCloseOnARoomSwitch) {
    BuildHouse();
    harness->StepSeconds(0.6);
    EXPECT_EQ(Panels(), "normal ");
    manager->Load(p);
    // Both the state value and the panels are checked, since either could change without the
    // other.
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
    // Room A is already the current room; loading it again still counts as entering a main room
    // and closes the close-up.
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
    // Start fills the pool with iTotal objects, so the effect object and the total have to be set
    // first.
    gameplay->thisInputEffect.Start();
    ASSERT_EQ(gameplay->thisInputEffect.ListObj.size(), 2u);

    // No camera in charge: a release places nothing.
    auto active = [&] {
        // Counts the effects in use, which are the active objects in the pool.
        int n = 0;
        for (const auto& o : gameplay->thisInputEffect.ListObj) n += o->ActiveSelf() ? 1 : 0;
        return n;
    };
    a->thisRoomCamera->GetObject()->SetActive(false);
    harness->Step();
    // Switching the room camera off is not enough for this case; the camera manager's stored
    // reference is cleared as well.
    gameplay->thisCameraManager.thisNormalRoomCamera.Reset();
    harness->Tap({500, 500});
    EXPECT_EQ(active(), 0);

    a->thisRoomCamera->GetObject()->SetActive(true);
    // With its camera back on, loading A puts that camera in charge again.
    manager->Load(a);
    // Three quick taps against a pool of two: the third comes while both effects are still active,
    // so the pool grows to 3 instead of reusing one.
    for (int i = 0; i < 3; ++i) harness->Tap({600, 500});
    EXPECT_EQ(active(), 3);
    EXPECT_EQ(gameplay->thisInputEffect.iTotal, 3);
    engine::Object* last = gameplay->thisInputEffect.objCurrent.Get();
    ASSERT_NE(last, nullptr);
    // The effect goes where the tap falls in the world as seen by the room camera, but its z is
    // set to 0 rather than taken from the conversion.
    const engine::Vec3 expected = a->thisRoomCamera->ScreenToWorldPoint({600, 500});
    EXPECT_NEAR(last->GetTransform()->Position().x, expected.x, 1e-4);
    EXPECT_EQ(last->GetTransform()->Position().z, 0);
    EXPECT_EQ(last->GetTransform()->LocalScale(), engine::Vec3(1, 1, 1));
}

}  // namespace
