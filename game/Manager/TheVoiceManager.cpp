/*
 * Reads the spoken lines at start, in the accepted instance only, so a duplicate does no reading.
 */
#include "game/Manager/TheVoiceManager.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(TheVoiceManager::TextVoice, void, FIELD(dataTextAsset), FIELD(ListVoice))
KEYHOLE_REFLECT(TheVoiceManager, engine::Component, FIELD(isDontDestroyMe), FIELD(thisTextVoiceEng))

void TheVoiceManager::OnStart() {
    if (!IsAcceptedInstance()) return;
    thisTextVoiceEng.ReadLines();
}
