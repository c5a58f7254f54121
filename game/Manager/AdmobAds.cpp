/*
 * Runs a banner, an interstitial and a rewarded ad on the primary ad network. The two full-screen
 * kinds are loaded ahead of time, held by an id where 0 means none, given up when shown, and
 * replaced once they close or fail to open. Their opening and closing are passed on as game
 * events, so the rest of the game can react. Init has to run first, since it sets the manager that
 * supplies the ids and the life token.
 */
#include <sstream>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Scripobject/InfoGame.h"

KEYHOLE_REFLECT(TheAdsManager::AdmobAds, void, FIELD(isEnable))

using engine::AdFormat;
using engine::AdNetwork;
using GAME_EVENTS = TheEventManager::GAME_EVENTS;

namespace {

// Paid("Banner view", 0.5, "USD") gives "Banner view paid 0.5 USD."
std::string Paid(const char* what, double value, const std::string& currency) {
    std::ostringstream out;
    out << what << " paid " << value << " " << currency << ".";
    return out.str();
}

AdNetwork& Network() {
    return AdNetwork::Primary();
}

// The ad objects have no token of their own, so their loads and shows are tied to the manager's
// life. Before Init has set a manager the token is an empty one.
engine::LifeToken LifeOf(const TheAdsManager::AdmobAds* ads) {
    TheAdsManager* manager = ads->Manager();
    return manager ? manager->Life() : engine::LifeToken{};
}

}  // namespace

void TheAdsManager::AdmobAds::Init(TheAdsManager* _manager) {
    // Set first, because GAMEINFO below and LifeOf in the CreateAd calls both go through it.
    manager = _manager;
    std::shared_ptr<const InfoGame> info = manager->GAMEINFO();
    // The test devices are handed over before the network is initialized and before any ad is
    // requested.
    Network().SetTestDevices(info ? info->ListTestDevicesId : std::vector<std::string>{});
    // The network's answer is not waited for.
    Network().Initialize(info ? info->strAdmob_IdPublisher : std::string{});
    thisBannerAd = std::make_shared<BannerAd>(this, info ? info->strAdmob_Id_Banner : "");
    thisAdmobInterstitial =
        std::make_shared<AdmobInterstitial>(this, info ? info->strAdmob_Id_Interstitital : "");
    thisAdmobRewardedAd =
        std::make_shared<AdmobRewardedAd>(this, info ? info->strAdmob_Id_VideoReward : "");
    // This prepares just the banner's position and callbacks; its loading waits for Show. The two
    // calls after it start loading at once.
    thisBannerAd->CreateAd();
    thisAdmobInterstitial->CreateAd();
    thisAdmobRewardedAd->CreateAd();
}

// ---- BannerAd

void TheAdsManager::AdmobAds::BannerAd::CreateAd() {
    TheDataManager::DebugLog("Creating banner view");
    // Replacing a view goes through DestroyAd, which also takes a visible banner off the screen.
    if (thisBannerView) DestroyAd();
    thisBannerView = std::make_shared<engine::AdBannerPosition>(engine::AdBannerPosition::Top);
    ListenToAdEvents();
}

void TheAdsManager::AdmobAds::BannerAd::ListenToAdEvents() {
    events.loaded = [](const std::string& response) {
        TheDataManager::DebugLog("Banner view loaded an ad with response : " + response);
    };
    events.failed = [](const std::string& error) {
        engine::Log::Error("Banner view failed to load an ad with error : " + error);
    };
    events.paid = [](double value, const std::string& currency) {
        TheDataManager::DebugLog(Paid("Banner view", value, currency));
    };
    events.impression = [] { TheDataManager::DebugLog("Banner view recorded an impression."); };
}

void TheAdsManager::AdmobAds::BannerAd::Show() {
    if (!owner->isEnable) return;
    // DestroyAd leaves no view behind, so a Show after it has to build one before the position is
    // read below.
    if (!thisBannerView) CreateAd();
    TheDataManager::DebugLog("Loading banner ad.");
    Network().LoadBanner(strAdId, *thisBannerView, events, LifeOf(owner));
}

void TheAdsManager::AdmobAds::BannerAd::Hide() {
    Network().HideBanner();
    // Leaves a fresh view ready, so the next Show has just the loading to do.
    CreateAd();
}

void TheAdsManager::AdmobAds::BannerAd::DestroyAd() {
    if (!thisBannerView) return;
    TheDataManager::DebugLog("Destroying banner ad.");
    Network().HideBanner();
    thisBannerView.reset();
}

// ---- AdmobInterstitial

bool TheAdsManager::AdmobAds::AdmobInterstitial::isReadyToShow() const {
    // Holding an id is not enough: the network is asked as well, since a loaded ad may no longer
    // be available by the time it is wanted.
    return owner->isEnable && thisInterstitialAd != 0 && Network().IsLoaded(thisInterstitialAd);
}

void TheAdsManager::AdmobAds::AdmobInterstitial::CreateAd() {
    DestroyAd();
    TheDataManager::DebugLog("Loading the interstitial ad.");
    // Only the latest load counts; an earlier one that answers later is let go.
    const int asked = ++loadsAsked;
    Network().Load(
        AdFormat::Interstitial, strAdId,
        [this, asked](const AdNetwork::LoadResult& result) {
            // Comes before the check for a late answer because a failed load brings no ad to
            // destroy. The id stays 0, and no new load is started from here.
            if (!result.ok) {
                engine::Log::Error("interstitial ad failed to load an ad with error : " +
                                   result.error);
                return;
            }
            // If CreateAd runs twice, the requests carry 1 and 2 and loadsAsked is 2. An answer to
            // request 1 then destroys its own ad and leaves the id for request 2.
            if (asked != loadsAsked) {
                Network().Destroy(result.adId);
                return;
            }
            TheDataManager::DebugLog("Interstitial ad loaded with response : " + result.response);
            thisInterstitialAd = result.adId;
            // The callbacks are in place before the ad can count as ready, so Show can hand them
            // straight to the network.
            RegisterEventHandlers();
        },
        LifeOf(owner));
}

void TheAdsManager::AdmobAds::AdmobInterstitial::RegisterEventHandlers() {
    events.paid = [](double value, const std::string& currency) {
        TheDataManager::DebugLog(Paid("Interstitial ad", value, currency));
    };
    events.impression = [] { TheDataManager::DebugLog("Interstitial ad recorded an impression."); };
    events.opened = [] {
        TheDataManager::DebugLog("Interstitial ad full screen content opened.");
        TheEventManager::TriggerGameEvents(GAME_EVENTS::OnAdOpened);
    };
    events.closed = [this](bool) {
        // The replacement is requested before listeners hear that the ad closed. Show has already
        // set the id to 0, so CreateAd finds nothing to destroy.
        CreateAd();
        TheEventManager::TriggerGameEvents(GAME_EVENTS::OnAdClosed);
    };
    // An ad that could not open is replaced like a closed one, but no game event is sent from
    // here.
    events.failedToOpen = [this](const std::string& error) {
        engine::Log::Error("Interstitial ad failed to open full screen content with error : " +
                           error);
        CreateAd();
    };
}

void TheAdsManager::AdmobAds::AdmobInterstitial::Show() {
    if (!owner->isEnable) return;
    if (!isReadyToShow()) {
        engine::Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    TheDataManager::DebugLog("Showing interstitial ad.");
    const int ad = thisInterstitialAd;
    // The id is given up before the ad is shown. A second Show then finds nothing ready, and the
    // CreateAd in the closed callback cannot destroy the ad that was just on screen.
    thisInterstitialAd = 0;
    Network().Show(ad, events, LifeOf(owner));
}

void TheAdsManager::AdmobAds::AdmobInterstitial::DestroyAd() {
    if (thisInterstitialAd == 0) return;
    Network().Destroy(thisInterstitialAd);
    // Back to 0, so a second call returns early and the same id is not destroyed twice.
    thisInterstitialAd = 0;
}

// ---- AdmobRewardedAd

bool TheAdsManager::AdmobAds::AdmobRewardedAd::isReadyToShow() const {
    return owner->isEnable && thisRewardedAd != 0 && Network().IsLoaded(thisRewardedAd);
}

void TheAdsManager::AdmobAds::AdmobRewardedAd::CreateAd() {
    DestroyAd();
    TheDataManager::DebugLog("Loading the rewarded ad.");
    const int asked = ++loadsAsked;
    // Marks a request as under way; isReadyToShow stays false meanwhile, because DestroyAd has
    // cleared the old id.
    isLoading = true;
    Network().Load(
        AdFormat::Rewarded, strAdId,
        [this, asked](const AdNetwork::LoadResult& result) {
            // Success and failure both end the loading state, but just for the latest request:
            // with requests 1 and 2 open, an answer to 1 leaves isLoading true.
            if (asked == loadsAsked) isLoading = false;
            if (!result.ok) {
                engine::Log::Error("Rewarded ad failed to load an ad with error : " + result.error);
                return;
            }
            if (asked != loadsAsked) {
                Network().Destroy(result.adId);
                return;
            }
            TheDataManager::DebugLog("Rewarded ad loaded with response : " + result.response);
            thisRewardedAd = result.adId;
        },
        LifeOf(owner));
}

// Set up at each showing and not at loading, because the reward is known only when the player asks
// for the ad. The rewardEarned callback keeps its own copy of it.
void TheAdsManager::AdmobAds::AdmobRewardedAd::RegisterEventHandlers(TheGiftManager::GIFT reward) {
    events.paid = [](double value, const std::string& currency) {
        TheDataManager::DebugLog(Paid("Rewarded ad", value, currency));
    };
    events.impression = [] { TheDataManager::DebugLog("Rewarded ad recorded an impression."); };
    events.opened = [] {
        TheDataManager::DebugLog("Rewarded ad full screen content opened.");
        TheEventManager::TriggerGameEvents(GAME_EVENTS::OnAdOpened);
    };
    // The network's own reward type and amount are not used: the game pays what it asked for.
    events.rewardEarned = [reward] {
        // Records the gift on the manager's gift manager and does no more here. Without a live
        // manager the reward is dropped.
        if (TheAdsManager* manager = TheAdsManager::Instance.Get())
            manager->thisGiftManager.eCurrentGift = reward;
    };
    events.closed = [this](bool) {
        TheDataManager::DebugLog("Rewarded ad full screen content closed.");
        // Starts loading the next rewarded ad before the game is told that this one closed.
        CreateAd();
        TheEventManager::TriggerGameEvents(GAME_EVENTS::OnAdClosed);
    };
    events.failedToOpen = [this](const std::string& error) {
        engine::Log::Error("Rewarded ad failed to open full screen content with error : " + error);
        CreateAd();
    };
}

void TheAdsManager::AdmobAds::AdmobRewardedAd::ShowRewardedAd(TheGiftManager::GIFT reward) {
    // Returns without a log entry or a callback, so a caller that needs to tell the player has to
    // check isReadyToShow itself.
    if (!owner->isEnable || !isReadyToShow()) return;
    // Must come before Show, which is given these callbacks; otherwise the ad would run with those
    // of the previous reward.
    RegisterEventHandlers(reward);
    const int ad = thisRewardedAd;
    // Given up before showing, as with the interstitial, so one loaded ad is shown at most once.
    thisRewardedAd = 0;
    Network().Show(ad, events, LifeOf(owner));
}

void TheAdsManager::AdmobAds::AdmobRewardedAd::DestroyAd() {
    if (thisRewardedAd == 0) return;
    Network().Destroy(thisRewardedAd);
    thisRewardedAd = 0;
}
