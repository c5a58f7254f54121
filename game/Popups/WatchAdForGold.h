#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/Popups/Popup.h"

class IapConfig;
namespace engine {
class Object;
class Text;
}  // namespace engine

/// The free-gold popup: a question screen that offers a rewarded advert, and a success screen
/// whose claim button hands out the advert's coins once.
class WatchAdForGold : public Popup {
  public:
    /// The first one created that still exists.
    static inline engine::Ref<WatchAdForGold> Instance;

    std::shared_ptr<const IapConfig> thisFreeGoldsData;
    engine::Ref<engine::Text> txtValueToAdd;
    engine::Ref<engine::Button> buWatchAd;
    engine::Ref<engine::Button> buClam;
    engine::Ref<engine::Object> objScreenQuestion;
    engine::Ref<engine::Object> objScreenSuccess;

    /// True shows the question screen, false the success screen.
    void SHOW_QUESTION(bool value);

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnEnable() override;

    void GetGift();
};
