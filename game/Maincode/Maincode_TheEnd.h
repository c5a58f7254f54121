#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

/// The end scene: links to more games, the game's page and the contact mail, the way back to
/// the menu; asks for a rating after 3 s and reports the finished game.
class Maincode_TheEnd : public engine::Component {
  public:
    engine::Ref<engine::Button> buMoreGame;
    engine::Ref<engine::Button> buLikeMe;
    engine::Ref<engine::Button> buMainMenu;
    engine::Ref<engine::Button> buContact;

    void OnStart() override;

  private:
    void SetButton(engine::Button* _bu);
};
