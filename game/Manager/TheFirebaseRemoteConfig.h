#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/services/RemoteConfig.h"

class GameConfig;

/// Fetches, activates and applies the six remote game settings, and activates (without applying)
/// the configurations the service announces during the run.
class TheFirebaseRemoteConfig : public engine::Component {
  public:
    // The remote keys (authored; the values below are the wire names).
    std::string strEnableAds = "enable_ads";
    std::string strGlobalTimeConfigAds = "global_time_config_ads";
    std::string strGameplayTimeConfigAds = "gameplay_time_config_ads";
    std::string strHintCoinPrice = "hint_coin_price";
    std::string strFreeCoinFromVideoAd = "free_coint_from_video_ad";
    std::string strSkipPuzzlePrice = "skip_puzzle_coin_price";

    /// The service's default instance, taken in Init.
    engine::RemoteConfig* remoteConfig = nullptr;

    void Init();
    void FetchRemoteConfig();
    void InitializeRemoteConfig();
    /// Reads the six keys and applies them to GameConfig in one call, or not at all.
    void ApplyRemoteConfig();
    void ConfigUpdateListenerEventHandler(engine::RemoteConfig* sender,
                                          const engine::RemoteConfigUpdate& args);
    void DisplayWelcomeMessage() {}

    void OnDestroy() override;

    /// The GameConfig the apply writes to: the data manager's GAME_CONFIG, unless tests have
    /// pointed it elsewhere. Null when neither exists.
    static GameConfig* TargetGameConfig();
    /// Points the apply at `config` instead of the data manager's (tests); null undoes it.
    static void SetTargetGameConfig(GameConfig* config);

  private:
    engine::RemoteConfig& Service();

    int iUpdateListener = 0;
};
