/*
 * Starts the analytics platform and forwards the game's events to it. OnCreate registers the
 * singleton and runs a readiness check, whose callback stores the analytics handle, raises the
 * ready flag and then starts remote configuration. The event methods pack their arguments into
 * named parameters and go through LogCustomEvent, which tests both the flag and the handle and
 * keeps no queue.
 */
#include "game/Manager/TheFirebaseManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/RemoteConfig.h"
#include "game/Manager/TheFirebaseRemoteConfig.h"

KEYHOLE_REFLECT(TheFirebaseManager, engine::Component, FIELD(isDontDestroyMe),
                FIELD(ThisFirebaseRemoteConfig))

void TheFirebaseManager::OnCreate() {
    // A duplicate brought by a later scene removes itself and must not start the platform again.
    if (!RegisterSingleton()) return;
    InitializeFirebase();
}

// The outcome arrives in a callback that captures this, so Life() is passed to tie it to the
// component's lifetime. On any status but Available the flag and handle stay unset, and nothing
// here tries again.
void TheFirebaseManager::InitializeFirebase() {
    engine::RemoteConfig::Default().CheckReadiness(
        [this](engine::ServiceReadiness status) {
            if (status == engine::ServiceReadiness::Available) {
                app = &engine::Analytics::Default();
                isFirebaseInitialized = true;
                engine::Log::Info("Firebase initialized successfully.");
                // With no component assigned, remote configuration is simply not started;
                // analytics still works.
                if (TheFirebaseRemoteConfig* remote = ThisFirebaseRemoteConfig.Get())
                    remote->Init();
            } else {
                engine::Log::Error("Could not resolve all Firebase dependencies: " +
                                   std::string(engine::ServiceReadinessName(status)));
            }
        },
        Life());
}

void TheFirebaseManager::LogCustomEvent(const std::string& eventName,
                                        std::vector<engine::AnalyticsParameter> parameters) {
    if (!isFirebaseInitialized || !app) {
        engine::Log::Warning("Firebase not initialized. Event not logged: " + eventName);
        return;
    }
    app->LogEvent(eventName, std::move(parameters));
}

void TheFirebaseManager::LogLevelCompletion(int levelNumber, float timeTaken) {
    // The int is widened to 64 bits and the float to double, so level 3 with 12.5 is sent as
    // level_number 3 and time_taken 12.5.
    LogCustomEvent("level_completion", {{"level_number", std::int64_t{levelNumber}},
                                        {"time_taken", static_cast<double>(timeTaken)}});
}

void TheFirebaseManager::LogRoomUnlock(const std::string& roomID) {
    LogCustomEvent("room_unlock", {{"room", roomID}});
}

void TheFirebaseManager::LogPuzzleSkip(const std::string& puzzleName) {
    LogCustomEvent("puzzle_skip", {{"skip", puzzleName}});
}

void TheFirebaseManager::LogWatchAd(const std::string& adNetwork) {
    LogCustomEvent("watch_ad", {{"ad_network", adNetwork}});
}

void TheFirebaseManager::LogFinishGame() {
    LogCustomEvent("finish_game", {{"game_status", std::string("finished")}});
}

void TheFirebaseManager::LogWatchHint(const std::string& hint) {
    LogCustomEvent("watch_hint", {{"hint", hint}});
}

void TheFirebaseManager::LogInAppPurchase(const std::string& itemId, const std::string& itemName,
                                          double value) {
    // Event and parameter names come from the platform's own constants here, unlike the literal
    // names used by the other events.
    LogCustomEvent(std::string(engine::Analytics::kEventPurchase),
                   {{std::string(engine::Analytics::kParameterItemId), itemId},
                    {std::string(engine::Analytics::kParameterItemName), itemName},
                    {std::string(engine::Analytics::kParameterValue), value}});
}
