#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/Manager/ThePartOfItemManager.h"
#include "game/Module/Item.h"

/// A tappable scene item that needs items: each tap plays its touch sound and puts the selected
/// item in until the object is complete; later taps run FinishCollection.
class ItemPartManager : public Item {
  public:
    ThePartOfItemManager thisPartManager;
    /// Fired when a tap completes the object.
    engine::Event<> OnCollectFinished;

    bool isComplete() const { return thisPartManager.isComplete(); }

    void TouchMe() override;
    /// The action of a tap on a complete object; empty here.
    virtual void FinishCollection() {}

    /// Shows the pieces already put in, then runs Init.
    void OnStart() override;
};
