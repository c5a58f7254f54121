#pragma once

#include "engine/core/Event.h"

class Room;
class Password;
class CollectionItemData;
class ItemPartManager;
// Item exposes this as Item::ItemCameraControl; it lives at namespace level so the hub can name it
// without the whole item class.
class ItemCameraControl;

/// The static hub through which subsystems tell each other what happened. Every channel delivers
/// synchronously in subscription order; a subscription made with an owner ends with its owner.
class TheEventManager {
  public:
    enum class GAME_EVENTS {
        OnPopupShowed = 0,
        OnPopupHided = 1,
        OnSceneStarted = 2,
        OnGameReseted = 3,
        OnAdOpened = 4,
        OnAdClosed = 5,
        OnPurchaseSusccess = 6,
        OnPurchasingFail = 7,
        OnPlayerGemChanged = 8,
        OnPlayerDataInited = 9,
        OnIAPPurchaseChanged = 10,
    };

    enum class ROOM_EVENT {
        RoomLoaded = 0,
        RoomExited = 1,
    };

    enum class PASSWORD_EVENTS {
        unlocked = 0,
        skiped = 1,
        reseted = 2,
    };

    enum class COLLECTION_ITEM_EVENTS {
        collect_new_item = 0,
        use_item = 1,
    };

    enum class ITEM_CAMERA_EVENT {
        zoom_in = 0,
        zoom_out = 1,
    };

    using GameEvents = engine::Event<GAME_EVENTS>;
    using RoomEvent = engine::Event<ROOM_EVENT, Room*>;
    using PasswordEvent = engine::Event<PASSWORD_EVENTS, Password*>;
    using CollectionItemEvent = engine::Event<COLLECTION_ITEM_EVENTS, CollectionItemData*>;
    using ItemPartManagerEvent = engine::Event<ItemPartManager*>;
    using ItemEvent = engine::Event<ItemCameraControl*, ITEM_CAMERA_EVENT>;

    static inline GameEvents OnGameEvents;
    static inline RoomEvent OnRoomEvent;
    static inline PasswordEvent OnPasswordEvent;
    static inline CollectionItemEvent OnCollectionItem;
    static inline ItemPartManagerEvent OnItemPartManager;
    static inline ItemEvent OnItemCameraEvent;

    static void TriggerGameEvents(GAME_EVENTS _event) { OnGameEvents.Post(_event); }
    static void TriggerRoomEvent(ROOM_EVENT _event, Room* _room);
    static void PostOnPasswordEvent(PASSWORD_EVENTS _action, Password* _pass);
    static void PostCollectionItemEvent(COLLECTION_ITEM_EVENTS _action, CollectionItemData* _item);
    static void PostItemPartManagerEvent(ItemPartManager* _itemPartManager);
    static void PostItemEvent(ItemCameraControl* _itemCamera, ITEM_CAMERA_EVENT _action);

    /// Drops every subscription of every channel (test teardown only).
    static void ClearAllForTests();
};
