#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"

class CollectionItemData;

/// A pick-up object in a room. Items already taken are removed when the object is created; a
/// tap collects the item (or shows a page).
class CollectionItem : public engine::Component {
  public:
    std::shared_ptr<const CollectionItemData> _data;

    const std::shared_ptr<const CollectionItemData>& DATA() const { return _data; }

    /// Announces collect_new_item for the data and names it in the note line.
    void Collect();
    /// Announces use_item for the data.
    void Use();

    /// Shows a page picture; the page manager sets it when it exists.
    static inline std::function<void(const CollectionItemData& page)> ShowPage;

    void OnCreate() override;
    void OnTap(const engine::PointerEvent& e) override;
};
