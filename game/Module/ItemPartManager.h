#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/Manager/ThePartOfItemManager.h"

/// A tappable scene object that needs items: each tap puts the selected item in until the
/// object is complete; later taps run FinishCollection.
class ItemPartManager : public engine::Component {
  public:
    ThePartOfItemManager thisPartManager;
    /// Fired when a tap completes the object.
    engine::Event<> OnCollectFinished;

    bool isComplete() const { return thisPartManager.isComplete(); }

    /// The tap action.
    virtual void TouchMe();
    /// The action of a tap on a complete object; empty here.
    virtual void FinishCollection() {}
    /// The scene item's own preparation; empty here.
    virtual void Init() {}

    void OnStart() override;
    void OnTap(const engine::PointerEvent& e) override;
};
