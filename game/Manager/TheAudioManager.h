#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClipAsset.h"
#include "game/Module/Base/MySingleton.h"
#include "game/Module/Base/TheGeneric.h"
#include "game/Module/TheEventManager.h"

namespace engine {
class AudioSource;
}

using AudioClipPtr = std::shared_ptr<const engine::AudioClipAsset>;

/// All game audio: one source for effects, popup sounds and voices, one for music. Survives scene
/// changes, picks the music when a scene starts and goes silent while an advert is up.
class TheAudioManager : public MySingleton<TheAudioManager> {
  public:
    /// The effects source and the shared effects, addressed by id (their place in the list).
    class SoundManager : public TheGeneric<AudioClipPtr> {
      public:
        enum class SOUND {
            ui_click = 0,
            ui_back = 1,
            sfx_zoom_camera = 2,
            sfx_coin = 3,
            sfx_show_popup = 4,
        };

        /// The shared effects in id order (authored); copied into the indexed list at start-up.
        std::vector<AudioClipPtr> LIST_CLIP;
        engine::Ref<engine::AudioSource> _audioSource;

        /// Plays the effect with id `_sound` once (nothing for an id outside the list).
        void PlaySound(SOUND _sound);
        /// Plays it after `_timeDelay` real seconds (a routine on the manager).
        void PlaySound(SOUND _sound, float _timeDelay);
        /// Plays `_au` once at volume scale `_volume`; an empty clip does nothing.
        void PlayOneShot(const AudioClipPtr& _au, float _volume);
        /// Stops the source and every one-shot still playing on it.
        void Stop();
        void SetVolume(float _volume);
        /// True when the source plays `_au` as its assigned clip (one-shots do not count).
        bool isPlaying(const AudioClipPtr& _au) const;
        /// The player's sound switch.
        bool Mute() const;
        void Mute(bool value);
    };

    /// The music source: main-menu theme, end theme or the gameplay playlist.
    class MusicManager {
      public:
        engine::Ref<engine::AudioSource> _audioSource;
        AudioClipPtr auMainMenuBG;
        AudioClipPtr auTheEndBG;
        std::vector<AudioClipPtr> auGameplayBG;
        bool isInGameplay = false;
        float fCurrentVolume = 1.0f;
        float tCountTime = 0.0f;
        int iIndexGameplayMusic = 0;

        bool IN_GAMEPLAY() const { return isInGameplay; }
        void IN_GAMEPLAY(bool value) { isInGameplay = value; }
        float CURRENT_VOLUME() const { return fCurrentVolume; }
        /// Kept only above 0.1, so a silenced source comes back at a usable volume.
        void CURRENT_VOLUME(float value);
        int iINDEX_BG() const { return iIndexGameplayMusic; }
        /// A value at or beyond the playlist's length becomes 0.
        void iINDEX_BG(int value);
        bool Mute() const;
        void Mute(bool value);
        bool isPlaying() const;

        void PlayMainMenuBG();
        void PlayTheEndBG();
        /// Plays the current playlist track from its start and restarts its countdown.
        void PlayGameplayBG();
        void Stop();
        void SetVolume(float _volume);
        /// The playlist countdown: next track once the current one's length has passed.
        void Update(float _deltaTime);

      private:
        void PlayTheme(const AudioClipPtr& _au);
    };

    SoundManager SOUND;
    MusicManager MUSIC;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    engine::Routine IePlaySound(SoundManager::SOUND _sound, float _timeDelay);
    /// A full-screen advert is open (sound held at zero until it closes).
    bool IS_AD_ON_SCREEN() const { return isAdOnScreen; }

  private:
    void HandleGameEvents(TheEventManager::GAME_EVENTS _event);
    /// Both sources follow the record's mute switches.
    void ApplyMutes();
    /// Between an advert's opening and its closing: full volume waits for the close.
    bool isAdOnScreen = false;
    /// The music source was authored to play on awake; it plays once the mutes are applied.
    bool isMusicHeldFromAwake = false;
};
