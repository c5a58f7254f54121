#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class CollectionItemData;
namespace engine {
class Object;
}

/// The items a scene object needs, with a piece of the object shown for each item put in. An
/// item counts as put in exactly when the player record lists it as used, so the state survives
/// restarts without data of its own.
class ThePartOfItemManager {
  public:
    /// The items needed; element i belongs to ARRAY_OBJ_PART_OF_ITEM[i].
    std::vector<std::shared_ptr<const CollectionItemData>> ARRAY_COLLECTION_ITEM_DATA;
    /// Element i shows once item i is put in (entries may be empty).
    std::vector<engine::Ref<engine::Object>> ARRAY_OBJ_PART_OF_ITEM;
    /// Fired when an item put in completes the record.
    engine::Event<> OnFinished;

    /// Every item used (in order, stopping at the first that is not); an empty list is complete.
    bool isComplete() const;
    /// Shows each present piece exactly when its item is used (the owner's preparation step).
    void UpdateState();
    /// Puts the player's selected item in: announces use_item and shows the piece for every
    /// slot that needs that very item; fires OnFinished when that completes the record. True
    /// when some slot needed the item.
    bool AddCollectionData(std::shared_ptr<const CollectionItemData> _itemFromPlayer);
    void Finished() { OnFinished.Post(); }
};
