#pragma once

#include "engine/core/Ref.h"
#include "game/Popups/Popup.h"

namespace engine {
class Text;
}

/// The settings popup: the two mute switches, outside links, tutorial, shop, menu and story.
class Setting : public Popup {
  public:
    engine::Ref<engine::Button> buMusic;
    engine::Ref<engine::Button> buSound;
    engine::Ref<engine::Button> buFacebook;
    engine::Ref<engine::Button> buMoregame;
    engine::Ref<engine::Button> buLike;
    engine::Ref<engine::Button> buBugReport;
    engine::Ref<engine::Button> buPrivacyPolicy;
    engine::Ref<engine::Button> buShop;
    engine::Ref<engine::Button> buTutorial;
    engine::Ref<engine::Button> buMenu;
    engine::Ref<engine::Button> buQuit;
    engine::Ref<engine::Button> buStory;
    engine::Ref<engine::Button> buRestorePurchases;
    engine::Ref<engine::Text> txtVersion;

    /// The labels inside buMusic and buSound.
    engine::Text* txtMusic() const;
    engine::Text* txtSound() const;

    void OnStart() override;
    void OnEnable() override;

  private:
    void SetButton(engine::Button* _bu);
    void DrawSwitches();
};
