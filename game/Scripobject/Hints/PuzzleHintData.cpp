/*
 * Keeps a puzzle hint's shown state in the player record under strHintId, so renaming the id makes
 * a shown hint read as new.
 */
#include "game/Scripobject/Hints/PuzzleHintData.h"

#include <filesystem>

#include "engine/reflect/Reflect.h"
#include "game/Manager/TheDataManager.h"

bool PuzzleHintData::isShowed() const {
    TheDataManager* data = TheDataManager::GetInstance();
    return data && data->PLAYER_DATA &&
           data->PLAYER_DATA->thisTheShowedHint.isPuzzleHintShowed(strHINT_ID());
}

void PuzzleHintData::isShowed(bool value) const {
    if (!value) return;
    if (TheDataManager* data = TheDataManager::GetInstance(); data && data->PLAYER_DATA)
        data->PLAYER_DATA->thisTheShowedHint.AddToPuzzleHintList(strHINT_ID());
    AddToShowedList();
}

void PuzzleHintData::GetID() {
    // "hints/door_3.asset" gives "door_3"; an asset without a path keeps its id.
    if (!AssetPath().empty()) strHintId = std::filesystem::path(AssetPath()).stem().string();
}

KEYHOLE_REFLECT(PuzzleHintData, HintData, OPERATION(GetID))
