/*
 * Keeps a finding hint's shown state in the player record instead of the base class's flag.
 * Without a record it reads as not shown.
 */
#include "game/Scripobject/Hints/FindingItemHintData.h"

#include "engine/reflect/Reflect.h"
#include "game/Manager/TheDataManager.h"

bool FindingItemHintData::isShowed() const {
    TheDataManager* data = TheDataManager::GetInstance();
    return data && data->PLAYER_DATA &&
           data->PLAYER_DATA->thisTheShowedHint.isFindingHintShowed(strHINT_ID());
}

void FindingItemHintData::isShowed(bool value) const {
    if (!value) return;
    if (TheDataManager* data = TheDataManager::GetInstance(); data && data->PLAYER_DATA)
        data->PLAYER_DATA->thisTheShowedHint.AddToFindingHintList(strHINT_ID());
    // Runs even when there is no player record to write to.
    AddToShowedList();
}

KEYHOLE_REFLECT(FindingItemHintData, ItemHintData)
