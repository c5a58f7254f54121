#pragma once

#include <memory>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioEvent.h"

namespace engine {

/// Where sources make sound. A source has a main voice (the assigned clip, optionally looping)
/// and any number of one-shots; its volume and mute apply to all of them. A new source starts at
/// volume 1, unmuted, not looping. Main thread only.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    /// Makes a new source and returns its id (never 0).
    virtual AudioSourceId CreateSource() = 0;
    /// Stops everything on the source and forgets it.
    virtual void ReleaseSource(AudioSourceId source) = 0;

    /// Starts `clip` as the source's main voice from its beginning, replacing the one playing.
    virtual void Play(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip) = 0;
    /// Plays `clip` once over whatever the source plays, at the source volume times `volumeScale`.
    virtual void PlayOneShot(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip,
                             float volumeScale) = 0;
    /// Stops the main voice and cuts every one-shot of the source.
    virtual void Stop(AudioSourceId source) = 0;
    /// Silences or restores every voice of the source; they keep running while muted.
    virtual void SetMute(AudioSourceId source, bool muted) = 0;
    /// Sets the source's volume (0..1) on every voice, those already playing included.
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    /// Whether the main voice starts again when it reaches its end.
    virtual void SetLoop(AudioSourceId source, bool loop) = 0;

    /// Once per frame: lets a back end tidy finished voices. Does nothing by default.
    virtual void Update() {}

    /// The back end sources use unless given another; a headless one until Install is called.
    static std::shared_ptr<AudioBackend> Current();
    /// Makes `backend` the current one; nullptr installs a fresh headless back end.
    static void Install(std::shared_ptr<AudioBackend> backend);
};

}  // namespace engine
