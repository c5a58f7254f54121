#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClipAsset.h"
#include "game/Manager/TheUIManager.h"

namespace engine {
class Button;
}

/// Base of every popup: which popup it is, its opening sound and its close button. A popup is
/// showing while its object is active; popups are shown and hidden, never made or destroyed.
class Popup : public engine::Component {
  public:
    TheUIManager::POP_UP ePopup = TheUIManager::POP_UP::setting;
    std::shared_ptr<const engine::AudioClipAsset> auShow;
    engine::Ref<engine::Button> buBack;

    /// Wires the close button. Every popup runs this first, then wires its own buttons.
    void OnStart() override;
    /// Shows (with the opening sound) or hides the popup's object.
    virtual void Active(bool _active);

  protected:
    /// Adds a tap handler to `_bu` when it is set; it ends with this popup.
    void AddClick(const engine::Ref<engine::Button>& _bu, std::function<void()> _fn);
    static void SetButtonActive(const engine::Ref<engine::Button>& _bu, bool _active);

  private:
    void SetButton(engine::Button* _bu);
};
