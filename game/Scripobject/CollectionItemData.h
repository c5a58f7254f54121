#pragma once

#include <memory>
#include <string>

#include "engine/media/AudioClipAsset.h"
#include "engine/media/SpriteAsset.h"
#include "engine/reflect/Asset.h"

/// The description of one collectable item (a data asset). Item state lives in the player
/// record as id lists; IS_USED and IS_COLLECTED read them.
class CollectionItemData : public engine::Asset,
                           public std::enable_shared_from_this<CollectionItemData> {
  public:
    /// The item leaves the inventory when it is used.
    bool isOnlyOneTimeToUse = true;
    std::string strId;
    /// Shown in the note line when the item is picked up or selected.
    std::string strName;
    std::shared_ptr<const engine::SpriteAsset> _sprIcon;
    /// A page: tapping it shows a picture instead of collecting it.
    bool isPage = false;
    std::shared_ptr<const engine::AudioClipAsset> auCollect;
    std::shared_ptr<const engine::AudioClipAsset> auUse;
    /// A second picture of the item for the scene; _sprIcon when absent. Nothing reads it yet.
    std::shared_ptr<const engine::SpriteAsset> _sprItem;

    bool ONLY_ONE_TIME_TO_USE() const { return isOnlyOneTimeToUse; }
    const std::string& strID() const { return strId; }
    const std::shared_ptr<const engine::SpriteAsset>& sprICON_UI() const { return _sprIcon; }
    const std::shared_ptr<const engine::SpriteAsset>& sprITEM() const {
        return _sprItem ? _sprItem : _sprIcon;
    }
    bool IS_PAGE() const { return isPage; }
    /// The player record lists the item as used.
    bool IS_USED() const;
    /// Used, or listed as collected.
    bool IS_COLLECTED() const;

    /// Plays auCollect once at volume 1 when there is a clip and a sound player.
    void PlayCollectingSound() const;
    /// Plays auUse once at volume 1 when there is a clip and a sound player.
    void PlayUsingSound() const;
    /// Authoring command "Auto set id": the id becomes the asset's file name without extension.
    void AutoSetId();
};
