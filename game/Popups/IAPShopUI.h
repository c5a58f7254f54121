#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class IapConfig;
namespace engine {
class Button;
class Text;
}  // namespace engine

/// A shop card for one product: name, description, price and a buy button.
class IAPShopUI : public engine::Component {
  public:
    std::shared_ptr<const IapConfig> thisIapConfig;
    engine::Ref<engine::Button> buBuyIAP;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtDes;
    engine::Ref<engine::Text> txtPrice;

    void OnStart() override;
    /// The price is read again each time the card is shown.
    void OnEnable() override;
    void BuyIAP();
};
