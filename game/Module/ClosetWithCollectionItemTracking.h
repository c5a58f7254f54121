#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Closet;
class ItemPartManager;

/// Keeps a closet open exactly while its multi-part item is complete.
class ClosetWithCollectionItemTracking : public engine::Component {
  public:
    engine::Ref<ItemPartManager> thisItemManager;
    engine::Ref<Closet> thisFinalCloset;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void UpdateStatus();
};
