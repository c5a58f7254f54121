#pragma once

#include "engine/core/Ref.h"
#include "game/Popups/Popup.h"

/// The about box: the maker's web site, a contact mail and the social page.
class AboutUs : public Popup {
  public:
    engine::Ref<engine::Button> buWeb;
    engine::Ref<engine::Button> buEmail;
    engine::Ref<engine::Button> buFacebook;

    void OnStart() override;

  private:
    void SetButton(engine::Button* _bu);
};
