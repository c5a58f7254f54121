/*
 * Checks that audio clips report the right length, format and name, and that unusable input gives
 * an error text instead of a clip. WAV input is built in memory by MakeWav, while the Ogg case
 * reads a fixture from the source tree. Generated tones and tunes are tested by loading their
 * bytes again as WAV and by looking at the samples themselves. Those checks assume 16-bit samples
 * behind a 44-byte header.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/media/AudioClip.h"

namespace engine {
namespace {

// Writes the lowest `size` bytes of the value, low byte first: 8000 is 0x1F40, so four bytes come
// out as 40 1F 00 00.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    // Takes exactly four characters, without the terminating zero, so the tag must be at least
    // that long.
    out.insert(out.end(), tag, tag + 4);
}

// A PCM WAV of silence with the given shape.
std::vector<std::uint8_t> MakeWav(int rate, int channels, int bits, std::uint32_t frames) {
    // A frame is one sample for every channel: 2 channels of 16 bits make 4 bytes.
    const std::uint32_t frameBytes = static_cast<std::uint32_t>(channels * bits / 8);
    const std::uint32_t dataBytes = frames * frameBytes;
    std::vector<std::uint8_t> wav;
    PutTag(wav, "RIFF");
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for the
    // data chunk's header make 36, then the samples.
    PutLe(wav, 36 + dataBytes, 4);
    PutTag(wav, "WAVE");
    PutTag(wav, "fmt ");
    PutLe(wav, 16, 4);
    // Format 1 is plain PCM.
    PutLe(wav, 1, 2);
    PutLe(wav, static_cast<std::uint32_t>(channels), 2);
    PutLe(wav, static_cast<std::uint32_t>(rate), 4);
    PutLe(wav, static_cast<std::uint32_t>(rate) * frameBytes, 4);
    PutLe(wav, frameBytes, 2);
    PutLe(wav, static_cast<std::uint32_t>(bits), 2);
    PutTag(wav, "data");
    PutLe(wav, dataBytes, 4);
    // 8-bit WAV samples are unsigned with their middle at 0x80, so silence is 0x80 there and 0 for
    // the wider sizes.
    wav.resize(wav.size() + dataBytes, bits == 8 ? 0x80 : 0);
    return wav;
}

std::filesystem::path TempFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("keyhole_clip_" + std::to_string(::getpid()) + "_" + name);
    // The process id in the name keeps test processes running at the same time apart. The stream
    // is a temporary that closes at the end of this statement, so the bytes are on file before the
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(AudioClipTest, WavLengthFollowsRateChannelsAndSampleSize) {
    struct Case {
        int rate, channels, bits;
        std::uint32_t frames;
        double seconds;
    };
    for (const Case& c : {Case{8000, 1, 16, 4000, 0.5}, Case{22050, 2, 8, 22050, 1.0},
                          Case{48000, 2, 16, 12000, 0.25}, Case{44100, 1, 32, 441, 0.01}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " +
                     std::to_string(c.bits) + " bit");
        auto result = AudioClip::LoadBytes("beep", MakeWav(c.rate, c.channels, c.bits, c.frames));
        ASSERT_TRUE(result.Ok()) << result.error;
        // Length is frames divided by rate: 12000 / 48000 = 0.25 s. Channels and sample size
        // change the number of bytes but not the time, so a reader that mixed them up would miss
        // here.
        EXPECT_DOUBLE_EQ(result.clip->Length(), c.seconds);
        EXPECT_EQ(result.clip->SampleRate(), c.rate);
        EXPECT_EQ(result.clip->Channels(), c.channels);
        EXPECT_EQ(result.clip->GetFormat(), AudioClip::Format::Wav);
        EXPECT_EQ(result.clip->Name(), "beep");
    }
}

TEST(AudioClipTest, FileIsNamedAfterItsStem) {
    const auto path = TempFile("door_creak.wav", MakeWav(16000, 1, 16, 8000));
    auto result = AudioClip::LoadFile(path.string());
    // Removed before the assertions, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.clip->Name(), "keyhole_clip_" + std::to_string(::getpid()) + "_door_creak");
    EXPECT_DOUBLE_EQ(result.clip->Length(), 0.5);
}

TEST(AudioClipTest, OggLengthComesFromTheStream) {
    auto result = AudioClip::LoadFile(std::string(KEYHOLE_SOURCE_DIR) +
                                      "/tests/engine/media/fixtures/tone_0.75s.ogg");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.clip->GetFormat(), AudioClip::Format::Ogg);
    EXPECT_EQ(result.clip->SampleRate(), 22050);
    EXPECT_EQ(result.clip->Channels(), 1);
    // Allows an error of one sample at 22050 Hz.
    EXPECT_NEAR(result.clip->Length(), 0.75, 1.0 / 22050);
    // Only the last extension is cut off; the dot inside "0.75s" stays.
    EXPECT_EQ(result.clip->Name(), "tone_0.75s");
}

TEST(AudioClipTest, BadSoundsAreErrorsWithText) {
    std::vector<std::uint8_t> wav = MakeWav(8000, 1, 16, 100);
    std::vector<std::uint8_t> noFormat(wav.begin(), wav.begin() + 12);  // RIFF/WAVE, no chunks
    std::vector<std::uint8_t> badRate = wav;
    // The sample rate sits in bytes 24 to 27: after 12 bytes of RIFF header, 8 of chunk header and
    // 2 each for format and channels. The rest of the file stays valid, so the zero rate alone
    // must be refused, as a length could not be computed from it.
    badRate[24] = badRate[25] = badRate[26] = badRate[27] = 0;
    std::vector<std::uint8_t> fakeOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0};
    std::ifstream in(
        std::string(KEYHOLE_SOURCE_DIR) + "/tests/engine/media/fixtures/tone_0.75s.ogg",
        std::ios::binary);
    std::vector<std::uint8_t> ogg((std::istreambuf_iterator<char>(in)), {});
    // The beginning of a real Ogg file, cut after 200 bytes. Unlike the made-up one above it
    // starts with genuine data, so recognising the format is not enough to accept it.
    std::vector<std::uint8_t> oggHeadersOnly(ogg.begin(), ogg.begin() + 200);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {Case{"empty", {}}, Case{"text", {'h', 'e', 'l', 'l', 'o'}},
                          Case{"no fmt chunk", noFormat}, Case{"zero rate", badRate},
                          Case{"fake ogg", fakeOgg}, Case{"cut ogg", oggHeadersOnly}}) {
        SCOPED_TRACE(c.what);
        auto result = AudioClip::LoadBytes("x", c.bytes);
        EXPECT_FALSE(result.Ok());
        EXPECT_FALSE(result.error.empty());
    }
    auto missing = AudioClip::LoadFile("/nonexistent/keyhole/sound.wav");
    EXPECT_FALSE(missing.Ok());
    // A missing file has to be named in the error.
    EXPECT_NE(missing.error.find("/nonexistent/keyhole/sound.wav"), std::string::npos);
}

TEST(AudioClipTest, ToneHasItsLengthAndDecodesAsWav) {
    auto tone = AudioClip::Tone("unlock", 880.0, 0.3, 0.5, Waveform::Square);
    ASSERT_TRUE(tone.Ok()) << tone.error;
    EXPECT_DOUBLE_EQ(tone.clip->Length(), 0.3);
    EXPECT_EQ(tone.clip->Name(), "unlock");
    // The generated bytes are a valid WAV of the same length, so every back end can play it.
    auto again = AudioClip::LoadBytes("again", tone.clip->Bytes());
    ASSERT_TRUE(again.Ok()) << again.error;
    EXPECT_DOUBLE_EQ(again.clip->Length(), 0.3);
    // Equal sound data does not make two clips the same; ids belong to the clip.
    EXPECT_NE(again.clip->Id(), tone.clip->Id());

    // Square wave at half volume: every sample is +-16384 (rounded), nothing louder.
    const auto& bytes = tone.clip->Bytes();
    int loudest = 0;
    // Samples start after the header and take two bytes, low byte first. The cast to 16 bits
    // brings the sign back: 00 C0 reads as 49152 and becomes -16384.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    EXPECT_EQ(loudest, 16384);
}

TEST(AudioClipTest, ToneRejectsNonsenseParameters) {
    struct Case {
        double frequency, seconds, volume;
    };
    // NaN and infinity are here because they slip past simple range checks: every ordered
    // comparison with NaN is false, so a test for "too low" or "too high" would let it through.
    for (const Case& c : {Case{0, 1, 1}, Case{-5, 1, 1}, Case{30000, 1, 1}, Case{440, 0, 1},
                          Case{440, -1, 1}, Case{440, 1e9, 1}, Case{440, 1, 1.5},
                          Case{440, 1, -0.1}, Case{std::nan(""), 1, 1}, Case{440, HUGE_VAL, 1}}) {
        SCOPED_TRACE(std::to_string(c.frequency) + " Hz " + std::to_string(c.seconds) + " s " +
                     std::to_string(c.volume));
        auto tone = AudioClip::Tone("t", c.frequency, c.seconds, c.volume);
        EXPECT_FALSE(tone.Ok());
        EXPECT_FALSE(tone.error.empty());
    }
}

// The samples of a generated clip, after its 44-byte header.
std::vector<int> Samples(const AudioClip& clip) {
    const auto& bytes = clip.Bytes();
    std::vector<int> samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return samples;
}

TEST(AudioClipTest, TuneLastsItsLongestVoiceWithSilentEdges) {
    auto tune = AudioClip::Tune("chime", {"C5 E5 G5:3", "C4:2"}, 0.25, 0.5);
    ASSERT_TRUE(tune.Ok()) << tune.error;
    // A note lasts one beat unless a number follows its colon. The first voice has 1 + 1 + 3 = 5
    // beats of 0.25 s, which is 1.25 s; the second ends after 0.5 s and does not shorten the tune.
    EXPECT_DOUBLE_EQ(tune.clip->Length(), 1.25);
    auto again = AudioClip::LoadBytes("again", tune.clip->Bytes());
    ASSERT_TRUE(again.Ok()) << again.error;
    EXPECT_DOUBLE_EQ(again.clip->Length(), 1.25);

    const std::vector<int> samples = Samples(*tune.clip);
    int loudest = 0;
    for (int s : samples) loudest = std::max(loudest, std::abs(s));
    // Two voices share the volume: it sounds, and never above half of full scale.
    EXPECT_GT(loudest, 5000);
    EXPECT_LE(loudest, 16384);
    // Soft edges: no click at the start or the end, nor where a note gives way to the next.
    EXPECT_LT(std::abs(samples.front()), 100);
    EXPECT_LT(std::abs(samples.back()), 100);
    // A quarter of the sample rate is the number of samples in one beat of 0.25 s.
    const std::size_t firstNoteEnds = AudioClip::kToneSampleRate / 4;  // C5 ends, E5 starts
    // Looks at four steps between neighbouring samples around the change of note. A jump from one
    // loud sample to another of opposite sign would far exceed the limit and be heard as a click.
    for (std::size_t i = firstNoteEnds - 2; i < firstNoteEnds + 2; ++i)
        EXPECT_LT(std::abs(samples[i] - samples[i - 1]), 1500) << "sample " << i;
}

TEST(AudioClipTest, TuneRejectsWhatItCannotPlay) {
    struct Case {
        const char* what;
        std::vector<std::string> voices;
        double beat, volume;
        const char* error;
    };
    // Each case spoils one thing and keeps the rest valid, so the error must name that one. Voices
    // are counted from 1 in the messages, a voice of blanks holds no note, and 2000 beats of 0.5 s
    // would last 1000 s.
    const Case cases[] = {
        {"no voices", {}, 0.5, 0.5, "no voices"},
        {"no beat", {"C4"}, 0, 0.5, "beat"},
        {"loud", {"C4"}, 0.5, 1.5, "volume"},
        {"bad note in voice 2", {"C4", "C4 X9"}, 0.5, 0.5, "voice 2: 'X9' is not a note"},
        {"empty voice", {"  "}, 0.5, 0.5, "at least one note"},
        {"too long", {"C4:2000"}, 0.5, 0.5, "at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto tune = AudioClip::Tune("t", c.voices, c.beat, c.volume);
        EXPECT_FALSE(tune.Ok());
        // Looks for the words anywhere in the error, so the text around them may change.
        EXPECT_NE(tune.error.find(c.error), std::string::npos) << tune.error;
    }
}

}  // namespace
}  // namespace engine
