#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

class CollectionItemData;
class Puzzle33_Pic;
namespace engine {
class SpriteAsset;
}

/// The picture frames: each frame takes a picture item from the inventory and gives it back when
/// tapped again; solved when every frame holds its own picture.
class Puzzle33 : public Password {
  public:
    /// A picture item and what it looks like hung in a frame.
    class SpriteManager {
      public:
        std::shared_ptr<const CollectionItemData> thisData;
        std::shared_ptr<const engine::SpriteAsset> thisSprite;

        const std::shared_ptr<const CollectionItemData>& DATA() const { return thisData; }
        const std::shared_ptr<const engine::SpriteAsset>& sprSPRITE() const { return thisSprite; }
    };

    std::vector<SpriteManager> LIST_SPITER_MANAGER;
    std::vector<engine::Ref<Puzzle33_Pic>> LIST_PIC;

    /// The picture of the first entry whose item is `_data`, or none.
    std::shared_ptr<const engine::SpriteAsset> GetSprite(
        const std::shared_ptr<const CollectionItemData>& _data) const;
    /// Solved once every frame holds its own picture.
    void CheckFinish() override;
};
