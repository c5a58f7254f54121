#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CollectionItemData;
namespace engine {
class Button;
class Image;
}  // namespace engine

/// One slot of the inventory bar: a button whose first child's image shows the item's icon.
class CollectionItemButton : public engine::Component {
  public:
    engine::Ref<engine::Button> buThis;
    /// A fixed slot: when empty it stays visible with a transparent icon.
    bool isDontDestroy = false;
    std::shared_ptr<const CollectionItemData> _data;
    bool isChoosing = false;

    /// The image on the slot's first child, or nothing.
    engine::Image* imaICON() const;
    const std::shared_ptr<const CollectionItemData>& DATA() const { return _data; }
    /// Nothing: a fixed slot clears its icon, another slot hides; the selection ends either way.
    /// An item: shows the slot with the item's icon.
    void DATA(std::shared_ptr<const CollectionItemData> value);
    bool IS_CHOOSING() const { return isChoosing; }
    /// Stores the selection and tints the button's image grey while selected.
    void IS_CHOOSING(bool value);

    /// The slot's click: empty slots only sound; otherwise toggles the selection (one selected
    /// slot at most) and names the item in the note line.
    void ClickMe();
    /// Shows or hides the slot.
    void Active(bool value);

    void OnCreate() override;
    void OnStart() override;
};
