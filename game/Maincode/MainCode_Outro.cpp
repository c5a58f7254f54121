/*
 * Plays the last film, then the doctor's dialog, then opens the end scene. The steps are chained
 * by callbacks: a short timer starts the film, the film's signal leads to EndingFilm, and the
 * completed dialog leads to HandleCompletedDialog. Advert events cut across this, and two flags
 * remember whether a running film was paused or a start was put off.
 */
#include "game/Maincode/MainCode_Outro.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Module/DialogBox.h"
#include "game/Module/PlayFilm.h"
#include "game/Module/TheEventManager.h"

// The film's signals reach these methods through reflection, so a renamed method has to be renamed
// in the signals too.
KEYHOLE_REFLECT(MainCode_Outro, engine::Component, FIELD(thisPlayfilm), FIELD(objDoctorDialog),
                FIELD(thisDoctorDialog), OPERATION(PlayLastFilm), OPERATION(StartingFilm),
                OPERATION(EndingFilm), OPERATION(HandleCompletedDialog))

void MainCode_Outro::OnCreate() {
    if (DialogBox* dialog = thisDoctorDialog.Get())
        dialog->OnCompletedDialog.Subscribe(this, &MainCode_Outro::HandleCompletedDialog);
    TheEventManager::OnGameEvents.Subscribe(this, &MainCode_Outro::HandleOnGameEvents);
    // An advert may have opened before this component subscribed; its opening event would then be
    // missed, so the state is read once here.
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        isAdOnScreen = audio->IS_AD_ON_SCREEN();
}

void MainCode_Outro::HandleOnGameEvents(TheEventManager::GAME_EVENTS _event) {
    using GAME_EVENTS = TheEventManager::GAME_EVENTS;
    PlayFilm* film = thisPlayfilm.Get();
    // Testing isAdOnScreen as well makes a repeated opened or closed event harmless.
    if (_event == GAME_EVENTS::OnAdOpened && !isAdOnScreen) {
        isAdOnScreen = true;
        // The ending is not played to a covered screen.
        if (film && film->IS_PLAYING() && film->IsTimelinePlaying()) {
            film->Pause();
            isFilmHeld = true;
        }
    } else if (_event == GAME_EVENTS::OnAdClosed && isAdOnScreen) {
        isAdOnScreen = false;
        // Resumes just a film that was paused here; one that had stopped for another reason is
        // left alone.
        if (film && isFilmHeld) film->Resume();
        isFilmHeld = false;
        if (isFilmStartHeld) {
            isFilmStartHeld = false;
            // isAdOnScreen is already false at this point; otherwise PlayLastFilm would put the
            // start off again.
            PlayLastFilm();
        }
    }
}

void MainCode_Outro::OnStart() {
    engine::Time::SetTargetFrameRate(60);
    TheEventManager::TriggerGameEvents(TheEventManager::GAME_EVENTS::OnSceneStarted);
    if (engine::Object* dialog = objDoctorDialog.Get()) dialog->SetActive(false);
    Schedule("PlayLastFilm", 0.2f, [this] { PlayLastFilm(); });
}

void MainCode_Outro::PlayLastFilm() {
    // If the 0.2 s timer runs out under an advert, the start is noted and made when the advert
    // closes.
    if (isAdOnScreen) {
        isFilmStartHeld = true;
        return;
    }
    if (PlayFilm* film = thisPlayfilm.Get()) film->Play(0.0f);
}

void MainCode_Outro::StartingFilm() {
    engine::Log::Info("Starting Film");
}

void MainCode_Outro::EndingFilm() {
    engine::Log::Info("Ending Film");
    if (engine::Object* dialog = objDoctorDialog.Get()) dialog->SetActive(true);
}

void MainCode_Outro::HandleCompletedDialog() {
    if (TheUIManager* ui = TheUIManager::GetInstance())
        ui->SCENE_MANAGER->OpenScene(TheUIManager::MySceneManager::SCENE::TheEnd);
}
