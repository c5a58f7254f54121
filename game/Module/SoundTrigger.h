#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/media/AudioClipAsset.h"

/// Plays its clip when authored events (animation or button events) call PlaySound.
class SoundTrigger : public engine::Component {
  public:
    std::shared_ptr<const engine::AudioClipAsset> auSound;

    void PlaySound();
};
