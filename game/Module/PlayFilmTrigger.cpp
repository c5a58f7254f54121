/*
 * A release schedules Play after fTimeDelay; Play then shows the film's object and runs the film's
 * own start routine without a further delay. OnStart sets the object's first visibility from
 * isDisableOnAwake.
 */
#include "game/Module/PlayFilmTrigger.h"

#include "engine/reflect/Reflect.h"
#include "game/Module/PlayFilm.h"

KEYHOLE_REFLECT(PlayFilmTrigger, engine::Component, FIELD(thisPlayFilm), FIELD(isDisableOnAwake),
                FIELD(fTimeDelay), OPERATION(Play))

void PlayFilmTrigger::OnStart() {
    if (PlayFilm* film = thisPlayFilm.Get()) film->IS_ACTIVE(!isDisableOnAwake);
}

void PlayFilmTrigger::OnRelease(const engine::PointerEvent&) {
    Schedule("Play", fTimeDelay, [this] { Play(); });
}

void PlayFilmTrigger::Play() {
    PlayFilm* film = thisPlayFilm.Get();
    if (!film) return;
    film->IS_ACTIVE(true);
    // Started on the film's component, so the wait belongs to the film.
    film->StartRoutine(film->IePlay(0.0f));
}
