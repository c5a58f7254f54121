#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Module/TheEventManager.h"

class CollectionItemData;

/// Objects shown exactly when the tracked item has been used (the item in the place it was put).
class CollectionItemObjTracking : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> objCollectionItem;
    std::shared_ptr<const CollectionItemData> thisCollectionItemTrackingData;

    void HandleOnCollectionItem(TheEventManager::COLLECTION_ITEM_EVENTS _action,
                                CollectionItemData* _item);

    void OnCreate() override;
    void OnStart() override;

  private:
    void Show(bool value);
};
