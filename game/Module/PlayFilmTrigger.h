#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PlayFilm;

/// Starts a film when the object it sits on is pressed and let go.
class PlayFilmTrigger : public engine::Component {
  public:
    engine::Ref<PlayFilm> thisPlayFilm;
    /// Hide the film's object until the trigger fires.
    bool isDisableOnAwake = false;
    /// Seconds between the release and the start.
    float fTimeDelay = 0.2f;

    void OnStart() override;
    void OnRelease(const engine::PointerEvent& e) override;

    /// Shows the film's object and starts the film at once.
    void Play();
};
