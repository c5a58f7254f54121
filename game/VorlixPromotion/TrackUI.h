/*
 * Declares a card component that keeps its own copy of a game entry and reaches its widgets
 * through references that may be empty.
 */
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/VorlixPromotion/TheVorlixPromotionManager.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

/// One card of the promotion panel: a game's name, description, icon and download button.
class TrackUI : public engine::Component {
  public:
    using GameInfo = TheVorlixPromotionManager::GameInfo;

    // Empty until the panel assigns an entry; the button and the icon loader do nothing until
    // then.
    std::optional<GameInfo> _gameinfo;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtDes;
    engine::Ref<engine::Image> imaIcon;
    engine::Ref<engine::Button> buButtonDownload;
    // Set at the first enable and never cleared, so enabling the card again schedules no second
    // load.
    bool isLoadedIcon = false;

    const std::optional<GameInfo>& GAME_INFO() const { return _gameinfo; }
    void GAME_INFO(std::optional<GameInfo> value);

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

    void HandleOnUpdateGameinfoList();
};
