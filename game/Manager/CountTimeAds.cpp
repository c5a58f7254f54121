/*
 * Counts down two ad timers, one global and one for gameplay, and reads their configured lengths
 * from the game config or, without a data manager, from a default one. Nothing here restarts a
 * timer or acts when it runs out.
 */
#include "engine/reflect/Reflect.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheDataManager.h"

KEYHOLE_REFLECT(TheAdsManager::CountTimeAds, void, FIELD(fCountTimeGlobal),
                FIELD(fCountTimeGameplay))

namespace {
const GameConfig* Config() {
    TheDataManager* data = TheDataManager::GetInstance();
    // Static, so the pointer handed back stays valid after the function returns.
    static const GameConfig defaults;
    return data ? &data->GAME_CONFIG : &defaults;
}
}  // namespace

float TheAdsManager::CountTimeAds::fGlobalTimeGameConfig() const {
    return Config()->fGlobalTimeConfigAds();
}

float TheAdsManager::CountTimeAds::fGameplayTimeConfig() const {
    return Config()->fGameplayTimeConfigAd();
}

void TheAdsManager::CountTimeAds::Update(float deltaTime) {
    if (fCountTimeGlobal > 0) fCountTimeGlobal -= deltaTime;
    if (fCountTimeGameplay > 0) fCountTimeGameplay -= deltaTime;
}
