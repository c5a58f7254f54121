/*
 * Keeps a settings entry for each live source and appends calls to an event log instead of making
 * sound. Record copies the source's current settings into the new event, so the order of changing
 * settings and recording decides what the event shows. The queries then filter or count that log.
 */
#include "engine/media/HeadlessAudio.h"

namespace engine {

AudioSourceId HeadlessAudio::CreateSource() {
    const AudioSourceId id = nextSource++;
    sources[id] = SourceSettings{};
    return id;
}

void HeadlessAudio::ReleaseSource(AudioSourceId source) {
    // Recorded before the erase, so the event still carries the source's last settings rather than
    // defaults.
    Record(AudioEventKind::Release, source);
    sources.erase(source);
}

void HeadlessAudio::Play(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return;
    // Record returns a reference into the event list, which is valid only until the next event is
    // added, so the clip name is filled in at once.
    Record(AudioEventKind::Play, source).clip = clip->Name();
}

void HeadlessAudio::PlayOneShot(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip,
                                float volumeScale) {
    if (!clip) return;
    AudioEvent& event = Record(AudioEventKind::PlayOneShot, source);
    event.clip = clip->Name();
    event.volumeScale = volumeScale;
}

void HeadlessAudio::Stop(AudioSourceId source) {
    Record(AudioEventKind::Stop, source);
}

void HeadlessAudio::SetMute(AudioSourceId source, bool muted) {
    // The setting changes before Record, so the event shows the new value. An unknown source gets
    // no entry, but the call is still logged, with default settings.
    if (auto it = sources.find(source); it != sources.end()) it->second.muted = muted;
    Record(AudioEventKind::SetMute, source);
}

void HeadlessAudio::SetVolume(AudioSourceId source, float volume) {
    if (auto it = sources.find(source); it != sources.end()) it->second.volume = volume;
    Record(AudioEventKind::SetVolume, source);
}

void HeadlessAudio::SetLoop(AudioSourceId source, bool loop) {
    if (auto it = sources.find(source); it != sources.end()) it->second.loop = loop;
    Record(AudioEventKind::SetLoop, source);
}

void HeadlessAudio::SetClock(std::function<double()> newClock) {
    clock = std::move(newClock);
}

std::vector<AudioEvent> HeadlessAudio::EventsOf(AudioEventKind kind, std::string_view clip) const {
    std::vector<AudioEvent> out;
    // An empty clip name means no filter on the clip.
    for (const AudioEvent& event : events)
        if (event.kind == kind && (clip.empty() || event.clip == clip)) out.push_back(event);
    return out;
}

int HeadlessAudio::Count(AudioEventKind kind, std::string_view clip) const {
    return static_cast<int>(EventsOf(kind, clip).size());
}

HeadlessAudio::SourceSettings HeadlessAudio::Settings(AudioSourceId source) const {
    auto it = sources.find(source);
    return it == sources.end() ? SourceSettings{} : it->second;
}

AudioEvent& HeadlessAudio::Record(AudioEventKind kind, AudioSourceId source) {
    const SourceSettings settings = Settings(source);
    AudioEvent event;
    event.kind = kind;
    event.source = source;
    event.volume = settings.volume;
    event.muted = settings.muted;
    event.loop = settings.loop;
    event.time = clock ? clock() : 0.0;
    events.push_back(std::move(event));
    return events.back();
}

}  // namespace engine
