#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/media/AudioClip.h"

/// Where gameplay code plays its sounds until the audio manager takes them over: the audio
/// manager (or a test) installs the two handlers; without them nothing plays.
class GameSound {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    /// Plays a clip once at a volume.
    static inline std::function<void(const Clip& clip, float volume)> OneShotHandler;
    /// Plays a named interface sound ("ui_click", "ui_back").
    static inline std::function<void(const std::string& id)> NamedHandler;

    /// Plays `clip` once when there is a clip and a handler.
    static void PlayOneShot(const Clip& clip, float volume = 1.f) {
        if (clip && OneShotHandler) OneShotHandler(clip, volume);
    }
    /// Plays a named sound when there is a handler.
    static void PlaySound(const std::string& id) {
        if (NamedHandler) NamedHandler(id);
    }
};
