#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "game/Module/Base/MySingleton.h"
#include "game/Module/TheEventManager.h"

class CollectionItemButton;
class CollectionItemData;
class KindOfCamera;
class Password;
class Room;
namespace engine {
class AudioClipAsset;
class Button;
class Camera;
class Text;
}  // namespace engine

/// The gameplay scene's controller: counts visits, starts the scene, and runs its screen parts:
/// the layout of the gameplay UI, the camera in charge, the inventory bar, the note line, the
/// tap effects and the start-up timer.
class MainCode_Gameplay : public MySingleton<MainCode_Gameplay> {
  public:
    /// Which panels show: for a main room, a close-up or a puzzle room.
    class GameplayUI {
      public:
        enum class KIND_OF_UI {
            normal_room = 0,
            item_zoom = 1,
            puzzle_room = 2,
            show_mainbook = 3
        };

        engine::Ref<engine::Button> buSetting;
        engine::Ref<engine::Button> buHint;
        engine::Ref<engine::Button> buExitFromItemCamera;
        engine::Ref<engine::Button> buExitFromRoomPuzzle;
        engine::Ref<engine::Button> buSkipPuzzle;
        engine::Ref<engine::Button> buResetPuzzle;
        engine::Ref<engine::Object> objReadyHintToShow;
        std::vector<engine::Ref<engine::Object>> LIST_UI_NORMAL_ROOM;
        std::vector<engine::Ref<engine::Object>> LIST_UI_PUZZLE_ROOM;
        std::vector<engine::Ref<engine::Object>> LIST_UI_ZOOM_ITEM;
        /// The puzzle of the puzzle room entered last.
        engine::Ref<Password> thisCurrentPassword;
        KIND_OF_UI _kindOfUI = KIND_OF_UI::normal_room;

        KIND_OF_UI eKIND_OF_UI() const { return _kindOfUI; }
        /// Switches the panels for the layout.
        void eKIND_OF_UI(KIND_OF_UI value);
        /// (De)activates every present object of the list.
        static void ActiveUI(const std::vector<engine::Ref<engine::Object>>& list, bool value);
        void ProcessRoomUI(Room* room) { (void)room; }
        /// The action of one of the six buttons; any other button does nothing.
        void SetButton(engine::Button* button);
        /// Skip and reset, as the current puzzle allows; both hidden without an unsolved one.
        void ShowPuzzleButtons();
        /// Routes the six buttons to SetButton; the layout follows the current room's kind.
        void Start(engine::LifeToken owner);
        void HandleOnRoomEvent(TheEventManager::ROOM_EVENT _event, Room* _room);
        /// The puzzle on screen solved: its skip and reset buttons go.
        void HandleOnPasswordEvent(TheEventManager::PASSWORD_EVENTS _event, Password* _password);
    };

    /// Which camera is in charge, by kind; each the camera of that kind that took charge last.
    class CameraManager {
      public:
        engine::Ref<KindOfCamera> thisZoomItemCamera;
        engine::Ref<KindOfCamera> thisNormalRoomCamera;
        engine::Ref<KindOfCamera> thisPuzzleRoomCamera;
        engine::Ref<KindOfCamera> thisMainBookCamera;

        /// The book, puzzle, close-up or room camera: the first present and active.
        engine::Camera* GetCurrentActiveCamera() const;
        void ActiveCamera(KindOfCamera* camera);
        /// Hands control to the next camera still active.
        void InactiveCamera(KindOfCamera* camera);
        /// Deactivates the close-up camera when it is active.
        void HideZoomItemCamera();
        void HandleOnRoomEvent(TheEventManager::ROOM_EVENT _event, Room* _room);
    };

    /// The inventory bar. It holds any number of items: when its row is full it pages, by its
    /// two arrows or a sideways swipe along the bar.
    class CollectionItemUI {
      public:
        std::shared_ptr<const CollectionItemData> thisMainBookData;
        /// Template of new slots.
        engine::Ref<engine::Object> objTrackButtonSample;
        engine::Ref<engine::Transform> tranTrackButtonParent;
        /// Authored slots first, then created ones; never shrinks.
        std::vector<engine::Ref<CollectionItemButton>> LIST_COLLECTION_ITEM_BUTTON;
        /// Slots in the row of one page; 0 means as many as the authored slots.
        int iSlotsOnPage = 0;
        /// The arrows to the page before and after; shown only when there is one.
        engine::Ref<engine::Button> buPreviousPage;
        engine::Ref<engine::Button> buNextPage;
        /// The page on screen, from 0.
        int iPage = 0;

        /// Empties every slot, then fills slots with the inventory in order (no selection left).
        void UpdateUI();
        /// Makes `button` the only selected slot.
        void ClickCollectionItemButton(CollectionItemButton* button);
        /// The first present empty slot, or a new one from the template.
        CollectionItemButton* CreateNewTrackButton();
        void AddToListCollectionItemButton(CollectionItemButton* button);
        /// The data of the first selected slot, or nothing.
        std::shared_ptr<const CollectionItemData> GetCurrentCollectionDataToChoosed() const;

        /// Slots in one page's row.
        int SLOTS_ON_PAGE() const;
        /// Pages the items fill (at least one).
        int PAGE_COUNT() const;
        /// Shows page `page` (clamped): its slots in one centred row, the arrows that lead on.
        void ShowPage(int page);
        /// The page that holds the slot of `item`, or -1.
        int PageOf(const CollectionItemData& item) const;
        /// Routes the arrows; the slots' row is laid out from the authored slots.
        void Start(engine::LifeToken owner);
        /// A sideways swipe that began on the bar turns its page.
        void Update();

      private:
        /// Takes the row from the authored slots, once, before any slot is made.
        void CaptureRow();
        /// Row position of the authored slots, in order, and the distance between two.
        std::vector<engine::Vec2> vAuthoredAt;
        float fPitch = 152.0f;
        int iItemsShown = 0;
        bool isSwipeOnBar = false;
        engine::Vec2 vSwipeFrom;
    };

    /// One line of text for item names and "locked".
    class NoteText {
      public:
        engine::Ref<engine::Object> objBoard;
        engine::Ref<engine::Text> txtContent;

        /// Seconds the line stays up after it is shown.
        float fShowSeconds = 2.5f;

        void ShowContenct(const std::string& _content);
        void ShowCabinLocked() { ShowContenct("locked"); }
        void Start();
        /// Hides the line once its time is up.
        void Update(float deltaTime);

      private:
        float fShownLeft = 0.0f;
    };

    /// A pool of tap effects.
    class InputEffect {
      public:
        engine::Ref<engine::Object> objEffect;
        engine::Ref<engine::Transform> tranParent;
        std::vector<engine::Ref<engine::Object>> ListObj;
        int iTotal = 5;
        engine::Ref<engine::Object> objCurrent;

        /// Makes the pool's first iTotal copies.
        void Start();
        /// The first pooled effect not in use; grows the pool when all are.
        engine::Object* Get();
        void SetEffect(engine::Vec2 _pos, float _scale);

      private:
        engine::Object* MakeCopy();
    };

    /// Keeps camera and advert reactions off while the scene settles.
    class CountTime {
      public:
        float iCountTime = 0;
        float fSetTimeToStop = 1;
        bool isInGame = false;

        void Update(float deltaTime);
    };

    /// Authored with the scene; nothing plays it.
    std::shared_ptr<const engine::AudioClipAsset> auStarting;
    GameplayUI thisGameplayUI;
    CollectionItemUI thisCollectionItemUI;
    NoteText thisNoteText;
    InputEffect thisInputEffect;
    CountTime thisCountTime;
    CameraManager thisCameraManager;

    void Init();
    void HandleOnRoomEvent(TheEventManager::ROOM_EVENT _event, Room* _room);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};
