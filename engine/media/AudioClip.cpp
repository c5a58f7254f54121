/*
 * Makes sound clips from encoded bytes or by synthesis. LoadFile hands a file's bytes to
 * LoadBytes, which tells the formats apart and reads rate, channels and length; Tone and Tune
 * check their numbers, compute samples as doubles and pass them to MonoWav, which encodes them as
 * WAV. LoadBytes and MonoWav draw ids from one shared counter. Rejected input comes back as an
 * error text in LoadResult with a null clip.
 */
#include "engine/media/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "engine/media/TuneScore.h"

// The OGG reader is only asked for stream facts (rate, channels, length); playback decodes
// through the mixer. Its pull API over memory is all we need.
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// Starts at 1, so 0 stays the value of a clip not yet numbered; atomic, so clips made on different
// threads still get distinct ids.
std::atomic<std::uint64_t> nextClipId{1};

// The size is checked first, so short input gives false instead of a read past the end.
bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t offset, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, tag, n) == 0;
}

// Writes the low `size` bytes, least significant first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00
// 00.
void AppendLe(std::vector<std::uint8_t>& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters, so a shorter tag must be padded, as "fmt " is.
void AppendTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

AudioClip::LoadResult AudioClip::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "cannot open sound file '" + path + "'"};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return {nullptr, "cannot read sound file '" + path + "'"};
    LoadResult result = LoadBytes(std::filesystem::path(path).stem().string(), std::move(bytes));
    // LoadBytes does not know the path, so it is put in front of the message here.
    if (!result.Ok()) result.error = "'" + path + "': " + result.error;
    return result;
}

AudioClip::LoadResult AudioClip::LoadBytes(std::string name, std::vector<std::uint8_t> bytes) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    // RIFF also wraps other kinds of content, so the form type at offset 8, after the tag and the
    // 4-byte size, has to match too.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (rw == nullptr) return {nullptr, std::string("cannot read WAV data: ") + SDL_GetError()};
        SDL_AudioSpec spec{};
        Uint8* pcm = nullptr;
        Uint32 pcmLength = 0;
        // freesrc = 1: the reader is closed whatever the outcome.
        if (SDL_LoadWAV_RW(rw, 1, &spec, &pcm, &pcmLength) == nullptr)
            return {nullptr, std::string("bad WAV data: ") + SDL_GetError()};
        // Only the format and the decoded length are needed; the clip keeps the encoded bytes, so
        // the samples can go at once.
        SDL_FreeWAV(pcm);
        // 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame, so 176400 bytes at 44100 Hz are
        // 44100 frames, or 1 second. The check below keeps both divisors above zero.
        const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        if (spec.freq <= 0 || frameBytes <= 0) return {nullptr, "bad WAV data: no sample format"};
        clip->format = Format::Wav;
        clip->sampleRate = spec.freq;
        clip->channels = spec.channels;
        clip->length = static_cast<double>(pcmLength / static_cast<Uint32>(frameBytes)) / spec.freq;
    } else if (StartsWith(bytes, 0, "OggS")) {
        int error = 0;
        stb_vorbis* vorbis =
            stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
        if (vorbis == nullptr)
            return {nullptr,
                    "bad OGG data: not a Vorbis stream (code " + std::to_string(error) + ")"};
        const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
        const unsigned int samples = stb_vorbis_stream_length_in_samples(vorbis);
        stb_vorbis_close(vorbis);
        if (info.sample_rate == 0 || info.channels <= 0)
            return {nullptr, "bad OGG data: no sample format"};
        if (samples == 0) return {nullptr, "bad OGG data: no length (truncated stream?)"};
        clip->format = Format::Ogg;
        clip->sampleRate = static_cast<int>(info.sample_rate);
        clip->channels = info.channels;
        clip->length = static_cast<double>(samples) / info.sample_rate;
    } else {
        return {nullptr, "not a WAV or OGG file"};
    }
    // The bytes are moved only now, since both readers work directly on this buffer and had to be
    // closed first.
    clip->name = std::move(name);
    clip->bytes = std::move(bytes);
    clip->id = nextClipId++;
    return {clip, {}};
}

AudioClip::LoadResult AudioClip::Tone(std::string name, double frequency, double seconds,
                                      double volume, Waveform waveform) {
    // A tone at or above half the sample rate (22050 Hz) cannot be represented. The isfinite test
    // also catches NaN, which would slip through the comparisons.
    if (!std::isfinite(frequency) || frequency <= 0 || frequency >= kToneSampleRate / 2.0)
        return {nullptr, "tone '" + name + "': frequency must be above 0 and below " +
                             std::to_string(kToneSampleRate / 2) + " Hz"};
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > kMaxToneSeconds)
        return {nullptr, "tone '" + name + "': length must be above 0 and at most " +
                             std::to_string(static_cast<int>(kMaxToneSeconds)) + " seconds"};
    if (!std::isfinite(volume) || volume < 0 || volume > 1)
        return {nullptr, "tone '" + name + "': volume must be between 0 and 1"};

    // At most 600 * 44100 = 26460000 frames, which fits in 32 bits.
    const auto frames = static_cast<std::uint32_t>(std::llround(seconds * kToneSampleRate));
    std::vector<double> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // Computed from the sample index instead of a running phase, so rounding errors do not
        // pile up. A square wave takes just the sign of this sine.
        const double phase = std::sin(2.0 * std::numbers::pi * frequency * i / kToneSampleRate);
        samples[i] = volume * (waveform == Waveform::Sine ? phase : (phase >= 0 ? 1.0 : -1.0));
    }
    return {MonoWav(std::move(name), samples), {}};
}

// Works in two passes: the first parses every voice and finds the longest, which sets the buffer
// size; the second adds each voice's notes into that one buffer.
AudioClip::LoadResult AudioClip::Tune(std::string name, const std::vector<std::string>& voices,
                                      double beatSeconds, double volume, Waveform waveform) {
    if (!std::isfinite(beatSeconds) || beatSeconds <= 0)
        return {nullptr, "tune '" + name + "': beat must be above 0 seconds"};
    if (!std::isfinite(volume) || volume < 0 || volume > 1)
        return {nullptr, "tune '" + name + "': volume must be between 0 and 1"};
    if (voices.empty()) return {nullptr, "tune '" + name + "': no voices"};
    std::vector<std::vector<TuneScore::Note>> scores(voices.size());
    double seconds = 0;
    for (std::size_t v = 0; v < voices.size(); ++v) {
        std::string error;
        if (!TuneScore::ParseVoice(voices[v], scores[v], error))
            return {nullptr, "tune '" + name + "': voice " + std::to_string(v + 1) + ": " + error};
        double beats = 0;
        for (const TuneScore::Note& note : scores[v]) beats += note.beats;
        // Voices may differ in length. At 0.5 seconds per beat, voices of 4 and 6 beats give a
        // tune of 3 seconds, the shorter one ending in silence.
        seconds = std::max(seconds, beats * beatSeconds);
    }
    // Checked before the mix is allocated, which bounds its size.
    if (seconds > kMaxToneSeconds)
        return {nullptr, "tune '" + name + "': length must be at most " +
                             std::to_string(static_cast<int>(kMaxToneSeconds)) + " seconds"};

    const auto frames = static_cast<std::size_t>(std::llround(seconds * kToneSampleRate));
    std::vector<double> mix(frames, 0.0);
    // Each voice gets an equal share, so chords never clip.
    const double share = volume / static_cast<double>(voices.size());
    for (const std::vector<TuneScore::Note>& score : scores) {
        double start = 0;
        for (const TuneScore::Note& note : score) {
            const double length = note.beats * beatSeconds;
            // Each start is rounded from the running time in seconds; adding up rounded sample
            // counts would let long voices drift apart.
            const auto first = static_cast<std::size_t>(std::llround(start * kToneSampleRate));
            const auto count = static_cast<std::size_t>(std::llround(length * kToneSampleRate));
            start += length;
            // Such a note is silent but still takes its time, because `start` has already moved
            // on.
            if (note.frequency <= 0 || note.frequency >= kToneSampleRate / 2.0) continue;
            // Struck and fading like a soft bell; the ramps at both ends keep the edges silent.
            const double attack = std::min(0.02, length / 4);
            const double release = std::min(0.03, length / 4);
            // First and count are rounded separately and may together reach past the end, hence
            // the second bound.
            for (std::size_t i = 0; i < count && first + i < frames; ++i) {
                const double t = static_cast<double>(i) / kToneSampleRate;
                // Falls from 1 to exp(-2.5), about 0.08, over the note, however long it is.
                double envelope = std::exp(-2.5 * t / length);
                if (t < attack) envelope *= t / attack;
                if (length - t < release) envelope *= std::max(0.0, (length - t) / release);
                const double phase = std::sin(2.0 * std::numbers::pi * note.frequency * t);
                const double wave = waveform == Waveform::Sine ? phase : (phase >= 0 ? 1.0 : -1.0);
                mix[first + i] += share * envelope * wave;
            }
        }
    }
    return {MonoWav(std::move(name), mix), {}};
}

std::shared_ptr<AudioClip> AudioClip::MonoWav(std::string name,
                                              const std::vector<double>& samples) {
    const auto frames = static_cast<std::uint32_t>(samples.size());
    // Two bytes per sample; the longest clip needs 52920000 bytes, well within the 32-bit size
    // fields.
    const std::uint32_t dataBytes = frames * 2;
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    AppendTag(wav, "RIFF");
    // This size leaves out the 8 bytes of tag and size field: 44 header bytes minus 8 is 36.
    AppendLe(wav, 36 + dataBytes, 4);
    AppendTag(wav, "WAVE");
    AppendTag(wav, "fmt ");
    AppendLe(wav, 16, 4);
    AppendLe(wav, 1, 2);  // PCM
    AppendLe(wav, 1, 2);  // mono
    AppendLe(wav, kToneSampleRate, 4);
    // Bytes per second, then below it bytes per frame (2) and bits per sample (16); all three must
    // agree with the 16-bit mono data.
    AppendLe(wav, kToneSampleRate * 2, 4);
    AppendLe(wav, 2, 2);
    AppendLe(wav, 16, 2);
    AppendTag(wav, "data");
    AppendLe(wav, dataBytes, 4);
    for (const double value : samples) {
        // Clamping keeps the value inside 16 bits: 1.0 becomes 32767, -1.0 becomes -32767 and 0.5
        // becomes 16384.
        const auto sample =
            static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
        // The unsigned cast keeps the bit pattern, so -1 is written as FF FF.
        AppendLe(wav, static_cast<std::uint16_t>(sample), 2);
    }

    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->bytes = std::move(wav);
    clip->format = Format::Wav;
    clip->sampleRate = kToneSampleRate;
    clip->channels = 1;
    clip->length = static_cast<double>(frames) / kToneSampleRate;
    clip->id = nextClipId++;
    return clip;
}

}  // namespace engine
