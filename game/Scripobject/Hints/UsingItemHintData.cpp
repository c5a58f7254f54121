/*
 * Keeps a using hint's shown state in its own list of the player record, apart from finding hints,
 * so one item can have both kinds.
 */
#include "game/Scripobject/Hints/UsingItemHintData.h"

#include "engine/reflect/Reflect.h"
#include "game/Manager/TheDataManager.h"

bool UsingItemHintData::isShowed() const {
    TheDataManager* data = TheDataManager::GetInstance();
    return data && data->PLAYER_DATA &&
           data->PLAYER_DATA->thisTheShowedHint.isUsingHintShowed(strHINT_ID());
}

void UsingItemHintData::isShowed(bool value) const {
    // A recorded hint cannot be unmarked through this call.
    if (!value) return;
    if (TheDataManager* data = TheDataManager::GetInstance(); data && data->PLAYER_DATA)
        data->PLAYER_DATA->thisTheShowedHint.AddToUsingHintList(strHINT_ID());
    AddToShowedList();
}

KEYHOLE_REFLECT(UsingItemHintData, ItemHintData)
