/*
 * Gives tappable objects their shared tap handling and the small helpers that derived items build
 * on. OnTap filters the tap and then hands over to the virtual TouchMe, which derived classes
 * replace. The helpers do nothing when the manager they need is absent.
 */
#include "game/Module/Item.h"

#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Manager/ThePartOfItemManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/RaycastUIRemover.h"
#include "game/Module/Rooms/Room.h"

void Item::OnTap(const engine::PointerEvent&) {
    if (RaycastUIRemover::isTouchedUI()) return;
    // The zooming tap is used up here, so an item with an inactive close-up camera needs a second
    // tap to act. Without a camera isActive() is true and the first tap acts.
    if (!thisItemCameraControl.isActive()) {
        thisItemCameraControl.isActive(true);
        return;
    }
    TouchMe();
}

void Item::TouchMe() {
    PlayClip(auTouching);
}

void Item::PlayClip(const std::shared_ptr<const engine::AudioClipAsset>& clip) {
    // Lets callers pass an unset clip without checking.
    if (!clip) return;
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlayOneShot(clip, 1.f);
}

void Item::LoadRoom(Room* room) {
    if (!room) return;
    if (TheRoomManager* rooms = TheRoomManager::GetInstance()) rooms->Load(room);
}

void Item::ShowLocked() {
    if (MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance())
        gameplay->thisNoteText.ShowCabinLocked();
}

bool Item::PutSelectedItemIn(ThePartOfItemManager& part,
                             const std::shared_ptr<const engine::AudioClipAsset>& lockedSound) {
    return ActionFeedback::Offer(part, GetObject(), lockedSound);
}

KEYHOLE_REFLECT(Item, engine::Component, FIELD(thisItemCameraControl), FIELD(auTouching))

// A bare item only zooms in on itself.
static const bool kItemProgress = ProgressModel::DeclarePassive<Item>();
