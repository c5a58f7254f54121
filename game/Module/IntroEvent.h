#pragma once

#include "engine/core/Component.h"

/// What the intro's animations ask for at their authored moments (animation events call
/// PostEvent with the member's name).
class IntroEvent : public engine::Component {
  public:
    enum class EVENT {
        go_to_gameplay = 0,
        sound_scene2_red_house = 1,
        sound_scene2_open_door = 2,
        sound_scene2_starting = 3,
        sound_scene1_detective_talking = 4,
        sound_scene1_showing_document = 5,
        sound_scene1_showing_house = 6,
    };

    /// Hands the event to the intro's controller.
    void PostEvent(EVENT _event);
};
