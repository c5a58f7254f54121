/*
 * Drives a film's playback as a small state machine. The public calls change the state, and
 * OnUpdate advances the time only while playing. Ready comes before work on the playback, so a
 * swapped film is bound first.
 */
#include "engine/media/FilmPlayer.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(engine::FilmPlayer, engine::Component, FIELD(film), FIELD(playOnAwake),
                OPERATION(Play), OPERATION(Pause), OPERATION(Resume), OPERATION(Stop))

namespace engine {

bool FilmPlayer::Ready() {
    if (!film) return false;
    if (bound != film.get()) {
        bound = film.get();
        playback.Bind(&film->timeline, GetObject());
    }
    return true;
}

double FilmPlayer::Duration() const {
    return film ? film->timeline.length : 0.0;
}

void FilmPlayer::Play() {
    if (!Ready()) return;
    // At the end of a 5 s film, time 5 >= 5 rewinds to 0; a looping film is left where it is.
    if (!film->timeline.loop && playback.Time() >= playback.Length()) playback.SetTime(0);
    state = State::Playing;
    playback.Evaluate();
}

void FilmPlayer::Pause() {
    if (state == State::Playing) state = State::Paused;
}

void FilmPlayer::Resume() {
    if (state == State::Paused) state = State::Playing;
}

void FilmPlayer::Stop() {
    state = State::Stopped;
    if (Ready()) playback.SetTime(0);
}

void FilmPlayer::SetTime(double seconds) {
    if (!Ready()) return;
    playback.SetTime(seconds);
    playback.Evaluate();
}

void FilmPlayer::OnStart() {
    if (playOnAwake && state == State::Stopped) Play();
}

void FilmPlayer::OnUpdate() {
    if (state != State::Playing || !Ready()) return;
    // The second state test keeps a pause made by an event during Advance.
    if (!playback.Advance(Time::DeltaTime()) && state == State::Playing) state = State::Stopped;
}

}  // namespace engine
