/*
 * Drives the adverts manager through two simulated networks and checks when adverts appear, what
 * they pay out and what is reloaded. Interstitials are paced by two countdowns, one for scene
 * switches and one for room switches, and a show restarts both. Rewarded videos leave a pending
 * gift in the gift manager, which the free-gold popup turns into gems when the player claims it.
 * Network behaviour and secondaryEnabled are set before Start(), since the first loads happen
 * there; a test then runs the clock and reads the log, the countdowns, the posted events and the
 * advert history.
 */
#include "EconomyFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/media/AudioSource.h"
#include "engine/services/AdScreen.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Module/Rooms/Room.h"
#include "game/Popups/WatchAdForGold.h"

namespace economy_test {
namespace {

class TheAdsManagerTest : public EconomyFixture {
  protected:
    int InterstitialsShown() const { return log->Count("Showing interstitial ad."); }
    TheAdsManager::CountTimeAds& Countdowns() { return Ads()->thisCountTimeAds; }
    // Runs until the card on screen has closed.
    void WatchToTheEnd() { StepSeconds(1.3); }
    bool SuccessScreen() const {
        return Showing(POP_UP::free_golds) && freeGold->objScreenSuccess->ActiveSelf() &&
               !freeGold->objScreenQuestion->ActiveSelf();
    }
};

TEST_F(TheAdsManagerTest, InterstitialsArePacedByBothCountdowns) {
    Start();
    // A gameplay interval of 5 s, well below the global 20 s, lets the two countdowns be told
    // apart in a short test.
    Data()->GAME_CONFIG.fGameplayTimeConfigAd(5.0f);
    ASSERT_TRUE(Countdowns().isGlobalAdsTimeReady());

    // Both countdowns begin over: the first scene switch shows one.
    Ads()->ShowInterstitialAdsWithGlobalCountTime();
    EXPECT_EQ(InterstitialsShown(), 1);
    EXPECT_FLOAT_EQ(Countdowns().fCountTimeGlobal, 20.0f);
    EXPECT_FLOAT_EQ(Countdowns().fCountTimeGameplay, 5.0f);
    WatchToTheEnd();
    EXPECT_EQ(Posted(GE::OnAdOpened), 1);
    EXPECT_EQ(Posted(GE::OnAdClosed), 1);
    // Had the countdown run on since the advert opened, about 18.7 s would be left after the 1.3 s
    // wait; more than 19 means it was set back to 20 on closing.
    EXPECT_GT(Countdowns().fCountTimeGlobal, 19.0f) << "closing restarts the countdowns";

    // Ten seconds later neither a scene switch nor (within its own interval) a room switch.
    StepSeconds(4.0);
    // More than 15 s are left globally and up to 1 s for gameplay, so both kinds of request are
    // turned down.
    Ads()->ShowInterstitialAdsWithGlobalCountTime();
    Ads()->ShowInterstitialAdsWithGameplayCountTime();
    EXPECT_EQ(InterstitialsShown(), 1);
    // Past the gameplay interval a room switch shows one, and the global countdown restarts too.
    StepSeconds(1.5);
    // 5.5 s have now passed since the wait for the advert ended: past the 5 s of gameplay, while
    // the global countdown still runs.
    Ads()->ShowInterstitialAdsWithGameplayCountTime();
    EXPECT_EQ(InterstitialsShown(), 2);
    EXPECT_FLOAT_EQ(Countdowns().fCountTimeGlobal, 20.0f);
    WatchToTheEnd();
    StepSeconds(20.0);
    Ads()->ShowInterstitialAdsWithGlobalCountTime();
    EXPECT_EQ(InterstitialsShown(), 3);
    EXPECT_EQ(engine::AdScreen::History().front(), "interstitial card of primary");
}

TEST_F(TheAdsManagerTest, ClosingAnAdvertRestoresTheSound) {
    Start();
    Ads()->ShowInterstitialAdsWithGlobalCountTime();
    Step(2);
    EXPECT_FLOAT_EQ(TheAudioManager::GetInstance()->SOUND._audioSource->volume, 0.0f);
    WatchToTheEnd();
    EXPECT_FLOAT_EQ(TheAudioManager::GetInstance()->SOUND._audioSource->volume, 1.0f);
    EXPECT_FLOAT_EQ(TheAudioManager::GetInstance()->MUSIC._audioSource->volume, 1.0f);
}

TEST_F(TheAdsManagerTest, RemovedAdsAndDisabledAdsStopInterstitialsOnly) {
    Start();
    // Removed: paced attempts still restart both countdowns, nothing shows.
    Ads()->IS_REMOVED_ADS(true);
    Ads()->ShowInterstitialAdsWithGlobalCountTime();
    EXPECT_EQ(InterstitialsShown(), 0);
    // Both are started again although no advert appeared: 20 s globally and 180 s for gameplay, an
    // interval this test has not changed.
    EXPECT_FLOAT_EQ(Countdowns().fCountTimeGlobal, 20.0f);
    EXPECT_FLOAT_EQ(Countdowns().fCountTimeGameplay, 180.0f);

    // Disabled remotely: the countdowns are not touched either.
    Ads()->IS_REMOVED_ADS(false);
    Data()->GAME_CONFIG.isEnableAds(false);
    // Both countdowns are put at zero so that neither holds an advert back. Still reading zero
    // afterwards shows that the request stopped before reaching them.
    Countdowns().fCountTimeGlobal = Countdowns().fCountTimeGameplay = 0;
    Ads()->ShowInterstitialAdsWithGlobalCountTime();
    Ads()->ShowInterstitialAdsWithGameplayCountTime();
    Ads()->ShowInterstitialOneTime();
    EXPECT_EQ(InterstitialsShown(), 0);
    EXPECT_FLOAT_EQ(Countdowns().fCountTimeGlobal, 0.0f);
    EXPECT_TRUE(engine::AdScreen::History().empty());

    // Rewarded adverts run whatever either switch says.
    Ads()->IS_REMOVED_ADS(true);
    ASSERT_TRUE(Ads()->isReadyRewardedVideoAd());
    Ads()->WatchRewardedVideo(GIFT::free_gem);
    WatchToTheEnd();
    EXPECT_TRUE(SuccessScreen());
}

TEST_F(TheAdsManagerTest, ARewardWatchedToTheEndIsOfferedAndClaimedOnce) {
    Start();
    Ads()->WatchRewardedVideo(GIFT::free_gem);
    ASSERT_EQ(EventsNamed("watch_ad").size(), 1u);
    EXPECT_EQ(TextParam(EventsNamed("watch_ad")[0], "ad_network"), "admob");
    EXPECT_FALSE(Showing(POP_UP::free_golds)) << "nothing is offered before the reward";
    WatchToTheEnd();
    EXPECT_TRUE(SuccessScreen());
    EXPECT_EQ(Ads()->thisGiftManager.eCURRENT_GIFT(), GIFT::nothing);

    const int before = Gem();
    Click(freeGold->buClam.Get());
    // The second tap goes straight to the button, whose Click() returns false once the gift has
    // been claimed.
    EXPECT_FALSE(freeGold->buClam->Click()) << "a second tap adds nothing";
    EXPECT_EQ(Gem(), before + 4);
    EXPECT_EQ(OneShots("sfx_coin"), 1);
    ASSERT_EQ(EventsNamed("purchase").size(), 1u);
    EXPECT_EQ(TextParam(EventsNamed("purchase")[0], "item_id"), "android.free");
    StepSeconds(1.6);
    EXPECT_FALSE(Showing(POP_UP::free_golds));
    EXPECT_TRUE(Ads()->isReadyRewardedVideoAd()) << "the unit reloaded after closing";
}

TEST_F(TheAdsManagerTest, ARewardedAdvertClosedEarlyOffersNothing) {
    primary.rewarded.viewer = engine::AdViewer::closes_early;
    Start();
    Ads()->WatchRewardedVideo(GIFT::free_gem);
    WatchToTheEnd();
    EXPECT_EQ(Posted(GE::OnAdClosed), 1);
    EXPECT_FALSE(Showing(POP_UP::free_golds));
    EXPECT_EQ(Ads()->thisGiftManager.eCURRENT_GIFT(), GIFT::nothing);
}

TEST_F(TheAdsManagerTest, TheSecondNetworkStandsInAndStoresTheRewardOnRequest) {
    // The primary network gets no adverts of either kind, so the requests below can be met only by
    // the second one.
    primary.rewarded.fills = false;
    primary.interstitial.fills = false;
    secondaryEnabled = true;
    Start();
    ASSERT_TRUE(Ads()->isReadyRewardedVideoAd()) << "the second network has one";
    Ads()->WatchRewardedVideo(GIFT::free_gem);
    ASSERT_EQ(EventsNamed("watch_ad").size(), 1u);
    EXPECT_EQ(TextParam(EventsNamed("watch_ad")[0], "ad_network"), "secondary");
    // This network books the gift when the video is requested, unlike the primary one, where it
    // comes only with the reward at the end.
    EXPECT_EQ(Ads()->thisGiftManager.eCURRENT_GIFT(), GIFT::free_gem);
    Step();
    EXPECT_TRUE(SuccessScreen()) << "offered on the next frame, before the advert ends";
    EXPECT_FALSE(Ads()->thisSecondaryAds.isAdReadyToShow_RewardedVideo);
    WatchToTheEnd();
    EXPECT_EQ(engine::AdScreen::History(), std::vector<std::string>{"rewarded card of secondary"});

    // Interstitials fall back the same way; the placement reloads a second after the show.
    Ads()->ShowInterstitialAd();
    WatchToTheEnd();
    EXPECT_EQ(engine::AdScreen::History().back(), "interstitial card of secondary");
    StepSeconds(1.5);
    EXPECT_TRUE(Ads()->thisSecondaryAds.isAdReadyToShow_Interstitial);
}

TEST_F(TheAdsManagerTest, ADisabledSecondNetworkShowsNothingButTheRequestIsLogged) {
    primary.rewarded.fills = false;
    Start();
    EXPECT_TRUE(Ads()->thisSecondaryAds.isAdReadyToShow_RewardedVideo) << "it still loads";
    EXPECT_FALSE(Ads()->isReadyRewardedVideoAd());
    Ads()->WatchRewardedVideo(GIFT::free_gem);
    WatchToTheEnd();
    // The event records the request, so it is logged even though no advert was shown.
    EXPECT_EQ(EventsNamed("watch_ad").size(), 1u);
    EXPECT_TRUE(engine::AdScreen::History().empty());
    EXPECT_FALSE(Showing(POP_UP::free_golds));
}

TEST_F(TheAdsManagerTest, ARewardWaitsForASceneWithTheFreeGoldPopup) {
    Start();
    auto& popups = UI()->LIST_POP_UP;
    const auto entry = std::find_if(popups.begin(), popups.end(), [](const auto& p) {
        return p && p->ePopup == POP_UP::free_golds;
    });
    ASSERT_NE(entry, popups.end());
    // The popup reference is copied before the erase, which invalidates the iterator, so the same
    // popup can be put back later.
    const engine::Ref<Popup> kept = *entry;
    popups.erase(entry);

    Ads()->WatchRewardedVideo(GIFT::free_gem);
    WatchToTheEnd();
    // Thirty frames give the manager many chances to offer the gift; with no popup to show it, it
    // has to stay pending.
    Step(30);
    EXPECT_EQ(Ads()->thisGiftManager.eCURRENT_GIFT(), GIFT::free_gem) << "still pending";

    popups.push_back(kept);
    Step();
    EXPECT_TRUE(SuccessScreen());
    EXPECT_EQ(Ads()->thisGiftManager.eCURRENT_GIFT(), GIFT::nothing);
}

TEST_F(TheAdsManagerTest, TheSecondNetworkUsesTheAndroidPlacementsOffIPhone) {
    struct Case {
        engine::Platform platform;
        const char* interstitial;
        const char* rewarded;
    };
    for (const Case& c :
         {Case{engine::Platform::Android, "Interstitial_Android", "Rewarded_Android"},
          Case{engine::Platform::IPhone, "Interstitial_iOS", "Rewarded_iOS"},
          Case{engine::Platform::Linux, "Interstitial_Android", "Rewarded_Android"}}) {
        engine::App::SetPlatform(c.platform);
        // This object stands alone, without Start(): the placement ids follow from the platform,
        // and Linux gets the Android ones.
        TheAdsManager::SecondaryAds ads;
        EXPECT_EQ(ads.strInterstitialPlacementId(), c.interstitial);
        EXPECT_EQ(ads.strRewardedPlacementId(), c.rewarded);
    }
}

TEST_F(TheAdsManagerTest, FailedLoadsAndShowsAreLoggedAndReloaded) {
    primary.interstitial.loadFailures = 1;
    primary.rewarded.showFails = true;
    Start();
    EXPECT_EQ(log->Count("interstitial ad failed to load an ad with error : No fill."), 1);
    // The load made during Start() failed, so this request only starts another one, which the 0.3
    // s below let finish.
    Ads()->ShowInterstitialAd();
    EXPECT_EQ(log->Count("Interstitial ad is not ready yet."), 0)
        << "not ready: reloaded, not shown";
    StepSeconds(0.3);
    EXPECT_TRUE(Ads()->thisAdmobAds.thisAdmobInterstitial->isReadyToShow());

    Ads()->WatchRewardedVideo(GIFT::free_gem);
    StepSeconds(0.3);
    EXPECT_EQ(log->Count("Rewarded ad failed to open full screen content with error : "), 1);
    // A failed show does not count as opened, and the unit loads a fresh video without being
    // asked.
    EXPECT_EQ(Posted(GE::OnAdOpened), 0);
    EXPECT_TRUE(Ads()->isReadyRewardedVideoAd()) << "reloaded after failing to open";
}

}  // namespace
}  // namespace economy_test

namespace economy_test {
namespace {

// Where the game asks for interstitials: after a scene switch and when a room becomes active
// once the gameplay scene has settled.
TEST_F(TheAdsManagerTest, SceneSwitchesAndRoomSwitchesAskForInterstitials) {
    // OpenScene() needs something to build for MainMenu, so a minimal scene is registered under
    // that name.
    engine::SceneManager::RegisterBuilder("MainMenu", [](engine::World& world, engine::Scene&) {
        world.CreateObject("Menu");
        return true;
    });
    Start();
    UI()->SCENE_MANAGER->OpenScene(TheUIManager::MySceneManager::SCENE::MainMenu);
    StepSeconds(3.0);
    EXPECT_EQ(InterstitialsShown(), 1) << "both countdowns begin over";
    StepSeconds(10.0);
    UI()->SCENE_MANAGER->OpenScene(TheUIManager::MySceneManager::SCENE::MainMenu);
    StepSeconds(3.0);
    // At most 16 s have passed since the first advert, 3 + 10 + 3, short of the 20 s global
    // interval.
    EXPECT_EQ(InterstitialsShown(), 1) << "within the global interval";

    // With the gameplay countdown at zero, only the isInGame check can hold the room's request
    // back.
    Countdowns().fCountTimeGameplay = 0;
    engine::World& world = harness->GetWorld();
    auto* gameplay = world.CreateObject("Gameplay")->AddComponent<MainCode_Gameplay>();
    engine::Object* roomObject = world.CreateObject("Room");
    auto* room = roomObject->AddComponent<Room>();
    room->IS_ACTIVE(true);
    EXPECT_EQ(InterstitialsShown(), 1) << "not while the scene settles";
    gameplay->thisCountTime.isInGame = true;
    room->IS_ACTIVE(true);
    EXPECT_EQ(InterstitialsShown(), 2);
    // The builder is registered statically and would outlive the test. The checks above are all
    // EXPECTs, so a failing one does not skip this line.
    engine::SceneManager::UnregisterBuilder("MainMenu");
}

}  // namespace
}  // namespace economy_test
