/*
 * Hanging, emptying and restoring a picture all pass through the PIC_DATA setter, which updates
 * the sprites and the stored identifier and uses up a newly hung item. OnCreate feeds it the item
 * the settings name; a tap feeds it the selected item or null and then plays a sound. The frame
 * does not judge the puzzle itself: after hanging it asks thisPuzzle to check, and once that is
 * unlocked taps are ignored.
 */
#include "game/Module/Puzzles/Puzzle33_Pic.h"

#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/DeviceTools.h"
#include "game/Module/Password.h"
#include "game/Module/Puzzles/Puzzle33.h"
#include "game/Module/RaycastUIRemover.h"
#include "game/Scripobject/CollectionItemData.h"

std::string Puzzle33_Pic::strCollectionItemDataID() const {
    return engine::Settings::GetString(strID);
}

void Puzzle33_Pic::strCollectionItemDataID(const std::string& value) {
    engine::Settings::SetString(strID, value);
    TheDataManager::SaveSettings();
}

void Puzzle33_Pic::PIC_DATA(std::shared_ptr<const CollectionItemData> value) {
    const Puzzle33* puzzle = thisPuzzle.Get();
    // The lookup doubles as the test of whether the item may hang here: without a sprite for it,
    // value is dropped below and the frame ends up empty.
    std::shared_ptr<const engine::SpriteAsset> picture =
        puzzle && value ? puzzle->GetSprite(value) : nullptr;
    if (!picture) value = nullptr;
    thisPicData = value;
    for (const auto* renderer : {&thisContent, &thisItemContent})
        if (engine::SpriteRenderer* r = renderer->Get()) r->sprite = picture;
    strCollectionItemDataID(value ? value->strId : std::string());
    // Skipping a used item keeps the restore in OnCreate from using it a second time.
    if (value && !value->IS_USED()) DeviceTools::Use(value);
}

void Puzzle33_Pic::OnCreate() {
    const std::string id = strCollectionItemDataID();
    TheCollectionItemManager* items = TheCollectionItemManager::GetInstance();
    PIC_DATA(items && !id.empty() ? items->thisTheCollectionItemOnGame.Get(id) : nullptr);
}

void Puzzle33_Pic::OnTap(const engine::PointerEvent&) {
    if (RaycastUIRemover::isTouchedUI()) return;
    Puzzle33* puzzle = thisPuzzle.Get();
    if (!puzzle || puzzle->UNLOCKED()) return;
    if (!thisPicData) {
        PIC_DATA(DeviceTools::Selected());
        puzzle->CheckFinish();
        Password::PlayClip(auAddPic);
    } else {
        // Given back before the frame is emptied, because PIC_DATA(nullptr) clears thisPicData.
        DeviceTools::Collect(thisPicData);
        PIC_DATA(nullptr);
        Password::PlayClip(auRemovePic);
    }
}

KEYHOLE_REFLECT(Puzzle33_Pic, engine::Component, FIELD(thisPuzzle), FIELD(strID),
                FIELD(thisContent), FIELD(thisItemContent), FIELD(thisCorrectPicData),
                FIELD(thisPicData), FIELD(auAddPic), FIELD(auRemovePic))

// Its frames are declared with the frames puzzle.
static const bool kPuzzle33PicProgress = ProgressModel::DeclarePassive<Puzzle33_Pic>();
