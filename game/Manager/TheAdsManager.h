#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/services/AdNetwork.h"
#include "game/Manager/TheGiftManager.h"
#include "game/Module/TheEventManager.h"

class InfoGame;

/// The one entry point for adverts: paces interstitials by two countdowns, picks the network
/// (the first always has priority), routes rewards to the gift slot and announces full-screen
/// adverts opening and closing. Survives scene changes.
class TheAdsManager : public engine::Component {
  public:
    /// The two interstitial countdowns, in seconds left.
    class CountTimeAds {
      public:
        float fCountTimeGlobal = 0;
        float fCountTimeGameplay = 0;

        float fGlobalTimeGameConfig() const;
        float fGameplayTimeConfig() const;
        bool isGlobalAdsTimeReady() const { return fCountTimeGlobal <= 0; }
        bool isGameplayAdsTimeReady() const { return fCountTimeGameplay <= 0; }
        void ResetCountTimeGlobal() { fCountTimeGlobal = fGlobalTimeGameConfig(); }
        void ResetCountTimeGameplay() { fCountTimeGameplay = fGameplayTimeConfig(); }
        /// Counts each running countdown down by the frame's game time.
        void Update(float deltaTime);
    };

    /// The first network's back-end: a banner, an interstitial and a rewarded unit.
    class AdmobAds {
      public:
        class BannerAd {
          public:
            BannerAd(AdmobAds* owner, std::string id) : owner(owner), strAdId(std::move(id)) {}
            AdmobAds* owner;
            std::string strAdId;
            /// Where the view is anchored, while one exists.
            std::shared_ptr<engine::AdBannerPosition> thisBannerView;

            void CreateAd();
            void Show();
            void Hide();
            void DestroyAd();
            void ListenToAdEvents();

          private:
            engine::AdNetwork::BannerEvents events;
        };

        class AdmobInterstitial {
          public:
            AdmobInterstitial(AdmobAds* owner, std::string id)
                : owner(owner), strAdId(std::move(id)) {}
            AdmobAds* owner;
            std::string strAdId;
            /// The loaded advert's handle; 0 for none.
            int thisInterstitialAd = 0;

            bool isReadyToShow() const;
            void CreateAd();
            void Show();
            void Hide() {}
            void DestroyAd();
            void RegisterEventHandlers();

          private:
            engine::AdNetwork::ShowEvents events;
            int loadsAsked = 0;
        };

        class AdmobRewardedAd {
          public:
            AdmobRewardedAd(AdmobAds* owner, std::string id)
                : owner(owner), strAdId(std::move(id)) {}
            AdmobAds* owner;
            std::string strAdId;
            int thisRewardedAd = 0;
            /// A load has been asked for and not answered yet.
            bool isLoading = false;

            bool isReadyToShow() const;
            void CreateAd();
            void ShowRewardedAd(TheGiftManager::GIFT reward);
            void Hide() {}
            void DestroyAd();
            void RegisterEventHandlers(TheGiftManager::GIFT reward);

          private:
            engine::AdNetwork::ShowEvents events;
            int loadsAsked = 0;
        };

        bool isEnable = true;
        std::shared_ptr<BannerAd> thisBannerAd;
        std::shared_ptr<AdmobInterstitial> thisAdmobInterstitial;
        std::shared_ptr<AdmobRewardedAd> thisAdmobRewardedAd;

        /// Starts the network and loads the first adverts of each unit.
        void Init(TheAdsManager* manager);
        TheAdsManager* Manager() const { return manager; }

      private:
        TheAdsManager* manager = nullptr;
    };

    /// The second network's back-end: placements that are used only when the first network has
    /// nothing ready.
    class SecondaryAds {
      public:
        /// The lower-case name analytics gets for this network.
        static constexpr const char* kNetworkName = "secondary";

        bool isEnable = false;
        bool isAdReadyToShow_Interstitial = false;
        bool isAdReadyToShow_RewardedVideo = false;
        std::string strSecondaryAdsId;

        std::string strInterstitialPlacementId() const;
        std::string strRewardedPlacementId() const;

        void Init(TheAdsManager* manager);
        engine::Routine ieLoadAds(float seconds);
        void ShowInterstitial();
        void ShowRewaredVideoAds(TheGiftManager::GIFT reward);

      private:
        void OnShowComplete(bool rewarded);
        void Show(int adId, bool rewarded);

        TheAdsManager* manager = nullptr;
        int interstitialAd = 0;
        int rewardedAd = 0;
    };

    /// The first manager created.
    static inline engine::Ref<TheAdsManager> Instance;

    AdmobAds thisAdmobAds;
    SecondaryAds thisSecondaryAds;
    CountTimeAds thisCountTimeAds;
    TheGiftManager thisGiftManager;

    std::shared_ptr<const InfoGame> GAMEINFO() const;
    bool IS_REMOVED_ADS() const;
    void IS_REMOVED_ADS(bool value);
    bool IS_ENABLE_AD() const;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void Init();
    void ShowInterstitialAd();
    void ShowInterstitialAdsWithGlobalCountTime();
    void ShowInterstitialAdsWithGameplayCountTime();
    void ShowInterstitialOneTime();
    bool isReadyRewardedVideoAd() const;
    void WatchRewardedVideo(TheGiftManager::GIFT reward);
    /// Loads the first network's rewarded advert again when none is held or loading (a load
    /// that did not fill is not retried by itself); the shop's advert card asks while it waits.
    void ReloadRewardedVideoAd();
    void ShowBanner();
    void HideBanner();

  private:
    void HandleOnGameEvents(TheEventManager::GAME_EVENTS _event);
    void RestartCountdowns();
};
