#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/media/SpriteAsset.h"
#include "game/Popups/Popup.h"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

/// The hint popup: sells the room's current hint for coins and pages through the hints shown
/// so far.
class Hint : public Popup {
  public:
    engine::Ref<engine::Button> buWatchHint;
    /// Covers the buy button while there is no hint to sell.
    engine::Ref<engine::Object> objBuWatchHintBlack;
    engine::Ref<engine::Button> buNextHint;
    engine::Ref<engine::Button> buPreHint;
    engine::Ref<engine::Image> imaShowingHint;
    std::shared_ptr<const engine::SpriteAsset> sprEmptyHint;
    engine::Ref<engine::Object> objNoMoreHints;
    engine::Ref<engine::Text> txtPrice;

    /// The price of one hint now (the configuration may change it during a run).
    int iHintPrice() const;

    /// Wires the buttons and writes the price label, once per run.
    void OnStart() override;
    /// Each opening: the buy state, the empty picture, the no-more-hints notice.
    void OnEnable() override;

  private:
    void SetButton(engine::Button* _bu);
    void RefreshBuyState();
    void ShowBrowsed(const std::shared_ptr<const class HintData>& hint);
    void WatchHint();
};
