#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Module/TheEventManager.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

/// The coin counter: shows the balance and opens the shop when tapped.
class CoinBoard : public engine::Component {
  public:
    engine::Ref<engine::Button> thisButton;
    /// May be absent.
    engine::Ref<engine::Text> txtCoin;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void UpdateGemText();
    void ClickMe();
    void HandleOnGameEvents(TheEventManager::GAME_EVENTS _event);
};
