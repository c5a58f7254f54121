#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "game/Popups/Popup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

/// The loading popup: a full-screen black cover with its fades, moving a fixed alpha per frame.
class Loading : public Popup {
  public:
    enum class SPEED { fast = 0, normal = 1, slow = 2 };

    /// The first Loading created; the scene switcher works through it.
    static inline engine::Ref<Loading> Instance;

    engine::Ref<engine::Image> imaLoading;
    engine::Ref<engine::Text> txtLoading;
    const float fSpeedFast = 0.03f;
    const float fSpeedNormal = 0.02f;
    const float fSpeedSlow = 0.01f;
    float fSpeed = 0.02f;
    engine::Color cloBlack{0, 0, 0, 1};
    engine::Color cloWhite{1, 1, 1, 1};
    bool bFadeIn = true;
    bool isLoading = true;

    bool IS_LOADING() const { return isLoading; }

    void OnCreate() override;
    void OnUpdate() override;

    /// Starts a fade: to black from alpha 0.001, or from black at alpha 1. The text keeps its
    /// alpha.
    void Show(bool _fadein, SPEED _speed);

  private:
    void ApplyColors();
};
