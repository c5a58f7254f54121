/*
 * Offers the hints of one room: three list scans each return the first hint that still helps,
 * judged by the present state of its item or password and by whether it was shown. At start the
 * hints already shown are handed to the shared list of the hint manager. While enabled, the
 * component listens to the static OnHintShowed event and logs the hints that belong to it. The
 * registration at the end passes the same three lists to the progress model.
 */
#include "game/Manager/HintManager/TheRoomHintManager.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/HintManager/TheHintManager.h"
#include "game/Manager/TheFirebaseManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/Password.h"
#include "game/Module/Rooms/Room.h"
#include "game/Scripobject/CollectionItemData.h"
#include "game/Scripobject/Hints/FindingItemHintData.h"
#include "game/Scripobject/Hints/PuzzleHintData.h"
#include "game/Scripobject/Hints/UsingItemHintData.h"

bool TheRoomHintManager::PuzzleHint::isShowed() const {
    return thisPuzzleHintData && thisPuzzleHintData->isShowed();
}

// A puzzle without a password attached counts as locked, so its hint stays on offer until it has
// been shown.
bool TheRoomHintManager::PuzzleHint::isUnlocked() const {
    return thisPasswrod && thisPasswrod->UNLOCKED();
}

std::shared_ptr<const FindingItemHintData> TheRoomHintManager::GetFindingHint() const {
    for (const auto& hint : ListFindingItemData) {
        // The item's flags are read next, so an entry lacking its hint or its item is passed over
        // and the scan goes on.
        if (!hint || !hint->ITEM_DATA()) continue;
        // With item A collected, item B missing but its hint shown, and item C missing with its
        // hint unseen, the result is C's hint.
        if (!hint->ITEM_DATA()->IS_COLLECTED() && !hint->isShowed()) return hint;
    }
    return nullptr;
}

std::shared_ptr<const UsingItemHintData> TheRoomHintManager::GetUsingHint() const {
    for (const auto& hint : ListUsingItemData) {
        if (!hint || !hint->ITEM_DATA()) continue;
        const auto& item = hint->ITEM_DATA();
        // Held means collected and not yet used. An item used before its hint came up drops out
        // here, since the hint would no longer help.
        if (item->IS_COLLECTED() && !item->IS_USED() && !hint->isShowed()) return hint;
    }
    return nullptr;
}

std::shared_ptr<const PuzzleHintData> TheRoomHintManager::GetPuzzleHint() const {
    for (const PuzzleHint& entry : ListPuzzleHints) {
        // The data test must stay: isShowed() is false for an entry without data, so such an entry
        // would otherwise be returned as null and hide the puzzles after it.
        if (entry.thisPuzzleHintData && !entry.isShowed() && !entry.isUnlocked())
            return entry.thisPuzzleHintData;
    }
    return nullptr;
}

void TheRoomHintManager::HandleOnHintShowed(const HintData* _hint) {
    if (!_hint) return;
    // Every room's manager hears every shown hint (they may all sit on one object): the one
    // the hint was taken from, the current room's, counts it, so one hint is one event.
    TheHintManager* hints = TheHintManager::GetInstance();
    TheRoomManager* rooms = TheRoomManager::GetInstance();
    // If either manager is absent the owner cannot be worked out, and the hint is logged without
    // this filter.
    if (hints && rooms && hints->GetRoomHint(rooms->CURRENT_ROOM()) != this) return;
    if (TheFirebaseManager* firebase = TheFirebaseManager::GetInstance())
        firebase->LogWatchHint(_hint->strHINT_ID());
}

void TheRoomHintManager::OnStart() {
    TheHintManager* hints = TheHintManager::GetInstance();
    if (!hints) return;
    // AddToShowedhint ignores a hint already listed, so a hint found twice is added once. Hints
    // restored here follow the order of the lists below, not the order in which the player saw
    // them.
    auto rebuild = [hints](const std::shared_ptr<const HintData>& hint) {
        if (hint && hint->isShowed()) hints->AddToShowedhint(hint);
    };
    for (const auto& hint : ListFindingItemData) rebuild(hint);
    for (const auto& hint : ListUsingItemData) rebuild(hint);
    for (const PuzzleHint& entry : ListPuzzleHints) rebuild(entry.thisPuzzleHintData);
}

void TheRoomHintManager::OnEnable() {
    TheHintManager::OnHintShowed.Subscribe(this, &TheRoomHintManager::HandleOnHintShowed);
}

void TheRoomHintManager::OnDisable() {
    // The key must be built from the same object and method as in OnEnable, or the subscription
    // would not be matched.
    TheHintManager::OnHintShowed.Unsubscribe(
        engine::HandlerKey::Of(this, &TheRoomHintManager::HandleOnHintShowed));
}

KEYHOLE_REFLECT(TheRoomHintManager::PuzzleHint, void, FIELD(thisPuzzleHintData),
                FIELD(thisPasswrod))
KEYHOLE_REFLECT(TheRoomHintManager, engine::Component, FIELD(thisOwnerRoom),
                FIELD(ListFindingItemData), FIELD(ListUsingItemData), FIELD(ListPuzzleHints))

static const bool kTheRoomHintManagerProgress =
    ProgressModel::Declare<TheRoomHintManager>([](const TheRoomHintManager& h, ProgressModel& m) {
        const engine::Object* owner = h.GetObject();
        // Generic because finding and using hints are different types that both carry
        // thisItemData. The item is dereferenced for Held and Used, hence the null test.
        auto item = [&](const auto& hint, ProgressModel::HintKind kind) {
            if (!hint || !hint->thisItemData) return;
            m.AddHint({kind, hint->AssetPath(), owner, h.thisOwnerRoom.Get(),
                       m.Held(*hint->thisItemData), m.Used(*hint->thisItemData)});
        };
        for (const auto& hint : h.ListFindingItemData) item(hint, ProgressModel::HintKind::Finding);
        for (const auto& hint : h.ListUsingItemData) item(hint, ProgressModel::HintKind::Using);
        // Solved needs the password, so an entry with only one half is left out. The -1 fills the
        // place where item hints put their Used value.
        for (const auto& p : h.ListPuzzleHints)
            if (p.thisPuzzleHintData && p.thisPasswrod)
                m.AddHint({ProgressModel::HintKind::Puzzle, p.thisPuzzleHintData->AssetPath(),
                           owner, h.thisOwnerRoom.Get(), m.Solved(*p.thisPasswrod), -1});
    });
