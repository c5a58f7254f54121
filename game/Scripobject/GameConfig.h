#pragma once

#include <string>

/// The six settings that the remote configuration may change. Holds the built-in defaults until
/// the first apply; every apply overwrites all six together.
class GameConfig {
  public:
    bool isEnableAds() const { return bIsEnableAds; }
    void isEnableAds(bool value) { bIsEnableAds = value; }
    float fGlobalTimeConfigAds() const { return fGlobalTime; }
    void fGlobalTimeConfigAds(float value) { fGlobalTime = value; }
    float fGameplayTimeConfigAd() const { return fGameplayTime; }
    void fGameplayTimeConfigAd(float value) { fGameplayTime = value; }
    int iHintCoinPrice() const { return iHintPrice; }
    void iHintCoinPrice(int value) { iHintPrice = value; }
    int iFreeCoinFromVideoAds() const { return iFreeCoins; }
    void iFreeCoinFromVideoAds(int value) { iFreeCoins = value; }
    int iSkipPuzlzeCoinPrice() const { return iSkipPrice; }
    void iSkipPuzlzeCoinPrice(int value) { iSkipPrice = value; }

    /// Stores all six values, then writes one debug line per value in the same order.
    void InitializeFromServer(bool enableAds, float globalTimeAds, float gameplayTimeAds,
                              int hintPrice, int freeCoins, int skipPrice);

    /// Shortest decimal text of a float that reads back the same ("20", "180.5", "0.1").
    static std::string FloatText(float value);

  private:
    bool bIsEnableAds = true;
    float fGlobalTime = 20.0f;
    float fGameplayTime = 180.0f;
    int iHintPrice = 4;
    int iFreeCoins = 4;
    int iSkipPrice = 39;
};
