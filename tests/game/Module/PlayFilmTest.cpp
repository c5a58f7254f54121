/*
 * Runs a PlayFilm on a hand-built one-second film and compares two readings of its state:
 * IS_PLAYING, which stays true once the film has run out until something stops it, and
 * IsTimelinePlaying, which goes false at the film's end. Make builds the film object, its light
 * and, unless told otherwise, the player. Each test steps at least once before it plays or taps.
 * The light is the visible evidence of which picture the film is on.
 */
#include <gtest/gtest.h>

#include "../Maincode/StoryFixture.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/media/FilmPlayer.h"
#include "game/Module/PlayFilm.h"
#include "game/Module/PlayFilmTrigger.h"

namespace game_test {
namespace {

// A one-second film that switches its "Light" on at 0.5 s.
class PlayFilmTest : public StoryFixture {
  protected:
    void Make(bool withPlayer = true) {
        Start();
        // The hold lasts until Make returns, so the player, its film and thisTimelineFilm are all
        // set within it.
        auto hold = World().HoldCreation();
        engine::Object* object = World().CreateObject("Film");
        light = World().CreateObject("Light", object);
        light->SetActive(false);
        film = object->AddComponent<PlayFilm>();
        if (withPlayer) {
            player = object->AddComponent<engine::FilmPlayer>();
            player->film = Film(R"({"type": "Film", "length": 1, "tracks": [
                {"target": "Light", "kind": "activation",
                 "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]}]})");
            film->thisTimelineFilm = player;
        }
    }

    PlayFilm* film = nullptr;
    engine::FilmPlayer* player = nullptr;
    engine::Object* light = nullptr;
};

TEST_F(PlayFilmTest, AFilmThatReachedItsEndStillCountsAsPlayingUntilStopped) {
    Make();
    Step();
    // No test sets fTime; after the first step it equals the film's length of 1 s.
    EXPECT_FLOAT_EQ(film->fTime, 1.0f);
    film->Play(0.5f);
    // The delay is 0.5 s, so at 0.4 s nothing plays yet and at 0.6 s the film has started.
    StepSeconds(0.4);
    EXPECT_FALSE(film->IS_PLAYING());
    StepSeconds(0.2);
    EXPECT_TRUE(film->IS_PLAYING());
    EXPECT_TRUE(log->Contains("playfilm..."));
    // This is about 1.8 s after Play: the film began near 0.5 s and ran out near 1.5 s.
    StepSeconds(1.2);
    EXPECT_TRUE(light->ActiveSelf());
    EXPECT_FALSE(film->IsTimelinePlaying());
    EXPECT_TRUE(film->IS_PLAYING());

    // Play does nothing now; Stop (or StopAtStarting) makes the film playable again.
    film->Play(0.0f);
    Step();
    EXPECT_FALSE(film->IsTimelinePlaying());
    film->StopAtStarting();
    EXPECT_FALSE(light->ActiveSelf());
    EXPECT_FALSE(film->IS_PLAYING());
    film->Play(0.0f);
    Step();
    EXPECT_TRUE(film->IsTimelinePlaying());
}

TEST_F(PlayFilmTest, PauseResumeAndTheEndPicture) {
    Make();
    Step();
    film->Play(0.0f);
    Step();
    film->Pause();
    EXPECT_FALSE(film->IS_PLAYING());
    film->Pause();  // only a playing film pauses
    // Two seconds is twice the film's length, so a light that is still off shows the pause held
    // before the 0.5 s key.
    StepSeconds(2.0);
    EXPECT_FALSE(light->ActiveSelf());
    film->Resume();
    EXPECT_TRUE(film->IS_PLAYING());
    EXPECT_TRUE(film->IsTimelinePlaying());

    // The film has barely begun here, so the light comes on by the jump to the last picture, not
    // by playback.
    film->StopAtEnding();
    EXPECT_TRUE(light->ActiveSelf());
    EXPECT_FALSE(film->IS_PLAYING());
    EXPECT_FALSE(film->IsTimelinePlaying());
}

TEST_F(PlayFilmTest, WithoutAFilmPlayerNothingPlaysAndTheStartLogsItOnce) {
    Make(false);
    Step(3);
    EXPECT_EQ(log->Count("PlayFilm on 'Film': the film player is not assigned"), 1);
    film->Play(0.0f);
    film->Resume();
    StepSeconds(0.5);
    EXPECT_FALSE(film->IS_PLAYING());
    EXPECT_FALSE(log->Contains("playfilm..."));
}

TEST_F(PlayFilmTest, ATriggerHidesItsFilmUntilTappedThenStartsItAfterItsDelay) {
    Make();
    film->ObjFilm = light->Parent();
    auto* trigger = Tappable("Switch", 2, 2)->AddComponent<PlayFilmTrigger>();
    trigger->thisPlayFilm = film;
    trigger->isDisableOnAwake = true;
    Step();
    Step();
    EXPECT_FALSE(film->GetObject()->ActiveSelf());

    TapOn(trigger->GetObject());
    StepSeconds(0.1);
    EXPECT_FALSE(film->GetObject()->ActiveSelf());
    // The trigger's own delay ends between 0.1 s and 0.25 s after the tap.
    StepSeconds(0.15);
    EXPECT_TRUE(film->GetObject()->ActiveSelf());
    EXPECT_TRUE(film->IS_PLAYING());
    StepSeconds(0.6);
    EXPECT_TRUE(light->ActiveSelf());
}

}  // namespace
}  // namespace game_test
