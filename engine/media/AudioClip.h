#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Shape of a generated tone.
enum class Waveform { Sine, Square };

/// A sound clip: the encoded bytes of a WAV or OGG file (a generated tone is kept as WAV), its
/// name and its length. Clips are immutable once made and shared between sources; decoding for
/// playback is the audio back end's business, so a clip needs no audio device.
class AudioClip {
  public:
    /// Outcome of making a clip: `clip` is set on success, otherwise `error` says why.
    struct LoadResult {
        std::shared_ptr<const AudioClip> clip;
        std::string error;
        bool Ok() const { return clip != nullptr; }
    };

    /// Encoding of the bytes a clip carries.
    enum class Format { Wav, Ogg };

    /// Sample rate of generated tones.
    static constexpr int kToneSampleRate = 44100;
    /// Longest tone that can be generated, in seconds.
    static constexpr double kMaxToneSeconds = 600.0;

    /// Loads a WAV or OGG file; the clip is named after the file's stem.
    static LoadResult LoadFile(const std::string& path);
    /// Makes a clip from the bytes of a WAV or OGG file, told apart by their header.
    static LoadResult LoadBytes(std::string name, std::vector<std::uint8_t> bytes);
    /// Generates a mono tone: `frequency` Hz, `seconds` long, amplitude `volume` (0..1).
    static LoadResult Tone(std::string name, double frequency, double seconds, double volume,
                           Waveform waveform = Waveform::Sine);
    /// Generates a mono tune: the voices (TuneScore's notation) sound together, `beatSeconds`
    /// per beat, each note softly struck and fading; the mix peaks at most at `volume` (0..1).
    static LoadResult Tune(std::string name, const std::vector<std::string>& voices,
                           double beatSeconds, double volume, Waveform waveform = Waveform::Sine);

    /// The clip's name (file stem or the given name).
    const std::string& Name() const { return name; }
    /// Length in seconds of one play of the clip.
    double Length() const { return length; }
    /// Encoding of Bytes().
    Format GetFormat() const { return format; }
    /// Sample rate and channel count of the decoded sound.
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    /// The encoded file bytes, as a back end decodes them.
    const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    /// Process-unique id, stable for the clip's life; back ends key their decode caches on it.
    std::uint64_t Id() const { return id; }

  private:
    AudioClip() = default;
    /// A 16-bit mono WAV clip of `samples` (each -1..1) at the tone sample rate.
    static std::shared_ptr<AudioClip> MonoWav(std::string name, const std::vector<double>& samples);

    std::string name;
    std::vector<std::uint8_t> bytes;
    Format format = Format::Wav;
    double length = 0.0;
    int sampleRate = 0;
    int channels = 0;
    std::uint64_t id = 0;
};

}  // namespace engine
