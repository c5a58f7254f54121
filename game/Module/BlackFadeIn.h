#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "game/Module/Base/MySingleton.h"

namespace engine {
class Image;
}

/// The black cover of a fade through black between two rooms; alpha moves per second.
class BlackFadeIn : public MySingleton<BlackFadeIn> {
  public:
    engine::Ref<engine::Image> imaBlack;
    float fSpeed = 1.0f;
    engine::Color coBlack{0, 0, 0, 0};
    /// 0 idle, +1 fading to black, -1 fading from black.
    int iFadeState = 0;
    engine::Ref<engine::Object> objThis;

    bool isDone() const { return iFadeState == 0; }

    void OnCreate() override;
    void OnUpdate() override;

    /// Starts fading to black from a clear cover.
    void FadeIn();
    /// Starts fading from black.
    void FadeOut();
};
