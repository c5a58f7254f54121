/*
 * Tests the AudioSource component inside a world stepped by a Harness, with a HeadlessAudio
 * installed as the backend for the length of each test. Calls and field changes on the component
 * pass through its State() to the recorder, where the tests count events and read settings. The
 * backend has to be installed before a source is created, which SetUp takes care of. Time moves on
 * through harness steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Harness.h"
#include "engine/media/AudioSource.h"
#include "engine/media/HeadlessAudio.h"

namespace engine {
namespace {

std::shared_ptr<const AudioClip> MakeTone(const char* name, double seconds) {
    auto result = AudioClip::Tone(name, 440.0, seconds, 0.5);
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.clip;
}

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override { AudioBackend::Install(audio); }
    // Takes the recorder out again, so that it does not stay installed for the next test.
    void TearDown() override { AudioBackend::Install(nullptr); }

    AudioSource* AddSource(bool playOnAwake = false) {
        Object* o = world.CreateObject("Speaker");
        // Holds back the component's creation until this function returns, so that it wakes with
        // clip and playOnAwake already set. The play-on-awake test relies on this: it finds the
        // Play event without taking a step.
        auto hold = world.HoldCreation();
        auto* source = o->AddComponent<AudioSource>();
        source->clip = AudioClipAsset::Of(music);
        source->playOnAwake = playOnAwake;
        return source;
    }

    std::shared_ptr<HeadlessAudio> audio = std::make_shared<HeadlessAudio>();
    std::shared_ptr<const AudioClip> music = MakeTone("music", 0.5);
    std::shared_ptr<const AudioClip> click = MakeTone("click", 0.1);
    Harness harness;
    // Bound to the harness above, so it must stay declared after it.
    World& world = harness.GetWorld();
};

TEST_F(AudioSourceTest, PlaysTheClipUntilItsLengthHasPassedOrForeverWhenLooping) {
    AudioSource* source = AddSource();
    harness.Step();
    EXPECT_EQ(audio->Count(AudioEventKind::Play), 0);  // playOnAwake is off by default
    EXPECT_FALSE(source->IsPlaying());

    ASSERT_TRUE(source->Play());
    EXPECT_EQ(audio->Count(AudioEventKind::Play, "music"), 1);
    harness.StepSeconds(0.4);
    EXPECT_TRUE(source->IsPlaying());
    // 0.4 + 0.2 = 0.6 s, past the 0.5 s clip.
    harness.StepSeconds(0.2);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    harness.StepSeconds(2.0);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->Count(AudioEventKind::Stop), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingSilences) {
    AudioSource* source = AddSource(true);
    EXPECT_EQ(audio->Count(AudioEventKind::Play, "music"), 1);
    EXPECT_TRUE(source->IsPlaying());
    source->GetObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->Count(AudioEventKind::Stop), 1);
    // Switching the object on again counts as a new awakening for playOnAwake, hence the second
    // Play.
    source->GetObject()->SetActive(true);
    EXPECT_EQ(audio->Count(AudioEventKind::Play, "music"), 2);
}

TEST_F(AudioSourceTest, OneShotsCarryTheirScaleAndStopCutsThem) {
    AudioSource* source = AddSource();
    source->SetVolume(0.5f);
    ASSERT_TRUE(source->PlayOneShot(click, 0.5f));
    EXPECT_FALSE(source->PlayOneShot(std::shared_ptr<const AudioClip>{}, 1.0f));
    const auto shots = audio->EventsOf(AudioEventKind::PlayOneShot, "click");
    ASSERT_EQ(shots.size(), 1u);
    // Volume 0.5 times scale 0.5 gives 0.25. The refused null clip left no event, as the list
    // holds a single shot.
    EXPECT_FLOAT_EQ(shots[0].Audible(), 0.25f);
    EXPECT_FALSE(source->IsPlaying());  // one-shots are not the main voice
    EXPECT_EQ(source->State().OneShotsPlaying(), 1);
    source->Stop();
    EXPECT_EQ(source->State().OneShotsPlaying(), 0);
    EXPECT_EQ(audio->Count(AudioEventKind::Stop), 1);
}

TEST_F(AudioSourceTest, FieldChangesReachTheBackEndAndPlayWithoutClipFails) {
    AudioSource* source = AddSource();
    source->Play();
    // Set directly, as content and game code do; taken up in the next update.
    source->volume = 0.3f;
    source->mute = true;
    harness.Step();
    const AudioSourceId id = source->State().Id();
    EXPECT_FLOAT_EQ(audio->Settings(id).volume, 0.3f);
    EXPECT_TRUE(audio->Settings(id).muted);
    EXPECT_EQ(audio->Count(AudioEventKind::SetVolume), 1);  // only changes are sent
    // Three more updates with unchanged fields must not send the volume again.
    harness.Step(3);
    EXPECT_EQ(audio->Count(AudioEventKind::SetVolume), 1);

    source->SetVolume(7.0f);  // clamped
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);

    source->SetClip(nullptr);
    // Forgets the Play from the start of the test, so that a count of zero speaks for the refused
    // call alone.
    audio->Clear();
    EXPECT_FALSE(source->Play());
    EXPECT_EQ(audio->Count(AudioEventKind::Play), 0);
}

TEST_F(AudioSourceTest, DestroyingTheObjectReleasesTheSource) {
    AudioSource* source = AddSource(true);
    // Copied now, because `source` must not be used once its object is destroyed.
    const AudioSourceId id = source->State().Id();
    EXPECT_TRUE(audio->HasSource(id));
    world.Destroy(source->GetObject());
    harness.Step();
    EXPECT_FALSE(audio->HasSource(id));
}

}  // namespace
}  // namespace engine
