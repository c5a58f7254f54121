#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

/// The main menu: continue or start a game, the settings, tutorial, shop and remove-ads popups,
/// the maker's other games, and the starting panel. Continue waits for the saved record.
class MainCode_Menu : public engine::Component {
  public:
    /// The start-up progress bar, filled over fTime seconds once per visit.
    class LoadingBar {
      public:
        engine::Ref<engine::Object> objLoadingBar;
        engine::Ref<engine::Image> imaLoadingBar;
        float fTime = 3.0f;
        float fCount = 0.0f;

        void Start();
        void Update(float _deltaTime);
    };

    engine::Ref<engine::Button> buSetting;
    engine::Ref<engine::Button> buContinue;
    engine::Ref<engine::Button> buNewGame;
    engine::Ref<engine::Button> buMoreGames;
    engine::Ref<engine::Button> buTutorial;
    engine::Ref<engine::Button> buShop;
    engine::Ref<engine::Button> buRemoveAds;
    engine::Ref<engine::Button> buTabToContinue;
    engine::Ref<engine::Button> buStartingPopupBack;
    engine::Ref<engine::Object> objStartingPopup;
    LoadingBar thisLoadingBar;
    /// The starting panel's text: the authored one for a returning player, a new player's
    /// own line otherwise (there is nothing to continue yet).
    engine::Ref<engine::Text> txtStartingContent;

    void OnStart() override;
    void OnUpdate() override;

    /// The action of one of the nine buttons, then the click sound.
    void SetButton(engine::Button* _bu);

    /// The starting panel's text for a player who has never played.
    static constexpr const char* kNewPlayerText =
        "No case is open yet. NEW GAME opens it from its first page.";

  private:
    std::string strReturningText;

    static bool HasPlayed();
    /// Shows the panel's text for this player.
    void DrawStartingContent();
};
