/*
 * Decides when an advert may appear and which network supplies it: AdMob comes first, and the
 * secondary network steps in when AdMob has nothing ready. Two countdowns hold back the timed
 * interstitials and are restarted together. The enable switch and the player's ads-removed flag
 * are read anew for each interstitial request, so a change takes effect at once. A single instance
 * survives scene changes and sets up both networks half a second after its creation.
 */
#include "game/Manager/TheAdsManager.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheFirebaseManager.h"

KEYHOLE_REFLECT(TheAdsManager, engine::Component, FIELD(thisAdmobAds), FIELD(thisSecondaryAds),
                FIELD(thisCountTimeAds))

using GAME_EVENTS = TheEventManager::GAME_EVENTS;

std::shared_ptr<const InfoGame> TheAdsManager::GAMEINFO() const {
    TheDataManager* data = TheDataManager::GetInstance();
    return data ? data->CURRENT() : nullptr;
}

// Without player data the answer is false, so adverts count as not removed.
bool TheAdsManager::IS_REMOVED_ADS() const {
    TheDataManager* data = TheDataManager::GetInstance();
    return data && data->PLAYER_DATA && data->PLAYER_DATA->isRemovedAd;
}

// Saved right after the change; without player data the value is dropped.
void TheAdsManager::IS_REMOVED_ADS(bool value) {
    TheDataManager* data = TheDataManager::GetInstance();
    if (!data || !data->PLAYER_DATA) return;
    data->PLAYER_DATA->isRemovedAd = value;
    data->Save();
}

bool TheAdsManager::IS_ENABLE_AD() const {
    TheDataManager* data = TheDataManager::GetInstance();
    // With no data manager, a default-built GameConfig supplies the answer.
    return data ? data->GAME_CONFIG.isEnableAds() : GameConfig{}.isEnableAds();
}

void TheAdsManager::OnCreate() {
    // A second instance leaves before it subscribes or schedules Init, so only the first one hears
    // events and sets up the networks.
    if (Instance && Instance.Get() != this) {
        GetWorld()->Destroy(GetObject());
        return;
    }
    Instance = this;
    GetObject()->DontDestroyOnLoad();
    TheEventManager::OnGameEvents.Subscribe(this, &TheAdsManager::HandleOnGameEvents);
    Schedule("Init", 0.5f, [this] { Init(); });
}

void TheAdsManager::OnDestroy() {
    // A duplicate destroyed by OnCreate also ends here and must not clear the pointer to the
    // surviving instance.
    if (Instance.Get() == this) Instance = nullptr;
}

void TheAdsManager::OnUpdate() {
    thisCountTimeAds.Update(engine::Time::DeltaTime());
    thisGiftManager.Get();
}

void TheAdsManager::Init() {
    thisAdmobAds.Init(this);
    thisSecondaryAds.Init(this);
}

void TheAdsManager::HandleOnGameEvents(GAME_EVENTS _event) {
    // Counting starts again when the advert closes, so the time spent watching it does not shorten
    // the next interval.
    if (_event != GAME_EVENTS::OnAdClosed) return;
    thisCountTimeAds.ResetCountTimeGameplay();
    thisCountTimeAds.ResetCountTimeGlobal();
}

void TheAdsManager::RestartCountdowns() {
    thisCountTimeAds.ResetCountTimeGlobal();
    thisCountTimeAds.ResetCountTimeGameplay();
}

void TheAdsManager::ShowInterstitialAd() {
    // The timed callers do not check the ads-removed flag themselves; they rely on this line.
    if (!IS_ENABLE_AD() || IS_REMOVED_ADS()) return;
    AdmobAds::AdmobInterstitial* first = thisAdmobAds.thisAdmobInterstitial.get();
    if (first && first->isReadyToShow()) {
        first->Show();
        return;
    }
    // AdMob is asked to load for a later request, while the secondary network may serve this one.
    if (first) first->CreateAd();
    if (thisSecondaryAds.isAdReadyToShow_Interstitial) thisSecondaryAds.ShowInterstitial();
}

void TheAdsManager::ShowInterstitialAdsWithGlobalCountTime() {
    if (!IS_ENABLE_AD() || !thisCountTimeAds.isGlobalAdsTimeReady()) return;
    ShowInterstitialAd();
    // Also when nothing was shown (ads removed, nothing loaded): the interval starts again.
    RestartCountdowns();
}

void TheAdsManager::ShowInterstitialAdsWithGameplayCountTime() {
    // Both countdowns restart afterwards, so an advert during play also delays the next one
    // governed by the global countdown.
    if (!IS_ENABLE_AD() || !thisCountTimeAds.isGameplayAdsTimeReady()) return;
    ShowInterstitialAd();
    RestartCountdowns();
}

// Ignores the countdowns but restarts them. Unlike the timed variants, it leaves them running when
// ads are removed.
void TheAdsManager::ShowInterstitialOneTime() {
    if (!IS_ENABLE_AD() || IS_REMOVED_ADS()) return;
    ShowInterstitialAd();
    RestartCountdowns();
}

bool TheAdsManager::isReadyRewardedVideoAd() const {
    const AdmobAds::AdmobRewardedAd* first = thisAdmobAds.thisAdmobRewardedAd.get();
    return (thisAdmobAds.isEnable && first && first->isReadyToShow()) ||
           (thisSecondaryAds.isEnable && thisSecondaryAds.isAdReadyToShow_RewardedVideo);
}

void TheAdsManager::WatchRewardedVideo(TheGiftManager::GIFT reward) {
    // Analytics never stops an advert.
    auto logWatch = [](const std::string& network) {
        if (TheFirebaseManager* firebase = TheFirebaseManager::GetInstance())
            firebase->LogWatchAd(network);
    };
    // The ads-removed flag is not consulted: a player without interstitials can still watch a
    // video for a gift.
    AdmobAds::AdmobRewardedAd* first = thisAdmobAds.thisAdmobRewardedAd.get();
    if (first && first->isReadyToShow()) {
        first->ShowRewardedAd(reward);
        logWatch("admob");
        return;
    }
    if (first) first->CreateAd();
    // If neither network is ready, nothing is shown and nothing is logged.
    if (thisSecondaryAds.isAdReadyToShow_RewardedVideo) {
        thisSecondaryAds.ShowRewaredVideoAds(reward);
        logWatch(SecondaryAds::kNetworkName);
    }
}

void TheAdsManager::ReloadRewardedVideoAd() {
    AdmobAds::AdmobRewardedAd* first = thisAdmobAds.thisAdmobRewardedAd.get();
    // Repeated calls are harmless: a load under way is not doubled, and an advert that is ready is
    // not replaced.
    if (!thisAdmobAds.isEnable || !first || first->isLoading || first->isReadyToShow()) return;
    first->CreateAd();
}

void TheAdsManager::ShowBanner() {
    // Banners come from AdMob alone; without a banner object the call does nothing.
    if (thisAdmobAds.thisBannerAd) thisAdmobAds.thisBannerAd->Show();
}

void TheAdsManager::HideBanner() {
    if (thisAdmobAds.thisBannerAd) thisAdmobAds.thisBannerAd->Hide();
}
