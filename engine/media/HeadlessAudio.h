#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/media/AudioBackend.h"

namespace engine {

/// Back end without a device: it records every call with the source's settings at that moment,
/// so tests can assert what the player would have heard and how loud.
class HeadlessAudio : public AudioBackend {
  public:
    /// Settings a source currently has.
    struct SourceSettings {
        float volume = 1.0f;
        bool muted = false;
        bool loop = false;
    };

    AudioSourceId CreateSource() override;
    void ReleaseSource(AudioSourceId source) override;
    void Play(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip) override;
    void PlayOneShot(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip,
                     float volumeScale) override;
    void Stop(AudioSourceId source) override;
    void SetMute(AudioSourceId source, bool muted) override;
    void SetVolume(AudioSourceId source, float volume) override;
    void SetLoop(AudioSourceId source, bool loop) override;

    /// Stamps each recorded event with `clock()` (e.g. the game time); none means time 0.
    void SetClock(std::function<double()> clock);

    /// Every recorded call, oldest first.
    const std::vector<AudioEvent>& Events() const { return events; }
    /// The recorded calls of one kind, optionally only those playing clip `clip`.
    std::vector<AudioEvent> EventsOf(AudioEventKind kind, std::string_view clip = {}) const;
    /// How many calls of `kind` were recorded (for Play/PlayOneShot: of clip `clip` if given).
    int Count(AudioEventKind kind, std::string_view clip = {}) const;
    /// Forgets the recorded calls; sources and their settings stay.
    void Clear() { events.clear(); }

    /// Current settings of a live source; defaults for an unknown one.
    SourceSettings Settings(AudioSourceId source) const;
    /// Whether the source exists (created and not released).
    bool HasSource(AudioSourceId source) const { return sources.count(source) != 0; }

  private:
    AudioEvent& Record(AudioEventKind kind, AudioSourceId source);

    std::map<AudioSourceId, SourceSettings> sources;
    std::vector<AudioEvent> events;
    std::function<double()> clock;
    AudioSourceId nextSource = 1;
};

}  // namespace engine
