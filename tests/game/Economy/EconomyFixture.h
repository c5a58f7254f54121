#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/input/Harness.h"
#include "engine/media/HeadlessAudio.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/Store.h"
#include "game/Manager/IAPManager.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/TheEventManager.h"
#include "game/Scripobject/IapConfig.h"
#include "support/ServicesOnGameClock.h"

class Note;
class RemoveAd;
class SkipPuzzle;
class WatchAdForGold;
class ShopTrack;
class WatchAdShopUI;
namespace engine {
class Button;
}

namespace economy_test {

using GE = TheEventManager::GAME_EVENTS;
using POP_UP = TheUIManager::POP_UP;
using GIFT = TheGiftManager::GIFT;

/// The first scene of the game as far as money goes: data, UI (note, processing, shop with a
/// coin-pack card, a remove-ads card and the advert card, skip, free-gold and remove-ads popups),
/// audio, analytics, the ads manager over both simulated networks and the purchase manager over
/// the simulated store. The services answer on the game clock. Tests change `primary`,
/// `secondary` and `store` before Start().
class EconomyFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Configures the services, builds the scene and runs until the ads manager and the store
    /// have come up (with `settle`).
    void Start(bool settle = true);
    void Step(int frames = 1) { harness->Step(frames); }
    void StepSeconds(double seconds) { harness->StepSeconds(seconds); }

    TheDataManager* Data() const { return TheDataManager::GetInstance(); }
    TheUIManager* UI() const { return TheUIManager::GetInstance(); }
    TheAdsManager* Ads() const { return TheAdsManager::Instance.Get(); }
    IAPManager* Iap() const { return IAPManager::GetInstance(); }
    int Gem() const { return Data()->iPLAYER_GEM(); }
    bool Showing(POP_UP id) const;
    int Posted(GE e) const;
    int OneShots(const std::string& name) const;
    /// The note's text now.
    std::string NoteText() const;
    /// Analytics events named `name` so far.
    std::vector<engine::AnalyticsEvent> EventsNamed(const std::string& name) const;
    static std::string TextParam(const engine::AnalyticsEvent& e, const std::string& name);
    static void Click(engine::Button* button);

    /// Product records of the fixture.
    static std::shared_ptr<IapConfig> Product(IapConfig::PRODUCT product, const std::string& id,
                                              int gems, float price);

    engine::AdNetworkSettings primary;
    engine::AdNetworkSettings secondary;
    engine::StoreSettings store;
    /// Whether the second network is switched on in the ads manager.
    bool secondaryEnabled = false;

    std::shared_ptr<IapConfig> freeCoin;
    std::shared_ptr<IapConfig> pack50;
    std::shared_ptr<IapConfig> removeAds;

    Note* note = nullptr;
    SkipPuzzle* skip = nullptr;
    WatchAdForGold* freeGold = nullptr;
    RemoveAd* removeAd = nullptr;
    ShopTrack* packCard = nullptr;
    ShopTrack* removeAdsCard = nullptr;
    WatchAdShopUI* adCard = nullptr;

    std::unique_ptr<engine::Harness> harness;
    std::unique_ptr<testing_support::ServicesOnGameClock> services;
    std::shared_ptr<engine::HeadlessAudio> recorder;
    std::unique_ptr<engine::LogCapture> log;
    std::vector<GE> events;
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
    std::filesystem::path root;
};

}  // namespace economy_test
