/*
 * Passes events named by the intro's animations to the intro controller, and drops them when there
 * is no controller.
 */
#include "game/Module/IntroEvent.h"

#include "engine/reflect/Reflect.h"
#include "game/Maincode/MainCode_Intro.h"

// Animation events give the member by name, so a new member needs an entry here too.
KEYHOLE_ENUM(IntroEvent::EVENT, go_to_gameplay, sound_scene2_red_house, sound_scene2_open_door,
             sound_scene2_starting, sound_scene1_detective_talking, sound_scene1_showing_document,
             sound_scene1_showing_house)
KEYHOLE_REFLECT(IntroEvent, engine::Component, OPERATION(PostEvent))

void IntroEvent::PostEvent(EVENT _event) {
    if (MainCode_Intro* intro = MainCode_Intro::GetInstance()) intro->ProcessIntroEvent(_event);
}
