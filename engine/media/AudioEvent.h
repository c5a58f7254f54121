#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// Identifies one sound source inside an audio back end.
using AudioSourceId = std::uint32_t;

/// What a source was told to do.
enum class AudioEventKind { Play, PlayOneShot, Stop, SetMute, SetVolume, SetLoop, Release };

/// One call on an audio back end, as the headless back end records it.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    AudioSourceId source = 0;
    /// Name of the clip played (Play, PlayOneShot); empty otherwise.
    std::string clip;
    /// The source's volume at the call, or the new volume for SetVolume.
    float volume = 1.0f;
    /// Volume scale of a one-shot; 1 for every other call.
    float volumeScale = 1.0f;
    /// The source's mute at the call, or the new value for SetMute.
    bool muted = false;
    /// The source's loop at the call, or the new value for SetLoop.
    bool loop = false;
    /// Game time of the call when the recorder has a clock, else 0.
    double time = 0.0;

    /// Loudness the player would hear: 0 when muted, else volume times scale.
    float Audible() const { return muted ? 0.0f : volume * volumeScale; }
};

/// Name of an event kind, for messages ("Play", "PlayOneShot", ...).
const char* ToString(AudioEventKind kind);

}  // namespace engine
