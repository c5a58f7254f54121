#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Module/TheEventManager.h"

class IapConfig;
namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

/// The other shop card: a coin pack, the free-coin offer or the remove-ads item.
class ShopTrack : public engine::Component {
  public:
    bool isActive = true;
    std::shared_ptr<const IapConfig> dataIAP;
    engine::Ref<engine::Button> buBuy;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Text> txtContent;
    /// Optional: shown while the card is not active.
    engine::Ref<engine::Object> objActive;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void HandleGameEvent(TheEventManager::GAME_EVENTS _event);
    /// A remove-ads card follows whether ads are removed.
    void UpdateUI();
    void Buy();
};
