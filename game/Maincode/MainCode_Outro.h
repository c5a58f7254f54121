#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}
class DialogBox;
class PlayFilm;

/// The outro scene: the last film, then the doctor's dialog, then the end scene. The film's
/// signals call StartingFilm and EndingFilm.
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
};
