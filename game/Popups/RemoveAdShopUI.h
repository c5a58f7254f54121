#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

/// A shop card whose one button opens the remove-ads popup.
class RemoveAdShopUI : public engine::Component {
  public:
    engine::Ref<engine::Button> buRemove;

    void OnStart() override;
};
