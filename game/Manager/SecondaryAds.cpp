/*
 * Loads and shows interstitial and rewarded adverts from the secondary network on behalf of
 * TheAdsManager. Init registers the game id and starts ieLoadAds, whose callbacks store an ad id
 * and raise a ready flag for each format. Showing an advert uses up that id and lowers the flag,
 * and closing it starts the next load. Init has to run first, because it sets the manager that
 * supplies the routines, the life token and the gift slot.
 */
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/App.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Scripobject/InfoGame.h"

KEYHOLE_REFLECT(TheAdsManager::SecondaryAds, void, FIELD(isEnable))

using engine::AdFormat;
using engine::AdNetwork;
using GAME_EVENTS = TheEventManager::GAME_EVENTS;

namespace {
AdNetwork& Network() {
    return AdNetwork::Secondary();
}
}  // namespace

// Every platform other than iPhone gets the Android placement name, desktop included.
std::string TheAdsManager::SecondaryAds::strInterstitialPlacementId() const {
    return engine::App::GetPlatform() == engine::Platform::IPhone ? "Interstitial_iOS"
                                                                  : "Interstitial_Android";
}

std::string TheAdsManager::SecondaryAds::strRewardedPlacementId() const {
    return engine::App::GetPlatform() == engine::Platform::IPhone ? "Rewarded_iOS"
                                                                  : "Rewarded_Android";
}

void TheAdsManager::SecondaryAds::Init(TheAdsManager* _manager) {
    // Stored before anything else, as the calls below and the later callbacks work through it.
    manager = _manager;
    std::shared_ptr<const InfoGame> info = manager->GAMEINFO();
    strSecondaryAdsId = info ? info->strSecondaryAdsId : std::string{};
    Network().Initialize(
        strSecondaryAdsId,
        [](bool ok, const std::string& error) {
            TheDataManager::DebugLog(ok ? "Secondary ads initialization complete."
                                        : "Secondary ads initialization failed: " + error);
        },
        manager->Life());
    TheDataManager::DebugLog("Secondary ads game id: " + strSecondaryAdsId);
    manager->StartRoutine(ieLoadAds(1.0f));
}

engine::Routine TheAdsManager::SecondaryAds::ieLoadAds(float seconds) {
    // Waits in real time, so a paused or slowed game does not hold back the load.
    co_await engine::WaitForRealSeconds(seconds);
    const engine::LifeToken life = manager->Life();
    auto load = [this, life](AdFormat format, const std::string& placement) {
        // The result can arrive after this routine has ended, so format and placement are captured
        // by value. The life token goes along because the callback also uses this.
        Network().Load(
            format, placement,
            [this, format, placement](const AdNetwork::LoadResult& result) {
                // A failed load leaves the ready flag down, so the next run of ieLoadAds asks for
                // that format again.
                if (!result.ok) {
                    TheDataManager::DebugLog("Secondary ads failed to load " + placement + ": " +
                                             result.error);
                    return;
                }
                TheDataManager::DebugLog("Secondary ads loaded " + placement);
                if (placement == strInterstitialPlacementId() && format == AdFormat::Interstitial) {
                    isAdReadyToShow_Interstitial = true;
                    interstitialAd = result.adId;
                }
                if (placement == strRewardedPlacementId() && format == AdFormat::Rewarded) {
                    isAdReadyToShow_RewardedVideo = true;
                    rewardedAd = result.adId;
                }
            },
            life);
    };
    // Requests just what is missing. After a rewarded video, for example, an interstitial still
    // waiting keeps its id and only the rewarded format is loaded.
    if (!isAdReadyToShow_Interstitial) load(AdFormat::Interstitial, strInterstitialPlacementId());
    if (!isAdReadyToShow_RewardedVideo) load(AdFormat::Rewarded, strRewardedPlacementId());
}

void TheAdsManager::SecondaryAds::ShowInterstitial() {
    if (!isEnable) return;
    Show(interstitialAd, false);
    // Lowered whether or not the advert opened, so the same ad id is not offered a second time.
    isAdReadyToShow_Interstitial = false;
}

void TheAdsManager::SecondaryAds::ShowRewaredVideoAds(TheGiftManager::GIFT reward) {
    if (!isEnable) return;
    // Stored when asked for, not when watched: the gift slot offers it on the next frame.
    if (TheAdsManager* instance = TheAdsManager::Instance.Get())
        instance->thisGiftManager.eCurrentGift = reward;
    Show(rewardedAd, true);
    isAdReadyToShow_RewardedVideo = false;
}

// The ad id selects what is shown; the placement name serves the log messages and is copied into
// the failure callback, which may outlive this call.
void TheAdsManager::SecondaryAds::Show(int adId, bool rewarded) {
    const std::string placement =
        rewarded ? strRewardedPlacementId() : strInterstitialPlacementId();
    AdNetwork::ShowEvents events;
    events.opened = [] { TheEventManager::TriggerGameEvents(GAME_EVENTS::OnAdOpened); };
    events.failedToOpen = [placement](const std::string& error) {
        TheDataManager::DebugLog("Secondary ads failed to show " + placement + ": " + error);
    };
    events.closed = [this, rewarded](bool) { OnShowComplete(rewarded); };
    // The null test comes first, so Life() is not called without a manager, and OnShowComplete can
    // rely on having one.
    if (!manager || !Network().Show(adId, events, manager->Life()))
        TheDataManager::DebugLog("Secondary ads failed to show " + placement + ": not loaded");
}

// Runs when an advert closes. A rewarded one hands out the stored gift, then a reload is
// scheduled, and last OnAdClosed is raised, on which TheAdsManager restarts both of its advert
// countdowns.
void TheAdsManager::SecondaryAds::OnShowComplete(bool rewarded) {
    if (rewarded) manager->thisGiftManager.Get();
    manager->StartRoutine(ieLoadAds(1.0f));
    TheEventManager::TriggerGameEvents(GAME_EVENTS::OnAdClosed);
}
