/*
 * Runs a television from its power button to the unlocked state. OnUpdate switches the set on and
 * starts the film, and Explosion, exposed by name to the scene, opens the closet and unlocks the
 * puzzle. OnEnable brings closet and film in line with the unlocked state.
 */
#include "game/Module/Puzzles/Puzzle23_Tv.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"

void Puzzle23_Tv::IS_TV_POWER(bool value) {
    isTvPower = value;
    if (engine::Object* on = objPowerOn.Get()) on->SetActive(value);
    if (engine::Object* off = objPowerOff.Get()) off->SetActive(!value);
}

void Puzzle23_Tv::OnStart() {
    IS_TV_POWER(UNLOCKED());
}

void Puzzle23_Tv::OnEnable() {
    const bool solved = UNLOCKED();
    if (Closet* closet = thisFinalCloset.Get()) closet->Open(solved, false);
    PlayFilm* film = thisPlayfilm.Get();
    if (solved) {
        if (film) film->StopAtEnding();
    } else {
        if (film) film->StopAtStarting();
        // An unsolved set is switched off along with the rewind, so the button works again after a
        // film that was left half-way.
        IS_TV_POWER(false);
    }
}

void Puzzle23_Tv::OnUpdate() {
    if (UNLOCKED()) return;
    engine::Object* pressed = GetPressedObject();
    // A set that is already on ignores its button, so a second press cannot restart the running
    // film.
    if (!pressed || pressed != objButtonPower.Get() || IS_TV_POWER()) return;
    IS_TV_POWER(true);
    if (PlayFilm* film = thisPlayfilm.Get()) film->Play(0);
}

void Puzzle23_Tv::Explosion() {
    if (Closet* closet = thisFinalCloset.Get()) closet->Open(true, false);
    UNLOCKED(true);
}

KEYHOLE_REFLECT(Puzzle23_Tv, Password, FIELD(objButtonPower), FIELD(objPowerOn), FIELD(objPowerOff),
                FIELD(thisFinalCloset), FIELD(thisPlayfilm), FIELD(isTvPower), OPERATION(Explosion))

// The power button starts the film, whose end solves the set and opens its closet.
static const bool kPuzzle23TvProgress =
    ProgressModel::Declare<Puzzle23_Tv>([](const Puzzle23_Tv& p, ProgressModel& m) {
        // Without a power button the move is placed on the puzzle's own object.
        const engine::Object* at = p.objButtonPower ? p.objButtonPower.Get() : p.GetObject();
        m.Solves(p, *at, {});
        if (p.thisFinalCloset) m.Follows(*p.thisFinalCloset, ProgressModel::Has(m.Solved(p)));
    });
