#pragma once

#include <memory>

class CollectionItemData;

/// What the item-driven devices share: the selected item, the two item events, and whether the
/// gameplay scene has settled (sounds and resumed films wait for it).
class DeviceTools {
  public:
    using Data = std::shared_ptr<const CollectionItemData>;

    /// The item selected in the inventory bar, or nothing.
    static Data Selected();
    /// Posts collect_new_item for `item` (nothing for no item).
    static void Collect(const Data& item);
    /// Posts use_item for `item` (nothing for no item).
    static void Use(const Data& item);
    /// The gameplay start-up period is over (false outside the gameplay scene).
    static bool IsInGame();
};
