#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Module/Base/MySingleton.h"
#include "game/Module/TheEventManager.h"

class CollectionItemData;
class HintData;
class Room;
class TheRoomHintManager;

/// Picks the hint the player would get next in the current room, keeps every hint shown so far
/// for browsing, and announces newly shown hints.
class TheHintManager : public MySingleton<TheHintManager> {
  public:
    std::vector<engine::Ref<TheRoomHintManager>> LIST_ROOM_HINT;
    /// Every hint shown so far, each once, oldest first.
    std::vector<std::shared_ptr<const HintData>> LIST_SHOWED_HINT;
    /// The browsing cursor into LIST_SHOWED_HINT; never reset.
    int iShowedHintIndex = -1;
    std::shared_ptr<const HintData> thisCurrentHint;
    /// The last UpdateCurrentHint found a hint.
    bool isReadyHintToShow = false;

    /// Raised with every hint shown.
    static inline engine::Event<const HintData*> OnHintShowed;

    const std::shared_ptr<const HintData>& CURRENT_HINT() const { return thisCurrentHint; }

    /// The current room's next hint: an item to find, then a held item to use, then a puzzle.
    void UpdateCurrentHint();
    /// The room hint manager of `_room`, or nothing.
    TheRoomHintManager* GetRoomHint(const Room* _room) const;
    /// Appends the hint unless it is listed.
    void AddToShowedhint(const std::shared_ptr<const HintData>& _hint);
    /// Browses the shown hints forward or back, wrapping around; nothing when none was shown.
    std::shared_ptr<const HintData> GetNextShowedHint();
    std::shared_ptr<const HintData> GetPreviousShowedHint();
    static void PostEventHintShowed(const HintData* _hint) { OnHintShowed.Post(_hint); }
    void HandleOnRoomEvent(TheEventManager::ROOM_EVENT _event, Room* _room);
    void HandleOnCollectionItem(TheEventManager::COLLECTION_ITEM_EVENTS _action,
                                CollectionItemData* _item);

    void OnEnable() override;
    void OnDisable() override;
};
