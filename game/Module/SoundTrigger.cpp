/*
 * Plays the clip through the shared audio manager, and does nothing while no manager exists.
 */
#include "game/Module/SoundTrigger.h"

#include "engine/reflect/Reflect.h"
#include "game/Manager/TheAudioManager.h"

KEYHOLE_REFLECT(SoundTrigger, engine::Component, FIELD(auSound), OPERATION(PlaySound))

void SoundTrigger::PlaySound() {
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlayOneShot(auSound, 1.0f);
}
