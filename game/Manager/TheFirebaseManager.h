#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/Analytics.h"
#include "game/Module/Base/MySingleton.h"

class TheFirebaseRemoteConfig;

/// Brings up the analytics and remote configuration platform through its readiness check and
/// sends the game's analytics events. Events sent before the platform is ready are dropped.
class TheFirebaseManager : public MySingleton<TheFirebaseManager> {
  public:
    /// The component started once the platform is ready (authored).
    engine::Ref<TheFirebaseRemoteConfig> ThisFirebaseRemoteConfig;
    /// The platform's analytics handle, set when initialisation succeeds.
    engine::Analytics* app = nullptr;
    /// True once the platform reported all its dependencies available; never reset in a run.
    bool isFirebaseInitialized = false;

    void OnCreate() override;

    void InitializeFirebase();
    void LogCustomEvent(const std::string& eventName,
                        std::vector<engine::AnalyticsParameter> parameters);

    void LogLevelCompletion(int levelNumber, float timeTaken);
    void LogRoomUnlock(const std::string& roomID);
    void LogPuzzleSkip(const std::string& puzzleName);
    void LogWatchAd(const std::string& adNetwork);
    void LogFinishGame();
    void LogWatchHint(const std::string& hint);
    void LogInAppPurchase(const std::string& itemId, const std::string& itemName, double value);
};
