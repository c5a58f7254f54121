#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/media/AudioSourceState.h"

namespace engine {

/// A sound source on a scene object, over an AudioSourceState on the current audio back end
/// (taken when the source is first used). The authored fields may be changed directly; they
/// reach the back end at the next call or update. Voices advance in real (unscaled) time, so
/// sounds go on while the game's time scale is 0.
class AudioSource : public Component {
  public:
    std::shared_ptr<const AudioClipAsset> clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    /// Plays the clip whenever the source becomes enabled.
    bool playOnAwake = false;

    AudioSource();
    ~AudioSource() override;

    /// Plays the assigned clip from its start; false without a clip.
    bool Play();
    /// Plays `oneShot` once over whatever plays, at volume times `volumeScale`; false when empty.
    bool PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    bool PlayOneShot(const std::shared_ptr<const AudioClipAsset>& oneShot,
                     float volumeScale = 1.0f);
    /// Stops the main voice and cuts every one-shot.
    void Stop();
    /// True while the assigned clip plays (one-shots do not count).
    bool IsPlaying() const;

    /// Assigns the clip Play uses (a clip made in code; nullptr clears it).
    void SetClip(std::shared_ptr<const AudioClip> newClip);
    /// The assigned clip, or nullptr.
    std::shared_ptr<const AudioClip> GetClip() const;
    void SetVolume(float value);
    float Volume() const { return volume; }
    void SetMute(bool value);
    bool IsMuted() const { return mute; }
    void SetLoop(bool value);
    bool IsLooping() const { return loop; }

    /// The state underneath (made on first use).
    AudioSourceState& State();

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    /// Pushes changed fields to the state.
    void Sync();

    std::unique_ptr<AudioSourceState> state;
};

}  // namespace engine
