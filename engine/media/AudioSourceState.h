#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/media/AudioBackend.h"

namespace engine {

/// The state of one sound source, without a scene: its assigned clip, volume, mute, loop, and
/// what is playing on it. It drives one source of an audio back end and keeps its own clock of
/// the playing voices, advanced by Update, so whether a clip is still playing is exact and
/// repeatable in headless runs. Main thread only; neither copyable nor movable (the back end
/// knows it by id).
class AudioSourceState {
  public:
    /// Makes a source on `backend` (the current back end when none is given).
    explicit AudioSourceState(std::shared_ptr<AudioBackend> backend = AudioBackend::Current());
    ~AudioSourceState();
    AudioSourceState(const AudioSourceState&) = delete;
    AudioSourceState& operator=(const AudioSourceState&) = delete;

    /// Assigns the clip Play uses. A voice already playing goes on with the clip it started with.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }

    /// Plays the assigned clip from its start, replacing the main voice. False without a clip.
    bool Play();
    /// Plays `oneShot` once over the main voice at volume times `volumeScale` (clamped to 0..1).
    /// False, and nothing happens, when the clip is empty.
    bool PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    /// Stops the main voice and cuts every one-shot in flight.
    void Stop();

    /// Mutes or unmutes the source; voices keep running (and ending) while muted.
    void SetMute(bool muted);
    bool IsMuted() const { return mute; }
    /// Sets the volume, clamped to 0..1 (a value that is not a number counts as 0).
    void SetVolume(float volume);
    float Volume() const { return volume; }
    /// Whether the main voice starts over at its end; applies to a voice already playing.
    void SetLoop(bool loop);
    bool IsLooping() const { return loop; }

    /// True while the main voice plays: until a non-looping clip's length has elapsed, or until
    /// Stop for a looping one. One-shots do not count.
    bool IsPlaying() const { return playing; }
    /// Seconds into the current pass of the main voice (0 when not playing).
    double Time() const { return playing ? position : 0.0; }
    /// Number of one-shots still sounding.
    int OneShotsPlaying() const { return static_cast<int>(oneShots.size()); }
    /// Whether a one-shot of a clip with this name is still sounding.
    bool IsSoundingOneShot(const std::string& clipName) const;

    /// Advances the voices by `seconds` (sound runs in real time, so pass unscaled seconds).
    void Update(double seconds);

    /// The back end's id of this source.
    AudioSourceId Id() const { return id; }

  private:
    std::shared_ptr<AudioBackend> backend;
    AudioSourceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<const AudioClip> playingClip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playing = false;
    double position = 0.0;
    /// Each one-shot still sounding and its seconds left.
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        double left = 0.0;
    };
    std::vector<OneShot> oneShots;
};

}  // namespace engine
