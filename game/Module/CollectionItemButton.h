#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/media/Sprite.h"

class CollectionItemData;

/// One slot of the inventory bar. The slot keeps its icon and tint here; the interface toolkit's
/// image and button draw them and call ClickMe.
class CollectionItemButton : public engine::Component {
  public:
    /// A fixed slot: when empty it stays visible with a transparent icon.
    bool isDontDestroy = false;
    std::shared_ptr<const CollectionItemData> _data;
    bool isChoosing = false;
    /// The icon image's colour and picture.
    engine::Color colIcon{1, 1, 1, 1};
    std::shared_ptr<const engine::Sprite> sprIcon;
    /// The button image's tint (grey while selected).
    engine::Color colButton{1, 1, 1, 1};

    const std::shared_ptr<const CollectionItemData>& DATA() const { return _data; }
    /// Nothing: a fixed slot clears its icon, another slot hides; the selection ends either way.
    /// An item: shows the slot with the item's icon.
    void DATA(std::shared_ptr<const CollectionItemData> value);
    bool IS_CHOOSING() const { return isChoosing; }
    void IS_CHOOSING(bool value);

    /// The slot's click: empty slots only sound; otherwise toggles the selection (one selected
    /// slot at most) and names the item in the note line.
    void ClickMe();
    /// Shows or hides the slot.
    void Active(bool value);

    void OnCreate() override;
    void OnStart() override;
};
