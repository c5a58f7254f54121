/*
 * Plays short sound effects through one shared audio source, chosen by SOUND value or given as a
 * clip. Requests that cannot be met, for lack of a manager, clip or source, are dropped silently,
 * so callers need no checks of their own.
 */
#include <algorithm>

#include "engine/media/AudioSource.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"

using SoundManager = TheAudioManager::SoundManager;

// The enum value doubles as the index into the clip table, so the order of both must match. A
// value past the table's end plays nothing.
void SoundManager::PlaySound(SOUND _sound) {
    if (!TheAudioManager::GetInstance()) return;
    const int index = static_cast<int>(_sound);
    if (index < 0 || index >= iTotalItem()) return;
    PlayOneShot(Get(index), 1.0f);
}

void SoundManager::PlaySound(SOUND _sound, float _timeDelay) {
    if (TheAudioManager* manager = TheAudioManager::GetInstance())
        manager->StartRoutine(manager->IePlaySound(_sound, _timeDelay));
}

void SoundManager::PlayOneShot(const AudioClipPtr& _au, float _volume) {
    if (!_au || !_au->GetClip() || !_audioSource) return;
    _audioSource->PlayOneShot(_au->GetClip(), _volume);
}

void SoundManager::Stop() {
    if (_audioSource) _audioSource->Stop();
}

void SoundManager::SetVolume(float _volume) {
    if (_audioSource) _audioSource->SetVolume(std::clamp(_volume, 0.0f, 1.0f));
}

// Compares clip objects, not names, and needs the source to be playing at that moment.
bool SoundManager::isPlaying(const AudioClipPtr& _au) const {
    return _audioSource && _audioSource->IsPlaying() && _au && _au->GetClip() &&
           _audioSource->GetClip() == _au->GetClip();
}

bool SoundManager::Mute() const {
    TheDataManager* data = TheDataManager::GetInstance();
    return data && data->PLAYER_DATA && data->PLAYER_DATA->bSoundMuted;
}

// Applies the setting to the source and to the player data independently, so either may be absent.
// Nothing is saved to storage here.
void SoundManager::Mute(bool value) {
    if (_audioSource) _audioSource->SetMute(value);
    TheDataManager* data = TheDataManager::GetInstance();
    if (data && data->PLAYER_DATA) data->PLAYER_DATA->bSoundMuted = value;
}
