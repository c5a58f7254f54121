#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Module/TheEventManager.h"

namespace engine {
class Object;
}
class DialogBox;
class PlayFilm;

/// The outro scene: the last film, then the doctor's dialog, then the end scene. The film's
/// signals call StartingFilm and EndingFilm. The film waits while an advert covers it.
class MainCode_Outro : public engine::Component {
  public:
    engine::Ref<PlayFilm> thisPlayfilm;
    engine::Ref<engine::Object> objDoctorDialog;
    engine::Ref<DialogBox> thisDoctorDialog;

    void OnCreate() override;
    void OnStart() override;

    void PlayLastFilm();
    void StartingFilm();
    /// Shows the doctor's dialog, which starts it.
    void EndingFilm();
    void HandleCompletedDialog();

  private:
    void HandleOnGameEvents(TheEventManager::GAME_EVENTS _event);
    bool isAdOnScreen = false;
    /// The film was paused for an advert, or its start waits for one to close.
    bool isFilmHeld = false;
    bool isFilmStartHeld = false;
};
