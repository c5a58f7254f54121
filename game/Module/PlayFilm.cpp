/*
 * Passes play, pause, resume and stop requests on to a film player and keeps isPlaying as its own
 * record of them. The flag gates the moves: Play and Resume act only while it is false, Pause only
 * while it is true, and Stop clears it whenever there is a player. The commands look the player up
 * again through thisTimelineFilm and leave everything as it is when there is none.
 */
#include "game/Module/PlayFilm.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/media/FilmPlayer.h"
#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(PlayFilm, engine::Component, FIELD(thisTimelineFilm), FIELD(ObjFilm),
                OPERATION(Play), OPERATION(Pause), OPERATION(Resume), OPERATION(Stop),
                OPERATION(StopAtStarting), OPERATION(StopAtEnding))

void PlayFilm::IS_ACTIVE(bool value) {
    if (engine::Object* film = ObjFilm.Get()) film->SetActive(value);
}

void PlayFilm::OnStart() {
    engine::FilmPlayer* player = thisTimelineFilm.Get();
    if (!player) {
        engine::Log::Error("PlayFilm on '" + GetObject()->Name() +
                           "': the film player is not assigned");
        return;
    }
    fTime = static_cast<float>(player->Duration());
}

void PlayFilm::Play(float _delayTime) {
    StartRoutine(IePlay(_delayTime));
}

engine::Routine PlayFilm::IePlay(float _delay) {
    if (!thisTimelineFilm || isPlaying) co_return;
    co_await engine::WaitForSeconds(_delay);
    // Looked up again after the wait, because the player may have gone while the routine was
    // suspended.
    engine::FilmPlayer* player = thisTimelineFilm.Get();
    if (!player) co_return;
    player->Play();
    isPlaying = true;
    engine::Log::Info("playfilm...");
}

void PlayFilm::Pause() {
    engine::FilmPlayer* player = thisTimelineFilm.Get();
    if (!player || !isPlaying) return;
    player->Pause();
    isPlaying = false;
}

void PlayFilm::Resume() {
    engine::FilmPlayer* player = thisTimelineFilm.Get();
    if (!player || isPlaying) return;
    player->Resume();
    isPlaying = true;
}

void PlayFilm::Stop() {
    engine::FilmPlayer* player = thisTimelineFilm.Get();
    if (!player) return;
    player->Stop();
    isPlaying = false;
}

void PlayFilm::SetTimelineTime(double time) {
    if (engine::FilmPlayer* player = thisTimelineFilm.Get()) player->SetTime(time);
}

void PlayFilm::StopAtStarting() {
    // Stopping comes first, so the seek has the last word on where the film rests, whatever
    // position a stop leaves it at.
    Stop();
    SetTimelineTime(0.0);
}

void PlayFilm::StopAtEnding() {
    Stop();
    // Rooms restore their films when enabled, which can come before this component's first frame
    // has read fTime.
    const engine::FilmPlayer* player = thisTimelineFilm.Get();
    SetTimelineTime(player ? player->Duration() : fTime);
}

bool PlayFilm::IsTimelinePlaying() const {
    const engine::FilmPlayer* player = thisTimelineFilm.Get();
    return player && player->IsPlaying();
}
