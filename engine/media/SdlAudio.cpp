#include "engine/media/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

bool openNow = false;
// The audio subsystem left up by a failed open (see Open).
bool audioHeld = false;

}  // namespace

struct SdlAudio::Impl {
    struct Source {
        float volume = 1.0f;
        bool muted = false;
        bool loop = false;
        int mainChannel = -1;
        // How the running channel was started, which can differ from `loop`, the setting wanted
        // now.
        bool mainLooping = false;
        // Asks Update to start the main clip again once its channel falls silent.
        bool restartOnEnd = false;
        Uint32 mainStartTicks = 0;
        std::shared_ptr<const AudioClip> mainClip;
    };
    // Who a mixer channel was last given to; a finished channel keeps its owner until reused,
    // which is harmless since halting or re-levelling a silent channel does nothing audible.
    struct Voice {
        AudioSourceId source = 0;
        float scale = 1.0f;
        bool main = false;
    };
    struct Chunk {
        std::shared_ptr<const AudioClip> clip;  // kept alive while the mixer may read the chunk
        Mix_Chunk* chunk = nullptr;
    };

    std::map<AudioSourceId, Source> sources;
    std::vector<Voice> voices;
    std::map<std::uint64_t, Chunk> chunks;
    AudioSourceId nextSource = 1;

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
        // Decoded chunks are cached by clip id and stay until the destructor, so a clip is decoded
        // once however many sources play it.
        auto it = chunks.find(clip->Id());
        if (it != chunks.end()) return it->second.chunk;
        const auto& bytes = clip->Bytes();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes the mixer close `rw` itself, even when decoding fails.
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (chunk == nullptr)
            Log::Error("Audio: cannot decode clip '" + clip->Name() + "': " + Mix_GetError());
        // A failed clip is remembered too, so it is reported once, not on every play.
        chunks.emplace(clip->Id(), Chunk{clip, chunk});
        return chunk;
    }

    // Returns a silent channel, or doubles the pool when all are busy: with 32 playing it asks for
    // 64 and returns 32, the first new one. At kMaxChannels, or when the mixer adds none, it
    // returns -1.
    int FreeChannel() {
        for (int ch = 0; ch < static_cast<int>(voices.size()); ++ch)
            if (!Mix_Playing(ch)) return ch;
        const int old = static_cast<int>(voices.size());
        if (old >= kMaxChannels) return -1;
        const int now = Mix_AllocateChannels(std::min(old * 2, kMaxChannels));
        voices.resize(static_cast<std::size_t>(now));
        return now > old ? old : -1;
    }

    static int MixerVolume(const Source& s, float scale) {
        if (s.muted) return 0;
        // Volume 0.5 with scale 0.5 gives 0.25, which is 32 of the mixer's 128 steps.
        const float v = std::clamp(s.volume * scale, 0.0f, 1.0f);
        return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
    }

    void Level(AudioSourceId id, const Source& s) {
        for (int ch = 0; ch < static_cast<int>(voices.size()); ++ch)
            if (voices[ch].source == id) Mix_Volume(ch, MixerVolume(s, voices[ch].scale));
    }

    // A channel number alone proves nothing, since a finished channel may have been reused by
    // another source or by a one-shot of this one. Owner, main flag and mixer state must all
    // agree.
    bool MainSounding(AudioSourceId id, const Source& s) const {
        return s.mainChannel >= 0 && voices[s.mainChannel].source == id &&
               voices[s.mainChannel].main && Mix_Playing(s.mainChannel);
    }

    // Starts `clip` on a free channel for source `id`; returns the channel or -1.
    int Start(AudioSourceId id, const Source& s, const std::shared_ptr<const AudioClip>& clip,
              float scale, bool main, int loops) {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (chunk == nullptr) return -1;
        const int ch = FreeChannel();
        if (ch < 0) {
            Log::Warning("Audio: no free channel for clip '" + clip->Name() + "'");
            return -1;
        }
        Mix_Volume(ch, MixerVolume(s, scale));  // before starting, so nothing sounds too loud
        if (Mix_PlayChannel(ch, chunk, loops) < 0) {
            Log::Error("Audio: cannot play clip '" + clip->Name() + "': " + Mix_GetError());
            return -1;
        }
        // Written only after a successful start, so a failed one does not claim the channel. The
        // scale is kept so that Level can apply later volume changes in proportion.
        voices[ch] = Voice{id, scale, main};
        return ch;
    }

    void StartMain(AudioSourceId id, Source& s) {
        // Loops -1 repeats until halted or expired; 0 plays once. On failure mainChannel becomes
        // -1, and with restartOnEnd cleared below, Update does not try again on each call.
        s.mainChannel = Start(id, s, s.mainClip, 1.0f, true, s.loop ? -1 : 0);
        s.mainLooping = s.loop;
        s.restartOnEnd = false;
        s.mainStartTicks = SDL_GetTicks();
    }
};

SdlAudio::SdlAudio() : impl(std::make_unique<Impl>()) {}

SdlAudio::OpenResult SdlAudio::Open(const std::string& driver) {
    if (openNow) return {nullptr, "the sound device is already open"};
    if (!driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    // Kept up by a failed open; another driver asked for needs it started again.
    const char* current = SDL_GetCurrentAudioDriver();
    if (audioHeld && !driver.empty() && (!current || driver != current)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioHeld = false;
    }
    if (!audioHeld && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return {nullptr, std::string("cannot start SDL audio: ") + SDL_GetError()};
    audioHeld = false;
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("Audio: OGG playback unavailable: ") + Mix_GetError());
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string error = std::string("cannot open the sound device: ") + Mix_GetError();
        Mix_Quit();
        // The audio subsystem stays up: quitting it waits for its device-watching thread to wake
        // (about a tenth of a second) and would hold up the start of a game without sound. It is
        // let go with the rest of SDL at exit; a later Open finds it up.
        audioHeld = true;
        return {nullptr, error};
    }
    std::shared_ptr<SdlAudio> audio(new SdlAudio());
    audio->impl->voices.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
    openNow = true;
    Log::Info(std::string("Audio: opened through driver ") + SDL_GetCurrentAudioDriver());
    return {audio, {}};
}

SdlAudio::~SdlAudio() {
    // Channels stop first, then the chunks they were reading are freed, and both happen before the
    // mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : impl->chunks)
        if (chunk.chunk) Mix_FreeChunk(chunk.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    openNow = false;
}

AudioSourceId SdlAudio::CreateSource() {
    const AudioSourceId id = impl->nextSource++;
    impl->sources[id] = Impl::Source{};
    return id;
}

void SdlAudio::ReleaseSource(AudioSourceId source) {
    // Stop looks the source up, so it has to run before the erase.
    Stop(source);
    impl->sources.erase(source);
}

void SdlAudio::Play(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip) {
    auto it = impl->sources.find(source);
    if (it == impl->sources.end() || !clip) return;
    Impl::Source& s = it->second;
    // Only the main voice is halted; one-shots of this source play on. Halting first also frees
    // its channel for the new voice.
    if (impl->MainSounding(source, s)) Mix_HaltChannel(s.mainChannel);
    s.mainClip = clip;
    impl->StartMain(source, s);
}

void SdlAudio::PlayOneShot(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip,
                           float volumeScale) {
    auto it = impl->sources.find(source);
    if (it == impl->sources.end() || !clip) return;
    impl->Start(source, it->second, clip, volumeScale, false, 0);
}

void SdlAudio::Stop(AudioSourceId source) {
    auto it = impl->sources.find(source);
    if (it == impl->sources.end()) return;
    for (int ch = 0; ch < static_cast<int>(impl->voices.size()); ++ch) {
        if (impl->voices[ch].source != source) continue;
        Mix_HaltChannel(ch);
        // Clearing the owner keeps later level changes and counts from matching this channel.
        impl->voices[ch] = Impl::Voice{};
    }
    it->second.mainChannel = -1;
    it->second.restartOnEnd = false;
    it->second.mainClip.reset();
}

void SdlAudio::SetMute(AudioSourceId source, bool muted) {
    auto it = impl->sources.find(source);
    if (it == impl->sources.end()) return;
    it->second.muted = muted;
    impl->Level(source, it->second);
}

void SdlAudio::SetVolume(AudioSourceId source, float volume) {
    auto it = impl->sources.find(source);
    if (it == impl->sources.end()) return;
    // NaN is tested apart because std::clamp would pass it through.
    it->second.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    impl->Level(source, it->second);
}

// Changes a voice that is already sounding without cutting its current pass. If nothing sounds,
// only the setting is stored, for the next StartMain.
void SdlAudio::SetLoop(AudioSourceId source, bool loop) {
    auto it = impl->sources.find(source);
    if (it == impl->sources.end()) return;
    Impl::Source& s = it->second;
    s.loop = loop;
    if (!impl->MainSounding(source, s)) return;
    if (loop) {
        // The mixer cannot add loops to a running channel: start over when this pass ends.
        s.restartOnEnd = !s.mainLooping;
    } else if (s.mainLooping) {
        // End the looping voice at the end of its current pass.
        const auto lengthMs = static_cast<Uint32>(std::lround(s.mainClip->Length() * 1000.0));
        // Unsigned subtraction stays right when the tick counter wraps. For a 2000 ms clip started
        // 4500 ms ago, 4500 % 2000 is 500 into this pass, so the channel expires in 1500 ms. A
        // length that rounds to 0 ms skips the modulo and uses 1 ms.
        const Uint32 elapsed = SDL_GetTicks() - s.mainStartTicks;
        const Uint32 left = lengthMs > 0 ? lengthMs - elapsed % lengthMs : 1;
        Mix_ExpireChannel(s.mainChannel, static_cast<int>(std::max<Uint32>(left, 1)));
        s.mainLooping = false;
    } else {
        // The voice was started without looping, so dropping the planned restart is enough to let
        // it end.
        s.restartOnEnd = false;
    }
}

void SdlAudio::Update() {
    for (auto& [id, s] : impl->sources) {
        // Waits until the old pass is silent, so the restart does not overlap it. StartMain then
        // uses the current loop setting, and the mixer repeats the clip from there on.
        if (!s.restartOnEnd || !s.mainClip || impl->MainSounding(id, s)) continue;
        impl->StartMain(id, s);
    }
}

// Reports the mixer's state, so it is false between the end of a pass and the Update that restarts
// it.
bool SdlAudio::IsMainPlaying(AudioSourceId source) const {
    auto it = impl->sources.find(source);
    return it != impl->sources.end() && impl->MainSounding(source, it->second);
}

int SdlAudio::OneShotsPlaying(AudioSourceId source) const {
    int count = 0;
    for (int ch = 0; ch < static_cast<int>(impl->voices.size()); ++ch)
        if (impl->voices[ch].source == source && !impl->voices[ch].main && Mix_Playing(ch)) ++count;
    return count;
}

int SdlAudio::MainChannelVolume(AudioSourceId source) const {
    auto it = impl->sources.find(source);
    if (it == impl->sources.end() || !impl->MainSounding(source, it->second)) return -1;
    // Passing -1 reads the channel's volume without changing it; a muted voice gives 0, while -1
    // from this method means no main voice sounds.
    return Mix_Volume(it->second.mainChannel, -1);
}

}  // namespace engine
