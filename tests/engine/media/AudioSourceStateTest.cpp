/*
 * Drives AudioSourceState directly, without a world, and checks it from two sides: its own
 * answers, such as IsPlaying and Time, and the events and settings recorded by the HeadlessAudio
 * it was given. Playback is moved on by explicit Update calls, so clip ends are reached by adding
 * up steps against tones of known length. Event times come from a separate clock set on the
 * recorder. The last test goes through the installed backend instead and has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/AudioSourceState.h"
#include "engine/media/HeadlessAudio.h"

namespace engine {
namespace {

// Uses EXPECT rather than ASSERT because a fatal assertion can only stand in a function returning
// void; after a failure the caller still gets whatever clip the result holds.
std::shared_ptr<const AudioClip> MakeTone(const char* name, double seconds) {
    auto result = AudioClip::Tone(name, 440.0, seconds, 0.5);
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.clip;
}

class AudioSourceStateTest : public ::testing::Test {
  protected:
    std::shared_ptr<HeadlessAudio> audio = std::make_shared<HeadlessAudio>();
    std::shared_ptr<const AudioClip> voice = MakeTone("voice", 1.0);
    std::shared_ptr<const AudioClip> click = MakeTone("click", 0.25);
    std::shared_ptr<const AudioClip> popup = MakeTone("popup", 0.5);
};

TEST_F(AudioSourceStateTest, RecorderKeepsEveryCallWithTheSourceSettingsAndClock) {
    double now = 0.0;
    // The clock captures `now` by reference, so assigning to it later changes the time stamped on
    // the events that follow.
    audio->SetClock([&] { return now; });
    AudioSourceState source(audio);
    source.SetVolume(0.4f);
    now = 2.5;
    source.PlayOneShot(click, 0.5f);
    source.SetMute(true);
    // SetClip leaves no event of its own: the seven calls here give six events, and the clip first
    // shows up by name in the Play event.
    source.SetClip(voice);
    source.SetLoop(true);
    source.Play();
    source.Stop();

    const auto& events = audio->Events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, AudioEventKind::SetVolume);
    EXPECT_FLOAT_EQ(events[0].volume, 0.4f);
    EXPECT_EQ(events[0].time, 0.0);

    EXPECT_EQ(events[1].kind, AudioEventKind::PlayOneShot);
    EXPECT_EQ(events[1].clip, "click");
    EXPECT_EQ(events[1].source, source.Id());
    EXPECT_FLOAT_EQ(events[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(events[1].volumeScale, 0.5f);
    // Audible is volume times scale, 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(events[1].Audible(), 0.2f);
    EXPECT_EQ(events[1].time, 2.5);

    EXPECT_EQ(events[2].kind, AudioEventKind::SetMute);
    EXPECT_TRUE(events[2].muted);
    EXPECT_EQ(events[3].kind, AudioEventKind::SetLoop);
    EXPECT_EQ(events[4].kind, AudioEventKind::Play);
    EXPECT_EQ(events[4].clip, "voice");
    EXPECT_TRUE(events[4].muted);
    EXPECT_TRUE(events[4].loop);
    // Mute brings the audible level to exactly zero, but the Play is still recorded with its clip
    // and loop flag.
    EXPECT_EQ(events[4].Audible(), 0.0f);
    EXPECT_EQ(events[5].kind, AudioEventKind::Stop);

    EXPECT_EQ(audio->Count(AudioEventKind::PlayOneShot, "click"), 1);
    EXPECT_EQ(audio->Count(AudioEventKind::PlayOneShot, "voice"), 0);
    EXPECT_EQ(audio->EventsOf(AudioEventKind::Play).size(), 1u);
}

TEST_F(AudioSourceStateTest, VolumeIsClampedAndEmptyClipsDoNothing) {
    AudioSourceState source(audio);
    // NaN compares false with both bounds, so a plain clamp would let it through; it has to end up
    // as silence.
    for (auto [given, kept] :
         {std::pair{1.7f, 1.0f}, {-0.3f, 0.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.0f}}) {
        source.SetVolume(given);
        EXPECT_FLOAT_EQ(source.Volume(), kept) << given;
        EXPECT_FLOAT_EQ(audio->Settings(source.Id()).volume, kept) << given;
    }
    // Drops the SetVolume events from the loop, so that the emptiness check below sees just the
    // two refused plays.
    audio->Clear();
    EXPECT_FALSE(source.Play());  // no clip assigned
    EXPECT_FALSE(source.PlayOneShot(nullptr));
    EXPECT_TRUE(audio->Events().empty());
    EXPECT_FALSE(source.IsPlaying());

    source.PlayOneShot(click, 3.0f);
    EXPECT_FLOAT_EQ(audio->Events().back().volumeScale, 1.0f);
}

TEST_F(AudioSourceStateTest, StopCutsEveryOneShotOnTheSource) {
    AudioSourceState sound(audio);
    AudioSourceState music(audio);
    music.SetClip(voice);
    music.SetLoop(true);
    music.Play();
    sound.SetClip(voice);
    sound.Play();
    sound.PlayOneShot(click);
    sound.PlayOneShot(popup);
    // 0.1 s is shorter than both click (0.25 s) and popup (0.5 s), so neither one-shot has ended
    // by itself before Stop.
    sound.Update(0.1);
    EXPECT_EQ(sound.OneShotsPlaying(), 2);

    sound.Stop();
    EXPECT_EQ(sound.OneShotsPlaying(), 0);
    EXPECT_FALSE(sound.IsPlaying());
    ASSERT_EQ(audio->Count(AudioEventKind::Stop), 1);
    EXPECT_EQ(audio->EventsOf(AudioEventKind::Stop)[0].source, sound.Id());
    // Another source is untouched.
    EXPECT_TRUE(music.IsPlaying());

    // A cut one-shot does not come back, and new ones play again after the stop.
    sound.PlayOneShot(click);
    EXPECT_EQ(sound.OneShotsPlaying(), 1);
}

TEST_F(AudioSourceStateTest, IsPlayingEndsWithTheClipLengthUnlessLooping) {
    AudioSourceState source(audio);
    source.SetClip(voice);
    source.Play();
    // 59 frames come to about 0.983 s, just short of the 1 s clip.
    for (int frame = 0; frame < 59; ++frame) source.Update(1.0 / 60.0);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 59.0 / 60.0, 1e-9);
    // The extra nanosecond carries the sum past 1 s even if adding up sixtieths rounds down.
    source.Update(1.0 / 60.0 + 1e-9);
    EXPECT_FALSE(source.IsPlaying());

    // One-shots do not count as playing and end with their own length.
    source.PlayOneShot(popup);
    EXPECT_FALSE(source.IsPlaying());
    source.Update(0.49);
    EXPECT_EQ(source.OneShotsPlaying(), 1);
    source.Update(0.02);
    EXPECT_EQ(source.OneShotsPlaying(), 0);

    // Looping goes on past the end and wraps its time; switching loop off ends it at the end of
    // the current pass.
    source.SetLoop(true);
    source.Play();
    // 2.5 s into a 1 s loop is two full passes and a half, so Time reads 0.5. With loop off, 0.4
    // more gives 0.9, still playing, and 0.2 more passes the end.
    source.Update(2.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5, 1e-9);
    source.SetLoop(false);
    source.Update(0.4);
    EXPECT_TRUE(source.IsPlaying());
    source.Update(0.2);
    EXPECT_FALSE(source.IsPlaying());

    // Playing again restarts from the beginning; a new clip only counts from the next Play.
    source.Play();
    source.Update(0.9);
    source.SetClip(click);
    // The position is now 0.95 s, far past the 0.25 s click, so still playing proves that the
    // voice's length counts until the next Play.
    source.Update(0.05);
    EXPECT_TRUE(source.IsPlaying());
    source.Play();
    source.Update(0.3);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceStateTest, MuteKeepsVoicesRunning) {
    AudioSourceState source(audio);
    source.SetClip(voice);
    source.Play();
    source.SetMute(true);
    source.Update(0.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(audio->Settings(source.Id()).muted);
    // 0.5 + 0.6 = 1.1 s: the muted voice kept its time and ends as it would have unmuted.
    source.Update(0.6);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceStateTest, SourcesUseTheInstalledBackendAndReleaseTheirIdWhenGone) {
    AudioBackend::Install(audio);
    AudioSourceId id = 0;
    {
        // Built without a backend argument, so it takes the installed one and registers its id
        // there; the end of the block releases it.
        AudioSourceState source;
        id = source.Id();
        EXPECT_TRUE(audio->HasSource(id));
    }
    EXPECT_FALSE(audio->HasSource(id));
    EXPECT_EQ(audio->Events().back().kind, AudioEventKind::Release);
    // Installing null leaves a different, non-null backend current, so later tests do not record
    // into this one.
    AudioBackend::Install(nullptr);
    EXPECT_NE(AudioBackend::Current(), audio);
    EXPECT_NE(AudioBackend::Current(), nullptr);
}

}  // namespace
}  // namespace engine
