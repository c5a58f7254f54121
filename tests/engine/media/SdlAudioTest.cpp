/*
 * Runs AudioSourceState against the real SdlAudio mixer and asks the backend what is playing, how
 * loud its channel is and how many one-shots are running. Sound is consumed in real time, so clips
 * that must not end during a test last 5 s, and those that must end last 0.1 s and are waited for.
 * Each test opens the device in SetUp and gives it up when the fixture goes, since a second one
 * cannot be opened meanwhile.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/LogCapture.h"
#include "engine/media/AudioSourceState.h"
#include "engine/media/SdlAudio.h"

namespace engine {
namespace {

// Plays through the mixer on SDL's dummy driver, which consumes sound at the real rate without
// a sound card.
class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = SdlAudio::Open("dummy");
        // A fatal failure in SetUp keeps the test body from running, so no test meets a null
        // `audio`.
        ASSERT_TRUE(opened.Ok()) << opened.error;
        audio = opened.audio;
    }

    static std::shared_ptr<const AudioClip> Tone(const char* name, double seconds) {
        return AudioClip::Tone(name, 440.0, seconds, 0.5).clip;
    }

    // Waits until `done` holds; the bound only guards against a hang.
    static bool WaitFor(const std::function<bool()>& done) {
        // At most 300 waits of 10 ms, about 3 s plus the time `done` takes; the check after the
        // loop covers the last sleep.
        for (int i = 0; i < 300; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    std::shared_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, OnlyOneDeviceAtATime) {
    // The fixture still holds its device here, so this has to fail with a reason.
    auto second = SdlAudio::Open("dummy");
    EXPECT_FALSE(second.Ok());
    EXPECT_FALSE(second.error.empty());
}

TEST_F(SdlAudioTest, StopCutsTheMainVoiceAndEveryOneShot) {
    AudioSourceState sound(audio);
    AudioSourceState other(audio);
    sound.SetClip(Tone("long", 5.0));
    sound.Play();
    sound.PlayOneShot(Tone("shot1", 5.0));
    sound.PlayOneShot(Tone("shot2", 5.0), 0.5f);
    other.PlayOneShot(Tone("other", 5.0));
    EXPECT_TRUE(audio->IsMainPlaying(sound.Id()));
    EXPECT_EQ(audio->OneShotsPlaying(sound.Id()), 2);

    sound.Stop();
    EXPECT_FALSE(audio->IsMainPlaying(sound.Id()));
    EXPECT_EQ(audio->OneShotsPlaying(sound.Id()), 0);
    EXPECT_EQ(audio->OneShotsPlaying(other.Id()), 1);
}

TEST_F(SdlAudioTest, VolumeAndMuteReachTheMixerChannel) {
    AudioSourceState source(audio);
    source.SetClip(Tone("music", 5.0));
    source.SetVolume(0.5f);
    source.Play();
    // The mixer's volume runs from 0 to 128, so 0.5 becomes 64. Muting sets the channel to 0
    // without stopping it.
    EXPECT_EQ(audio->MainChannelVolume(source.Id()), 64);
    source.SetMute(true);
    EXPECT_EQ(audio->MainChannelVolume(source.Id()), 0);
    EXPECT_TRUE(audio->IsMainPlaying(source.Id()));
    source.SetMute(false);
    source.SetVolume(1.0f);
    EXPECT_EQ(audio->MainChannelVolume(source.Id()), 128);
}

TEST_F(SdlAudioTest, ClipsEndOnTheirOwnAndLoopsGoOn) {
    AudioSourceState once(audio);
    AudioSourceState looped(audio);
    once.SetClip(Tone("short", 0.1));
    looped.SetClip(Tone("loop", 0.1));
    looped.SetLoop(true);
    once.Play();
    looped.Play();
    EXPECT_TRUE(WaitFor([&] { return !audio->IsMainPlaying(once.Id()); }));
    // Longer than the 0.1 s clip, so a looped voice still playing afterwards must have started
    // over.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(audio->IsMainPlaying(looped.Id()));
    looped.SetLoop(false);
    // Switching loop off lets the running voice come to its end without a Stop.
    EXPECT_TRUE(WaitFor([&] { return !audio->IsMainPlaying(looped.Id()); }));
}

TEST_F(SdlAudioTest, PlaysOggFiles) {
    auto ogg = AudioClip::LoadFile(std::string(KEYHOLE_SOURCE_DIR) +
                                   "/tests/engine/media/fixtures/tone_0.75s.ogg");
    ASSERT_TRUE(ogg.Ok()) << ogg.error;
    // Starts capturing after the file has loaded, so the error count covers setting the clip and
    // playing it.
    LogCapture log;
    AudioSourceState source(audio);
    source.SetClip(ogg.clip);
    source.Play();
    EXPECT_TRUE(audio->IsMainPlaying(source.Id()));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SdlAudioTest, ManyOneShotsGetMoreChannels) {
    AudioSourceState source(audio);
    auto clip = Tone("burst", 5.0);
    // SDL_mixer opens with 8 mixing channels by default, so 40 shots at once need more to be
    // allocated. At 5 s each, none should end while the loop runs.
    for (int i = 0; i < 40; ++i) source.PlayOneShot(clip);
    EXPECT_EQ(audio->OneShotsPlaying(source.Id()), 40);
}

}  // namespace
}  // namespace engine
