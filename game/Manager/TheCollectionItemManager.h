#pragma once

#include <memory>
#include <string>

#include "game/Module/Base/MySingleton.h"
#include "game/Module/Base/TheGeneric.h"
#include "game/Module/TheEventManager.h"

class CollectionItemData;

/// The inventory: every item of the game, the items the player holds (in the order obtained)
/// and the items used so far. Rebuilt from the player record 0.3 s after the scene starts, then
/// kept up to date from the collection-item channel.
class TheCollectionItemManager : public MySingleton<TheCollectionItemManager> {
  public:
    using Data = std::shared_ptr<const CollectionItemData>;

    /// An item list that can also be searched by id.
    class ItemList : public TheGeneric<Data> {
      public:
        /// The first element whose strId equals `_id` exactly, or nothing.
        Data Get(const std::string& _id) const;
        using TheGeneric<Data>::Get;
    };
    /// Every item of the game (authored).
    class TheCollectionItemOnGame : public ItemList {};
    /// The inventory.
    class ThePlayerCollectionItem : public ItemList {
      public:
        void HandleOnCollectionItem(TheEventManager::COLLECTION_ITEM_EVENTS _action,
                                    CollectionItemData* _item);
    };
    /// The items used so far.
    class TheCollectionItemUsed : public ItemList {
      public:
        void HandleOnCollectionItem(TheEventManager::COLLECTION_ITEM_EVENTS _action,
                                    CollectionItemData* _item);
    };

    TheCollectionItemOnGame thisTheCollectionItemOnGame;
    ThePlayerCollectionItem thisThePlayerCollectionItem;
    TheCollectionItemUsed thisTheCollectionItemUsed;
    /// Authored items of the game; copied into thisTheCollectionItemOnGame when created.
    std::vector<Data> ListCollectionItemOnGame;

    /// The item selected in the inventory bar, or nothing.
    static Data COLLECTION_DATA_READY_TO_USE();

    /// Rebuilds the inventory and used lists from the player record.
    void Init();
    /// Empties the inventory and used lists.
    void ResetGame();
    void HandleOnGameEvents(TheEventManager::GAME_EVENTS _event);

    void OnCreate() override;
};
