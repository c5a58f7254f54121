/*
 * Looks up an item's progress by strId in the player record's lists, plays its sounds and derives
 * its id from the file name. The asset stores no progress, so changing strId separates the item
 * from what was recorded under the old id.
 */
#include "game/Scripobject/CollectionItemData.h"

#include <algorithm>
#include <filesystem>

#include "engine/reflect/Reflect.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"

namespace {

bool Lists(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Null without a data manager or a player record; both queries then answer false.
const TheDataManager::ThePlayerData* Record() {
    TheDataManager* data = TheDataManager::GetInstance();
    return data ? data->PLAYER_DATA.get() : nullptr;
}

}  // namespace

bool CollectionItemData::IS_USED() const {
    const auto* record = Record();
    return record && Lists(record->ListPlayerUsedItem, strId);
}

bool CollectionItemData::IS_COLLECTED() const {
    // An item listed only as used still counts as collected.
    if (IS_USED()) return true;
    const auto* record = Record();
    return record && Lists(record->ListPlayerCollectionItem, strId);
}

void CollectionItemData::PlayCollectingSound() const {
    if (TheAudioManager* audio = TheAudioManager::GetInstance(); audio && auCollect)
        audio->SOUND.PlayOneShot(auCollect, 1.f);
}

void CollectionItemData::PlayUsingSound() const {
    if (TheAudioManager* audio = TheAudioManager::GetInstance(); audio && auUse)
        audio->SOUND.PlayOneShot(auUse, 1.f);
}

void CollectionItemData::AutoSetId() {
    // Only the last extension is dropped: "items/key.red.asset" gives "key.red". An asset without
    // a path keeps its id.
    if (!AssetPath().empty()) strId = std::filesystem::path(AssetPath()).stem().string();
}

KEYHOLE_REFLECT(CollectionItemData, engine::Asset, FIELD(isOnlyOneTimeToUse), FIELD(strId),
                FIELD(strName), FIELD(_sprIcon), FIELD(isPage), FIELD(auCollect), FIELD(auUse),
                FIELD(_sprItem))
