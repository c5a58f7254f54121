#pragma once

#include <memory>
#include <string>

#include "engine/media/AudioBackend.h"

namespace engine {

/// Back end that plays through the SDL mixer. Every voice gets a mixer channel of its own; a
/// source's volume and mute are applied to all of its channels. Only one can be open at a time
/// (the mixer is process-wide). Main thread only.
class SdlAudio : public AudioBackend {
  public:
    /// Outcome of opening: `audio` is set on success, otherwise `error` holds SDL's text.
    struct OpenResult {
        std::shared_ptr<SdlAudio> audio;
        std::string error;
        bool Ok() const { return audio != nullptr; }
    };

    /// Opens the sound device. `driver` names an SDL audio driver ("dummy" plays into nothing,
    /// for machines without a sound card); empty picks SDL's default.
    static OpenResult Open(const std::string& driver = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    AudioSourceId CreateSource() override;
    void ReleaseSource(AudioSourceId source) override;
    void Play(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip) override;
    void PlayOneShot(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip,
                     float volumeScale) override;
    void Stop(AudioSourceId source) override;
    void SetMute(AudioSourceId source, bool muted) override;
    void SetVolume(AudioSourceId source, float volume) override;
    void SetLoop(AudioSourceId source, bool loop) override;
    /// Restarts a main voice whose loop was switched on while it played once through.
    void Update() override;

    /// Whether the source's main voice is sounding on the device.
    bool IsMainPlaying(AudioSourceId source) const;
    /// How many one-shots of the source are sounding on the device.
    int OneShotsPlaying(AudioSourceId source) const;
    /// The mixer volume (0..128) of the source's main voice, or -1 when none plays.
    int MainChannelVolume(AudioSourceId source) const;

  private:
    struct Impl;
    SdlAudio();
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
