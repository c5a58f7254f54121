/*
 * Drives one back end source and keeps its own account of what is sounding, timed from clip
 * lengths without asking the back end. Update has to be fed the elapsed seconds, or no voice ever
 * counts as finished. The source is created in the constructor and released in the destructor.
 */
#include "engine/media/AudioSourceState.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Clamp01(float value) {
    if (!(value >= 0.0f)) return 0.0f;  // also NaN
    return std::min(value, 1.0f);
}

}  // namespace

// The id comes from the member, since the parameter may have been moved from.
AudioSourceState::AudioSourceState(std::shared_ptr<AudioBackend> audioBackend)
    : backend(audioBackend ? std::move(audioBackend) : AudioBackend::Current()),
      id(backend->CreateSource()) {}

AudioSourceState::~AudioSourceState() {
    backend->ReleaseSource(id);
}

void AudioSourceState::SetClip(std::shared_ptr<const AudioClip> newClip) {
    clip = std::move(newClip);
}

bool AudioSourceState::Play() {
    if (!clip) return false;
    backend->Play(id, clip);
    // Held apart from `clip`, so assigning another clip during play does not change the length
    // this voice is timed by.
    playingClip = clip;
    playing = true;
    position = 0.0;
    return true;
}

bool AudioSourceState::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return false;
    backend->PlayOneShot(id, oneShot, Clamp01(volumeScale));
    oneShots.push_back({oneShot, oneShot->Length()});
    return true;
}

void AudioSourceState::Stop() {
    backend->Stop(id);
    playing = false;
    playingClip.reset();
    position = 0.0;
    oneShots.clear();
}

void AudioSourceState::SetMute(bool muted) {
    mute = muted;
    backend->SetMute(id, muted);
}

void AudioSourceState::SetVolume(float newVolume) {
    volume = Clamp01(newVolume);
    backend->SetVolume(id, volume);
}

void AudioSourceState::SetLoop(bool newLoop) {
    loop = newLoop;
    backend->SetLoop(id, newLoop);
}

void AudioSourceState::Update(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    if (playing) {
        const double length = playingClip ? playingClip->Length() : 0.0;
        position += seconds;
        if (position >= length) {
            // Keeping the overshoot holds the loop in time: 2.5 seconds into a 2 second clip goes
            // on at 0.5. A looping clip of length 0 skips this, as fmod by zero gives NaN.
            if (loop && length > 0.0) {
                position = std::fmod(position, length);
            } else if (!loop) {
                playing = false;
                playingClip.reset();
                position = 0.0;
            }
        }
    }
    // One-shots count down whether or not the main voice plays.
    for (OneShot& shot : oneShots) shot.left -= seconds;
    std::erase_if(oneShots, [](const OneShot& shot) { return shot.left <= 0.0; });
}

bool AudioSourceState::IsSoundingOneShot(const std::string& clipName) const {
    return std::any_of(oneShots.begin(), oneShots.end(),
                       [&](const OneShot& shot) { return shot.clip->Name() == clipName; });
}

}  // namespace engine
