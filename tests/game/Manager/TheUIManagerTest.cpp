#include <gtest/gtest.h>

#include "GameUiFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/Reachability.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/Manager/TheDataManager.h"
#include "game/Popups/Loading.h"

namespace game_test {
namespace {

using UiManagerTest = GameUiFixture;

TEST_F(UiManagerTest, ShowingStacksListsOnceAndAnnouncesEveryOpening) {
    Start();
    UI()->ShowPopup(POP_UP::setting);
    UI()->ShowPopup(POP_UP::shop);
    EXPECT_TRUE(Showing(POP_UP::setting));
    EXPECT_TRUE(Showing(POP_UP::shop));
    EXPECT_EQ(OneShots("sfx_show_popup"), 2);

    // Opening again: drawn on top, sound and event again, but the list keeps its order.
    UI()->ShowPopup(POP_UP::setting);
    EXPECT_EQ(ShowingList(), (std::vector<POP_UP>{POP_UP::setting, POP_UP::shop}));
    EXPECT_EQ(OneShots("sfx_show_popup"), 3);
    EXPECT_EQ(Posted(GE::OnPopupShowed), 3);
    engine::Transform* canvas = UI()->GetTransform();
    EXPECT_EQ(PopupOf(POP_UP::setting)->GetTransform()->GetSiblingIndex(),
              static_cast<int>(canvas->ChildCount()) - 1);
    EXPECT_TRUE(UI()->IS_SHOWING);

    // The back key closes the popup that entered the list last (shop), not the one on top.
    BackKey();
    Step();
    EXPECT_FALSE(Showing(POP_UP::shop));
    EXPECT_TRUE(Showing(POP_UP::setting));
    EXPECT_EQ(ShowingList(), (std::vector<POP_UP>{POP_UP::setting}));
    EXPECT_EQ(Posted(GE::OnPopupHided), 1);
    // No back sound on the key's path.
    EXPECT_EQ(OneShots("ui_back"), 0);

    BackKey();
    Step();
    EXPECT_FALSE(UI()->IsShowing());
    EXPECT_FALSE(UI()->IS_SHOWING);
    EXPECT_TRUE(ShowingList().empty());
    // Nothing open: the key does nothing.
    BackKey();
    Step();
    EXPECT_EQ(Posted(GE::OnPopupHided), 2);
}

TEST_F(UiManagerTest, CloseButtonPlaysBackSoundAndClosesInTheRoutineStep) {
    Start();
    UI()->ShowPopup(POP_UP::hint);
    Step();
    Click(PopupOf(POP_UP::hint)->buBack.Get());
    EXPECT_EQ(OneShots("ui_back"), 1);
    Step();
    EXPECT_FALSE(Showing(POP_UP::hint));
    EXPECT_TRUE(ShowingList().empty());

    // A delay of 0 still goes through the routine: the popup is open right after the call.
    UI()->ShowPopup(POP_UP::hint);
    UI()->HidePopup(POP_UP::hint, 0.0f);
    EXPECT_TRUE(Showing(POP_UP::hint));
    Step();
    EXPECT_FALSE(Showing(POP_UP::hint));
}

TEST_F(UiManagerTest, HideAllSparesRateUsAndLoadingAndKeepsTheList) {
    Start();
    for (POP_UP id : {POP_UP::rate_us, POP_UP::setting, POP_UP::note, POP_UP::loading})
        UI()->ShowPopup(id);
    EXPECT_EQ(OneShots("rate_show"), 1);  // its own sound instead of the shared one
    const int hidedBefore = Posted(GE::OnPopupHided);
    UI()->HideAllPopup();
    EXPECT_TRUE(Showing(POP_UP::rate_us));
    EXPECT_TRUE(Showing(POP_UP::loading));
    EXPECT_FALSE(Showing(POP_UP::setting));
    EXPECT_FALSE(Showing(POP_UP::note));
    EXPECT_EQ(Posted(GE::OnPopupHided), hidedBefore + 1);
    EXPECT_EQ(ShowingList(), (std::vector<POP_UP>{POP_UP::rate_us, POP_UP::setting, POP_UP::note}));

    // The back key now closes the hidden last entry (no visible change), then the next one,
    // and only then the visible rate_us.
    BackKey();
    Step();
    EXPECT_TRUE(Showing(POP_UP::rate_us));
    EXPECT_EQ(Posted(GE::OnPopupHided), hidedBefore + 2);
    BackKey();
    Step();
    EXPECT_TRUE(Showing(POP_UP::rate_us));
    BackKey();
    Step();
    EXPECT_FALSE(Showing(POP_UP::rate_us));
    EXPECT_TRUE(ShowingList().empty());

    // With nothing showing, HideAllPopup still posts once.
    UI()->HideAllPopup();
    EXPECT_EQ(Posted(GE::OnPopupHided), hidedBefore + 5);
}

TEST_F(UiManagerTest, LoadingIsNeitherListedNorAnnouncedAndUnknownIdsDoNothing) {
    Start();
    UI()->ShowPopup(POP_UP::loading);
    EXPECT_TRUE(Showing(POP_UP::loading));
    EXPECT_TRUE(ShowingList().empty());
    EXPECT_EQ(Posted(GE::OnPopupShowed), 0);
    EXPECT_FALSE(UI()->IsShowing());
    EXPECT_TRUE(UI()->IsShowing(POP_UP::loading));
    UI()->HidePopup(POP_UP::loading, 0.0f);
    Step();
    EXPECT_FALSE(Showing(POP_UP::loading));
    EXPECT_EQ(Posted(GE::OnPopupHided), 0);

    // An id without an entry: nothing shown, nothing posted.
    UI()->LIST_POP_UP.erase(UI()->LIST_POP_UP.begin() + static_cast<int>(POP_UP::hint));
    UI()->ShowPopup(POP_UP::hint);
    UI()->HidePopup(POP_UP::hint, 0.0f);
    Step();
    EXPECT_EQ(Posted(GE::OnPopupShowed), 0);
    EXPECT_EQ(Posted(GE::OnPopupHided), 0);
    EXPECT_EQ(UI()->GetPopup(POP_UP::hint), nullptr);
}

TEST_F(UiManagerTest, BackKeyClosesAPopupWhoseCloseButtonIsHidden) {
    engine::Reachability::SetOverride(false);
    Start();
    StepSeconds(2.0 + 3.0 + 0.1);  // first check at 2 s, three looks
    ASSERT_TRUE(Showing(POP_UP::no_internet));
    EXPECT_FALSE(PopupOf(POP_UP::no_internet)->buBack->GetObject()->ActiveSelf());
    BackKey();
    Step();
    EXPECT_FALSE(Showing(POP_UP::no_internet));
}

TEST_F(UiManagerTest, DelayedOpeningsAndClosingsRunInRealTimeAndIndependently) {
    Start();
    engine::Time::SetTimeScale(0.0f);
    UI()->ShowPopup(POP_UP::tutorial, 2.0f);
    UI()->HidePopup(POP_UP::tutorial, 1.0f);
    StepSeconds(1.1);
    EXPECT_FALSE(Showing(POP_UP::tutorial));
    EXPECT_EQ(Posted(GE::OnPopupHided), 1);  // closing a popup that was not open still posts
    StepSeconds(1.0);
    // The later closing did not cancel the earlier delayed opening.
    EXPECT_TRUE(Showing(POP_UP::tutorial));
}

TEST_F(UiManagerTest, PauseOpensSettingsUnlessAPopupShowsEvenDuringALoad) {
    Start();
    UI()->ShowPopup(POP_UP::loading);
    harness->GetWorld().SetAppPaused(true);
    Step();
    EXPECT_TRUE(Showing(POP_UP::setting));
    harness->GetWorld().SetAppPaused(false);
    Step();
    EXPECT_TRUE(Showing(POP_UP::setting));

    UI()->HidePopup(POP_UP::setting, 0.0f);
    UI()->ShowPopup(POP_UP::hint);
    Step();
    harness->GetWorld().SetAppPaused(true);
    Step();
    EXPECT_FALSE(Showing(POP_UP::setting));
}

TEST_F(UiManagerTest, ConnectionCheckEveryTenSecondsReopensTheOfflinePopup) {
    engine::Reachability::SetOverride(false);
    Start();
    StepSeconds(1.9);
    EXPECT_EQ(log->Count("Internet is checking!"), 0);
    StepSeconds(0.2);
    EXPECT_EQ(log->Count("Internet is checking!"), 1);
    StepSeconds(2.7);  // 4.8 s: the third look has not failed yet
    EXPECT_FALSE(Showing(POP_UP::no_internet));
    StepSeconds(0.4);
    EXPECT_TRUE(Showing(POP_UP::no_internet));
    EXPECT_EQ(log->Count("no internet"), 1);
    const int sounds = OneShots("sfx_show_popup");

    StepSeconds(10.0);  // 15.2 s: the second check (at 12 s) failed as well
    EXPECT_EQ(log->Count("Internet is checking!"), 2);
    EXPECT_EQ(log->Count("no internet"), 2);
    EXPECT_EQ(OneShots("sfx_show_popup"), sounds + 1);
    EXPECT_EQ(ShowingList(), (std::vector<POP_UP>{POP_UP::no_internet}));

    engine::Reachability::SetOverride(true);
    StepSeconds(7.0);  // third check at 22 s
    EXPECT_EQ(log->Count("Internet is checking!"), 3);
    EXPECT_EQ(log->Count("Internet is ready!"), 1);
    EXPECT_EQ(log->Count("no internet"), 2);
}

TEST_F(UiManagerTest, SceneStartRetargetsTheCanvasAndDataErrorOpensThePopup) {
    Start();
    TheEventManager::TriggerGameEvents(GE::OnSceneStarted);
    engine::Canvas* canvas = UI()->thisCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderCamera.Get(), engine::Camera::Main());
    EXPECT_NE(canvas->renderCamera.Get(), nullptr);
    EXPECT_EQ(canvas->sortingLayerName, "global_ui");
    EXPECT_EQ(canvas->sortingOrder, 10000);

    ASSERT_TRUE(TheDataManager::ShowDataErrorPopup);
    TheDataManager::ShowDataErrorPopup();
    EXPECT_TRUE(Showing(POP_UP::DataError));
}

TEST_F(UiManagerTest, ShowloadingShowsTheCoverUnlistedAndFadesItOutFast) {
    Start();
    UI()->Showloading();
    ASSERT_TRUE(Showing(POP_UP::loading));
    EXPECT_TRUE(ShowingList().empty());
    Loading* loading = Loading::Instance.Get();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->bFadeIn);
    EXPECT_FLOAT_EQ(loading->fSpeed, 0.03f);
    EXPECT_FLOAT_EQ(loading->cloBlack.a, 1.0f);
}

}  // namespace
}  // namespace game_test
