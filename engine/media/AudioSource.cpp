/*
 * Connects the component's authored fields to an AudioSourceState made on first use. Setters, Play
 * and PlayOneShot go through Sync, and so does each update once the state exists, so fields edited
 * directly get through as well. Stop and IsPlaying do not create a state.
 */
#include "engine/media/AudioSource.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

namespace engine {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

AudioSourceState& AudioSource::State() {
    if (!state) state = std::make_unique<AudioSourceState>();
    return *state;
}

void AudioSource::Sync() {
    AudioSourceState& s = State();
    const std::shared_ptr<const AudioClip> wanted = GetClip();
    // Only differences are passed on, so an update without changes sends no settings to the back
    // end.
    if (s.Clip() != wanted) s.SetClip(wanted);
    if (s.Volume() != volume) s.SetVolume(volume);
    // Without this write-back, a field of 1.5 would differ from the clamped 1 and be pushed again
    // on every update.
    volume = s.Volume();  // the state clamps
    if (s.IsMuted() != mute) s.SetMute(mute);
    if (s.IsLooping() != loop) s.SetLoop(loop);
}

bool AudioSource::Play() {
    Sync();
    return State().Play();
}

bool AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    Sync();
    return State().PlayOneShot(std::move(oneShot), volumeScale);
}

bool AudioSource::PlayOneShot(const std::shared_ptr<const AudioClipAsset>& oneShot,
                              float volumeScale) {
    return PlayOneShot(oneShot ? oneShot->GetClip() : nullptr, volumeScale);
}

void AudioSource::Stop() {
    if (state) state->Stop();
}

bool AudioSource::IsPlaying() const {
    return state && state->IsPlaying();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> newClip) {
    clip = newClip ? AudioClipAsset::Of(std::move(newClip)) : nullptr;
    Sync();
}

std::shared_ptr<const AudioClip> AudioSource::GetClip() const {
    return clip ? clip->GetClip() : nullptr;
}

void AudioSource::SetVolume(float value) {
    volume = value;
    Sync();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    Sync();
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    Sync();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnUpdate() {
    if (!state) return;
    // Sync comes first, so a loop flag changed since the last update decides what happens if the
    // clip ends in this one.
    Sync();
    state->Update(Time::UnscaledDeltaTime());
}

void AudioSource::OnDisable() {
    // A disabled source falls silent, as its object leaving the scene would.
    if (state && (state->IsPlaying() || state->OneShotsPlaying() > 0)) state->Stop();
}

// Dropping the state releases its back end source.
void AudioSource::OnDestroy() {
    state.reset();
}

}  // namespace engine

KEYHOLE_REFLECT(engine::AudioSource, engine::Component, FIELD(clip), FIELD(volume), FIELD(mute),
                FIELD(loop), FIELD(playOnAwake))
