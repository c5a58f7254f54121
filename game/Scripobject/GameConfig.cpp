/*
 * Takes over a full set of remote settings and logs what was stored, with one helper turning
 * floats into text for the log.
 */
#include "game/Scripobject/GameConfig.h"

#include <charconv>
#include <string>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"

void GameConfig::InitializeFromServer(bool enableAds, float globalTimeAds, float gameplayTimeAds,
                                      int hintPrice, int freeCoins, int skipPrice) {
    bIsEnableAds = enableAds;
    fGlobalTime = globalTimeAds;
    fGameplayTime = gameplayTimeAds;
    iHintPrice = hintPrice;
    iFreeCoins = freeCoins;
    iSkipPrice = skipPrice;

    // The lines read the members back after all six are assigned, so the log shows the values the
    // getters now return.
    engine::Log::Info(std::string("isEnableAds ") + (bIsEnableAds ? "true" : "false"));
    engine::Log::Info("fGlobalTimeConfigAds " + FloatText(fGlobalTime));
    engine::Log::Info("fGameplayTimeConfigAd " + FloatText(fGameplayTime));
    engine::Log::Info("iHintCoinPrice " + std::to_string(iHintPrice));
    engine::Log::Info("iFreeCoinFromVideoAds " + std::to_string(iFreeCoins));
    engine::Log::Info("iSkipPuzlzeCoinPrice " + std::to_string(iSkipPrice));
}

std::string GameConfig::FloatText(float value) {
    char buffer[64];
    auto [end, ec] = engine::FloatToChars(buffer, buffer + sizeof buffer, value);
    // The fallback gives six decimals, so 20 would read "20.000000" instead of "20".
    if (ec != std::errc()) return std::to_string(value);
    // Built from the pointer range, so no terminating zero is needed in the buffer.
    return std::string(buffer, end);
}
