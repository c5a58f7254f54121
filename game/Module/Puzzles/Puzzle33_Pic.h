#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CollectionItemData;
class Puzzle33;
namespace engine {
class AudioClipAsset;
class SpriteRenderer;
}  // namespace engine

/// One picture frame of Puzzle33, with its own collider. What hangs in it is kept in the stored
/// settings under strID, so the frames keep their pictures across restarts.
class Puzzle33_Pic : public engine::Component {
  public:
    engine::Ref<Puzzle33> thisPuzzle;
    /// Stored-settings key of this frame (authored).
    std::string strID;
    engine::Ref<engine::SpriteRenderer> thisContent;
    engine::Ref<engine::SpriteRenderer> thisItemContent;
    /// The picture that belongs here (authored).
    std::shared_ptr<const CollectionItemData> thisCorrectPicData;
    /// The picture hung now, or none.
    std::shared_ptr<const CollectionItemData> thisPicData;
    std::shared_ptr<const engine::AudioClipAsset> auAddPic;
    std::shared_ptr<const engine::AudioClipAsset> auRemovePic;

    /// The stored identifier of the hung item ("" for none).
    std::string strCollectionItemDataID() const;
    /// Stores the identifier and saves the stored settings.
    void strCollectionItemDataID(const std::string& value);
    const std::shared_ptr<const CollectionItemData>& PIC_DATA() const { return thisPicData; }
    /// Hangs `value` when it has a picture in the puzzle's list (consuming it); otherwise, or
    /// for none, empties the frame.
    void PIC_DATA(std::shared_ptr<const CollectionItemData> value);
    bool isCorrect() const { return thisPicData && thisPicData == thisCorrectPicData; }

    /// Hangs what the stored settings name.
    void OnCreate() override;
    /// Hangs the selected item in an empty frame, or gives the hung one back.
    void OnTap(const engine::PointerEvent& e) override;
};
