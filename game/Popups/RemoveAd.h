/*
 * Declares the popup that sells one product, the removal of ads.
 */
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/Popups/Popup.h"

class IapConfig;
namespace engine {
class Text;
}

/// The remove-ads popup: buy, and (Apple devices) restore purchases.
class RemoveAd : public Popup {
  public:
    engine::Ref<engine::Button> buRemoveAD;
    engine::Ref<engine::Button> buRestorePurchares;
    engine::Ref<engine::Text> txtContent;
    engine::Ref<engine::Text> txtPrice;
    // May be null: the price label is then left alone and a buy tap does nothing.
    std::shared_ptr<const IapConfig> thisIAPRemoveAdData;

    void OnStart() override;
    void OnUpdate() override;

    void UpdateContentText();
    void RestorePurchase();
};
