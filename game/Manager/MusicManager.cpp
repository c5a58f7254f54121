/*
 * Plays the menu, ending and gameplay music through one audio source and moves the gameplay
 * playlist on by its own countdown. PlayGameplayBG starts the indexed track and loads its length
 * into tCountTime; Update counts that down while isInGameplay is set, then steps the index and
 * calls PlayGameplayBG again. PlayTheme and Stop leave the countdown as it is, so isInGameplay is
 * what keeps Update from replacing a theme with a gameplay track.
 */
#include <algorithm>

#include "engine/media/AudioSource.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"

using MusicManager = TheAudioManager::MusicManager;

// Remembers the last clearly audible volume. After 0.8, a SetVolume(0.05) turns the source down to
// 0.05 but leaves 0.8 here.
void MusicManager::CURRENT_VOLUME(float value) {
    if (value > 0.1f) fCurrentVolume = value;
}

// Wraps at the upper end: with three tracks, 2 stays 2 and 3 becomes 0. Negative values pass
// through and are reset by PlayGameplayBG.
void MusicManager::iINDEX_BG(int value) {
    iIndexGameplayMusic = value >= static_cast<int>(auGameplayBG.size()) ? 0 : value;
}

bool MusicManager::Mute() const {
    TheDataManager* data = TheDataManager::GetInstance();
    return data && data->PLAYER_DATA && data->PLAYER_DATA->bMusicMuted;
}

void MusicManager::Mute(bool value) {
    if (_audioSource) _audioSource->SetMute(value);
    TheDataManager* data = TheDataManager::GetInstance();
    if (data && data->PLAYER_DATA) data->PLAYER_DATA->bMusicMuted = value;
}

bool MusicManager::isPlaying() const {
    return _audioSource && _audioSource->IsPlaying();
}

void MusicManager::PlayTheme(const AudioClipPtr& _au) {
    if (!_audioSource) return;
    _audioSource->Stop();
    _audioSource->clip = _au;
    _audioSource->Play();
}

void MusicManager::PlayMainMenuBG() {
    PlayTheme(auMainMenuBG);
}

void MusicManager::PlayTheEndBG() {
    PlayTheme(auTheEndBG);
}

void MusicManager::PlayGameplayBG() {
    if (!_audioSource) return;
    _audioSource->Stop();
    // An index left beyond a shortened playlist starts it over rather than reading past it.
    if (iIndexGameplayMusic < 0 || iIndexGameplayMusic >= static_cast<int>(auGameplayBG.size()))
        iIndexGameplayMusic = 0;
    AudioClipPtr track = auGameplayBG.empty()
                             ? nullptr
                             : auGameplayBG[static_cast<std::size_t>(iIndexGameplayMusic)];
    _audioSource->clip = track;
    const std::shared_ptr<const engine::AudioClip> clip = track ? track->GetClip() : nullptr;
    // Without a clip the countdown is 0, which Update treats as nothing to time, so the playlist
    // stays where it is.
    tCountTime = clip ? static_cast<float>(clip->Length()) : 0.0f;
    _audioSource->Play();
}

void MusicManager::Stop() {
    if (_audioSource) _audioSource->Stop();
}

void MusicManager::SetVolume(float _volume) {
    _volume = std::clamp(_volume, 0.0f, 1.0f);
    if (_audioSource) _audioSource->SetVolume(_volume);
    CURRENT_VOLUME(_volume);
}

void MusicManager::Update(float _deltaTime) {
    if (!isInGameplay || tCountTime <= 0.0f) return;
    tCountTime -= _deltaTime;
    // Game-time countdown of the track's length, not the source reporting its end. Reaching
    // exactly 0 also advances, so the playlist never stalls on an exact multiple of the frame.
    if (tCountTime <= 0.0f) {
        iIndexGameplayMusic += 1;
        if (iIndexGameplayMusic >= static_cast<int>(auGameplayBG.size())) iIndexGameplayMusic = 0;
        PlayGameplayBG();
    }
}
