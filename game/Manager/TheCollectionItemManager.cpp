/*
 * Keeps the held and used item lists up to date from collection-item events and can rebuild both
 * from the ids in the player record. Collecting puts an item in the held list and takes it out of
 * the used one; using puts it in the used list and takes it out of the held one only if it is a
 * one-time item. The authored list has to be filled before Init runs, because saved ids are looked
 * up in it. Nothing here writes to the record, which has its own handler for the same channel.
 */
#include "game/Manager/TheCollectionItemManager.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheDataManager.h"
#include "game/Scripobject/CollectionItemData.h"

namespace {

using Data = TheCollectionItemManager::Data;

// The hub hands out plain pointers; the lists keep the shared handles.
Data Share(CollectionItemData* item) {
    if (!item) return nullptr;
    // The lock gives an empty handle when no shared pointer owns the item; both handlers then
    // ignore the event.
    return item->weak_from_this().lock();
}

// Without a gameplay instance there is no bar to redraw, and the lists have already changed by
// then.
void RefreshBar() {
    if (MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance())
        gameplay->thisCollectionItemUI.UpdateUI();
}

}  // namespace

Data TheCollectionItemManager::ItemList::Get(const std::string& _id) const {
    // Empty entries are skipped, since Init may leave some in the lists it fills. If two items
    // carry the same id, the earlier one is returned.
    for (const Data& d : *_list)
        if (d && d->strId == _id) return d;
    return nullptr;
}

void TheCollectionItemManager::ThePlayerCollectionItem::HandleOnCollectionItem(
    TheEventManager::COLLECTION_ITEM_EVENTS _action, CollectionItemData* _item) {
    const Data item = Share(_item);
    if (!item) return;
    switch (_action) {
        case TheEventManager::COLLECTION_ITEM_EVENTS::collect_new_item:
            // The sound belongs to a real addition: collecting an item already held adds nothing
            // and stays silent, though the bar is still refreshed.
            if (!isContains(item)) {
                _list->push_back(item);
                item->PlayCollectingSound();
            }
            break;
        case TheEventManager::COLLECTION_ITEM_EVENTS::use_item:
            // A reusable item stays in the held list, so it can be chosen again.
            if (isContains(item) && item->isOnlyOneTimeToUse) RemoveItem(item);
            break;
        default:
            return;
    }
    RefreshBar();
}

void TheCollectionItemManager::TheCollectionItemUsed::HandleOnCollectionItem(
    TheEventManager::COLLECTION_ITEM_EVENTS _action, CollectionItemData* _item) {
    const Data item = Share(_item);
    if (!item) return;
    if (_action == TheEventManager::COLLECTION_ITEM_EVENTS::use_item) {
        // Only the first use is recorded and heard. Collecting the item again removes it from this
        // list, after which its next use counts as a first one.
        if (!isContains(item)) {
            _list->push_back(item);
            item->PlayUsingSound();
        }
    } else if (_action == TheEventManager::COLLECTION_ITEM_EVENTS::collect_new_item) {
        RemoveItem(item);
    }
}

void TheCollectionItemManager::OnCreate() {
    if (!RegisterSingleton()) return;
    for (const Data& d : ListCollectionItemOnGame) thisTheCollectionItemOnGame._list->push_back(d);
    using Action = TheEventManager::COLLECTION_ITEM_EVENTS;
    auto* inventory = &thisThePlayerCollectionItem;
    auto* used = &thisTheCollectionItemUsed;
    // The lambdas capture plain pointers to members of this component, so neither subscription may
    // outlive it; Life() is passed for that purpose.
    TheEventManager::OnCollectionItem.Subscribe(
        engine::HandlerKey::Of(inventory, &ThePlayerCollectionItem::HandleOnCollectionItem),
        [inventory](Action a, CollectionItemData* item) {
            inventory->HandleOnCollectionItem(a, item);
        },
        Life());
    TheEventManager::OnCollectionItem.Subscribe(
        engine::HandlerKey::Of(used, &TheCollectionItemUsed::HandleOnCollectionItem),
        [used](Action a, CollectionItemData* item) { used->HandleOnCollectionItem(a, item); },
        Life());
    // The record does not exist yet at this point: TheDataManager loads it in its OnStart, so the
    // rebuild has to wait.
    Schedule("Init", 0.3f, [this] { Init(); });
    TheEventManager::OnGameEvents.Subscribe(this, &TheCollectionItemManager::HandleOnGameEvents);
}

void TheCollectionItemManager::Init() {
    TheDataManager* data = TheDataManager::GetInstance();
    if (!data || !data->PLAYER_DATA) {
        TheDataManager::DebugLog("TheCollectionItemManager: no player record to rebuild from");
        return;
    }
    // No duplicate test: the record's lists are kept unique. Unknown ids become empty entries,
    // which the bar skips.
    for (const std::string& id : data->PLAYER_DATA->ListPlayerCollectionItem)
        thisThePlayerCollectionItem._list->push_back(thisTheCollectionItemOnGame.Get(id));
    for (const std::string& id : data->PLAYER_DATA->ListPlayerUsedItem)
        thisTheCollectionItemUsed._list->push_back(thisTheCollectionItemOnGame.Get(id));
}

// The authored list is left filled, as ids are still looked up in it after a reset.
void TheCollectionItemManager::ResetGame() {
    thisThePlayerCollectionItem.ClearList();
    thisTheCollectionItemUsed.ClearList();
}

void TheCollectionItemManager::HandleOnGameEvents(TheEventManager::GAME_EVENTS _event) {
    if (_event == TheEventManager::GAME_EVENTS::OnGameReseted) ResetGame();
}

Data TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE() {
    MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance();
    return gameplay ? gameplay->thisCollectionItemUI.GetCurrentCollectionDataToChoosed() : nullptr;
}

KEYHOLE_REFLECT(TheCollectionItemManager, engine::Component, FIELD(isDontDestroyMe),
                FIELD(ListCollectionItemOnGame))

// Every item of the game, so that one nobody gives is reported.
static const bool kTheCollectionItemManagerProgress =
    ProgressModel::Declare<TheCollectionItemManager>(
        [](const TheCollectionItemManager& c, ProgressModel& m) {
            for (const auto& item : c.ListCollectionItemOnGame)
                if (item) m.Held(*item);
        });
