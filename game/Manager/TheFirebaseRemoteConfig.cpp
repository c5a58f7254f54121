/*
 * Brings remote settings into the game's GameConfig through a chain of asynchronous steps: fetch,
 * activate, apply. Init starts a first fetch whose completion, good or bad, leads to a second one
 * in FetchRemoteConfig; only when that succeeds are values activated and then applied.
 * ApplyRemoteConfig reads all six values before writing, so one unreadable value leaves the whole
 * config as it was. A separate update listener activates announced values but does not write them
 * to GameConfig.
 */
#include "game/Manager/TheFirebaseRemoteConfig.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/Manager/TheDataManager.h"
#include "game/Scripobject/GameConfig.h"

KEYHOLE_REFLECT(TheFirebaseRemoteConfig, engine::Component, FIELD(strEnableAds),
                FIELD(strGlobalTimeConfigAds), FIELD(strGameplayTimeConfigAds),
                FIELD(strHintCoinPrice), FIELD(strFreeCoinFromVideoAd), FIELD(strSkipPuzzlePrice))

namespace {

// Not owned: while non-null it takes precedence over the data manager's config, so the object must
// outlive its use here or be cleared with null first.
GameConfig* overrideConfig = nullptr;

// Reading fails for a key the document has with a value of the wrong type, and for numbers the
// game's types cannot hold. A key the document lacks keeps the value GameConfig already has.
template <typename T>
struct Read {
    // True also for a key the document lacks, in which case value holds the current setting. When
    // false, value is only that fallback and must not be applied.
    bool ok = true;
    T value{};
};

Read<bool> ReadBool(const engine::RemoteConfig& service, const std::string& key, bool current) {
    const engine::RemoteConfigValue value = service.GetValue(key);
    if (!value.IsRemote()) return {true, current};
    const std::optional<bool> read = value.AsBoolean();
    if (!read) return {false, current};
    return {true, *read};
}

Read<float> ReadFloat(const engine::RemoteConfig& service, const std::string& key, float current) {
    const engine::RemoteConfigValue value = service.GetValue(key);
    if (!value.IsRemote()) return {true, current};
    const std::optional<double> read = value.AsDouble();
    // The range test has to precede the cast, because converting a double beyond float's range is
    // undefined. For example 1e39 is refused, as the largest float is about 3.4e38.
    if (!read || !std::isfinite(*read) || std::fabs(*read) > std::numeric_limits<float>::max()) {
        return {false, current};
    }
    return {true, static_cast<float>(*read)};
}

Read<int> ReadInt(const engine::RemoteConfig& service, const std::string& key, int current) {
    const engine::RemoteConfigValue value = service.GetValue(key);
    if (!value.IsRemote()) return {true, current};
    const std::optional<double> read = value.AsDouble();
    if (!read) return {false, current};
    const double whole = std::trunc(*read);  // toward zero: 4.9 -> 4, -0.5 -> 0
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well. Truncation comes first: 2147483647.9 becomes 2147483647 and passes, while 2147483648
    // is refused before the cast could overflow.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) {
        return {false, current};
    }
    return {true, static_cast<int>(whole)};
}

std::string LocalTimeText(std::int64_t msSinceEpoch) {
    // Integer division drops the milliseconds, so 1999 becomes second 1.
    const std::time_t seconds = static_cast<std::time_t>(msSinceEpoch / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The quoted lines say only that a fetch failed; this one says why.
void LogFetchFailure(const engine::RemoteConfigFetchResult& result) {
    engine::Log::Error("Remote configuration fetch failed: " +
                       (result.error.empty() ? std::string("no reason given") : result.error));
}

}  // namespace

GameConfig* TheFirebaseRemoteConfig::TargetGameConfig() {
    if (overrideConfig) return overrideConfig;
    TheDataManager* data = TheDataManager::GetInstance();
    return data ? &data->GAME_CONFIG : nullptr;
}

void TheFirebaseRemoteConfig::SetTargetGameConfig(GameConfig* config) {
    overrideConfig = config;
}

engine::RemoteConfig& TheFirebaseRemoteConfig::Service() {
    // Picks the default instance on first use, so fetching and applying also work when Init has
    // not run.
    if (!remoteConfig) remoteConfig = &engine::RemoteConfig::Default();
    return *remoteConfig;
}

void TheFirebaseRemoteConfig::Init() {
    remoteConfig = &engine::RemoteConfig::Default();
    remoteConfig->Fetch(
        [this](const engine::RemoteConfigFetchResult& result) {
            engine::Log::Info("Fetch completed");
            // A failure is logged but does not stop the chain; the second fetch below gets its own
            // chance to succeed.
            if (!result.ok) LogFetchFailure(result);
            FetchRemoteConfig();
        },
        Life());
    // Zero means no listener is registered. Calling Init again therefore repeats the fetch but
    // does not add a second listener.
    if (iUpdateListener == 0) {
        iUpdateListener = remoteConfig->AddUpdateListener(
            [this](const engine::RemoteConfigUpdate& update) {
                ConfigUpdateListenerEventHandler(remoteConfig, update);
            },
            Life());
    }
}

void TheFirebaseRemoteConfig::FetchRemoteConfig() {
    Service().Fetch(
        0.0,
        [this](const engine::RemoteConfigFetchResult& result) {
            if (!result.ok) {
                engine::Log::Error("Fetch thất bại.");
                LogFetchFailure(result);
                return;
            }
            engine::Log::Info("Fetch thành công!");
            Service().Activate(
                [this](bool) {
                    engine::Log::Info("Đã kích hoạt cấu hình mới!");
                    ApplyRemoteConfig();
                },
                Life());
        },
        Life());
}

void TheFirebaseRemoteConfig::InitializeRemoteConfig() {
    FetchRemoteConfig();
}

void TheFirebaseRemoteConfig::ApplyRemoteConfig() {
    GameConfig* config = TargetGameConfig();
    if (!config) {
        engine::Log::Error("Remote config not applied: there is no data manager.");
        return;
    }
    const engine::RemoteConfig& service = Service();
    // Each read receives the present setting as its fallback, so a missing key writes back the
    // value the config already has.
    const auto enableAds = ReadBool(service, strEnableAds, config->isEnableAds());
    const auto globalTime =
        ReadFloat(service, strGlobalTimeConfigAds, config->fGlobalTimeConfigAds());
    const auto gameplayTime =
        ReadFloat(service, strGameplayTimeConfigAds, config->fGameplayTimeConfigAd());
    const auto hintPrice = ReadInt(service, strHintCoinPrice, config->iHintCoinPrice());
    const auto freeCoins =
        ReadInt(service, strFreeCoinFromVideoAd, config->iFreeCoinFromVideoAds());
    const auto skipPrice = ReadInt(service, strSkipPuzzlePrice, config->iSkipPuzlzeCoinPrice());

    // Pairs each outcome with its key for the log. The first failure ends the method: if
    // hint_coin_price holds unreadable text, the other five values are discarded too, and later
    // bad keys are not reported.
    const std::pair<bool, const std::string*> reads[] = {
        {enableAds.ok, &strEnableAds},
        {globalTime.ok, &strGlobalTimeConfigAds},
        {gameplayTime.ok, &strGameplayTimeConfigAds},
        {hintPrice.ok, &strHintCoinPrice},
        {freeCoins.ok, &strFreeCoinFromVideoAd},
        {skipPrice.ok, &strSkipPuzzlePrice},
    };
    for (const auto& [ok, key] : reads) {
        if (!ok) {
            engine::Log::Error("Remote config value \"" + *key +
                               "\" cannot be read as its type; no value applied.");
            return;
        }
    }
    // Arguments are positional, with two floats followed by three ints, so swapping neighbours of
    // the same type would still compile and silently mix up settings.
    config->InitializeFromServer(enableAds.value, globalTime.value, gameplayTime.value,
                                 hintPrice.value, freeCoins.value, skipPrice.value);
}

void TheFirebaseRemoteConfig::ConfigUpdateListenerEventHandler(
    engine::RemoteConfig* sender, const engine::RemoteConfigUpdate& args) {
    if (args.error != engine::RemoteConfigUpdateError::None) {
        engine::Log::Error("Error occurred while listening: " +
                           std::string(engine::RemoteConfigUpdateErrorName(args.error)));
        return;
    }
    std::string keys;
    // The separator is added only once there is text before it, so keys a and b give "a, b".
    for (const auto& key : args.updatedKeys) keys += (keys.empty() ? "" : ", ") + key;
    engine::Log::Info("Auto-fetch has received a new config. Updated keys: " + keys);
    engine::RemoteConfig& service = sender ? *sender : Service();
    // Taken before activation and captured by value, since the callback may run after this method
    // has returned.
    const engine::RemoteConfigInfo info = service.Info();
    // Only activated: the apply step of the next start picks the values up.
    service.Activate(
        [info](bool) {
            engine::Log::Info("Remote data loaded and ready (last fetch time " +
                              LocalTimeText(info.fetchTimeMs) + ").");
        },
        Life());
}

void TheFirebaseRemoteConfig::OnDestroy() {
    // The pointer is still null if neither Init nor Service() ran. Resetting the id afterwards
    // makes a repeated call do nothing.
    if (remoteConfig && iUpdateListener != 0) remoteConfig->RemoveUpdateListener(iUpdateListener);
    iUpdateListener = 0;
}
