/*
 * Keeps two separate things: the hint to offer next, and the list of hints already shown with its
 * browsing cursor. The next hint is worked out afresh by the current room's hint manager whenever
 * a room has loaded or an item event arrives. Adding to the shown list neither picks a new hint
 * nor posts OnHintShowed, so the caller sees to those itself. The browsing methods move the shared
 * cursor as well as returning a hint.
 */
#include "game/Manager/HintManager/TheHintManager.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "game/Manager/HintManager/TheRoomHintManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/Rooms/Room.h"
#include "game/Scripobject/Hints/FindingItemHintData.h"
#include "game/Scripobject/Hints/PuzzleHintData.h"
#include "game/Scripobject/Hints/UsingItemHintData.h"

void TheHintManager::UpdateCurrentHint() {
    // Cleared before the lookup, so a room without a hint manager does not go on offering the
    // previous room's hint.
    thisCurrentHint = nullptr;
    isReadyHintToShow = false;
    TheRoomManager* rooms = TheRoomManager::GetInstance();
    // A null room is passed on deliberately; GetRoomHint answers it with null.
    TheRoomHintManager* room = GetRoomHint(rooms ? rooms->CURRENT_ROOM() : nullptr);
    if (!room) return;
    if (auto hint = room->GetFindingHint()) {
        thisCurrentHint = hint;
    } else if (auto using_ = room->GetUsingHint()) {
        thisCurrentHint = using_;
    } else {
        thisCurrentHint = room->GetPuzzleHint();
    }
    isReadyHintToShow = thisCurrentHint != nullptr;
}

TheRoomHintManager* TheHintManager::GetRoomHint(const Room* _room) const {
    if (!_room) return nullptr;
    // Empty references are skipped, and the first manager owning the room wins.
    for (const auto& ref : LIST_ROOM_HINT)
        if (TheRoomHintManager* room = ref.Get(); room && room->OWNER_ROOM() == _room) return room;
    return nullptr;
}

void TheHintManager::AddToShowedhint(const std::shared_ptr<const HintData>& _hint) {
    if (!_hint) return;
    // Compares pointers, not contents: the same hint object is listed once, but two objects with
    // equal text would both be kept.
    if (std::find(LIST_SHOWED_HINT.begin(), LIST_SHOWED_HINT.end(), _hint) ==
        LIST_SHOWED_HINT.end())
        LIST_SHOWED_HINT.push_back(_hint);
}

std::shared_ptr<const HintData> TheHintManager::GetNextShowedHint() {
    if (LIST_SHOWED_HINT.empty()) return nullptr;
    const int size = static_cast<int>(LIST_SHOWED_HINT.size());
    // With three hints and the cursor at its initial -1, successive calls give 0, 1, 2 and then 0
    // again.
    iShowedHintIndex = iShowedHintIndex + 1 < size ? iShowedHintIndex + 1 : 0;
    return LIST_SHOWED_HINT[iShowedHintIndex];
}

std::shared_ptr<const HintData> TheHintManager::GetPreviousShowedHint() {
    if (LIST_SHOWED_HINT.empty()) return nullptr;
    // Signed, because the cursor starts at -1 and std::min below needs two values of one type.
    // With three hints, both -1 and 0 lead to 2, and 2 leads to 1.
    const int size = static_cast<int>(LIST_SHOWED_HINT.size());
    // A cursor past the end cannot happen (the list only grows), but stay inside it anyway.
    iShowedHintIndex =
        iShowedHintIndex - 1 >= 0 ? std::min(iShowedHintIndex - 1, size - 1) : size - 1;
    return LIST_SHOWED_HINT[iShowedHintIndex];
}

void TheHintManager::HandleOnRoomEvent(TheEventManager::ROOM_EVENT _event, Room*) {
    // Other room events are ignored. The room comes from TheRoomManager rather than the event, so
    // CURRENT_ROOM must already be up to date when RoomLoaded is raised.
    if (_event == TheEventManager::ROOM_EVENT::RoomLoaded) UpdateCurrentHint();
}

void TheHintManager::HandleOnCollectionItem(TheEventManager::COLLECTION_ITEM_EVENTS,
                                            CollectionItemData*) {
    // Runs for every kind of item event, since collecting or using an item changes which hints
    // still qualify.
    UpdateCurrentHint();
}

void TheHintManager::OnEnable() {
    // An instance the singleton has not accepted stays unsubscribed, so a duplicate does not react
    // to events alongside the real one.
    if (!IsAcceptedInstance()) return;
    TheEventManager::OnRoomEvent.Subscribe(this, &TheHintManager::HandleOnRoomEvent);
    TheEventManager::OnCollectionItem.Subscribe(this, &TheHintManager::HandleOnCollectionItem);
}

void TheHintManager::OnDisable() {
    // The key is built from this and the method, so it must name the same pair that OnEnable
    // subscribed.
    TheEventManager::OnRoomEvent.Unsubscribe(
        engine::HandlerKey::Of(this, &TheHintManager::HandleOnRoomEvent));
    TheEventManager::OnCollectionItem.Unsubscribe(
        engine::HandlerKey::Of(this, &TheHintManager::HandleOnCollectionItem));
}

// The shown list and the cursor are not registered; each TheRoomHintManager puts its already shown
// hints back into the list when it starts.
KEYHOLE_REFLECT(TheHintManager, engine::Component, FIELD(isDontDestroyMe), FIELD(LIST_ROOM_HINT))
