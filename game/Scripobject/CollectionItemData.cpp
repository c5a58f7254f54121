#include "Scripobject/CollectionItemData.h"

#include <algorithm>
#include <filesystem>

#include "Manager/TheDataManager.h"
#include "Module/GameSound.h"
#include "engine/reflect/Reflect.h"

namespace {

bool Lists(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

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
    if (IS_USED()) return true;
    const auto* record = Record();
    return record && Lists(record->ListPlayerCollectionItem, strId);
}

void CollectionItemData::PlayCollectingSound() const {
    GameSound::PlayOneShot(auCollect, 1.f);
}

void CollectionItemData::PlayUsingSound() const {
    GameSound::PlayOneShot(auUse, 1.f);
}

void CollectionItemData::AutoSetId() {
    if (!AssetPath().empty()) strId = std::filesystem::path(AssetPath()).stem().string();
}

KEYHOLE_REFLECT(CollectionItemData, engine::Asset, FIELD(isOnlyOneTimeToUse), FIELD(strId),
                FIELD(strName), FIELD(isPage))
