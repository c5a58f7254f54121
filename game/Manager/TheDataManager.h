#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Vec2.h"
#include "engine/reflect/OptionalString.h"
#include "engine/storage/ProtectedFileStore.h"
#include "game/Module/Base/MySingleton.h"
#include "game/Module/Base/TheGeneric.h"
#include "game/Module/TheEnumManager.h"
#include "game/Module/TheEventManager.h"
#include "game/Scripobject/GameConfig.h"

class Room;
class CollectionItemData;
class InfoGame;

/// Owns the live player record and its protected save file: loads it before the first frame,
/// writes it whole one frame after any number of save requests, resets all progress. Lives in the
/// first scene and survives every scene load.
class TheDataManager : public MySingleton<TheDataManager> {
  public:
    enum class MODE { release = 0, debug = 1 };
    enum class PHONE { phone16 = 0, phone21 = 1, tablet = 2 };

    /// The single record of the player's progress and preferences; saved as one XML document with
    /// one element per field below, in this order.
    class ThePlayerData {
      public:
        /// Name of the record's root element in the save document.
        static constexpr const char* kXmlName = "ThePlayerData";

        /// Solved puzzles.
        class TheStatusOfPuzzles {
          public:
            std::vector<std::string> ListUnlockedPuzzleID;

            bool GetUnlocked(const std::string& _puzzleID) const;
            /// Toggles the id in the list (the flag is not consulted), then requests a save.
            void SetUnlock(const std::string& _puzzleID, bool _unlock);

            bool operator==(const TheStatusOfPuzzles&) const = default;
        };

        /// Per-room positions; kept and saved, nothing fills it at present.
        class TheRoomCharacterPos {
          public:
            class CharacterPos {
              public:
                int iRoomIndex = 0;
                engine::Vec2 vCharacterPos;

                bool operator==(const CharacterPos&) const = default;
            };

            std::vector<CharacterPos> LIST_POS;

            /// The first entry for the room, or nothing.
            CharacterPos* GetCharacterPos(int _roomIndex);
            /// Overwrites the room's first entry or appends one; requests no save.
            void SetCharacterPos(int _roomIndex, engine::Vec2 _pos);

            bool operator==(const TheRoomCharacterPos&) const = default;
        };

        /// Hints already shown.
        class TheShowedHint {
          public:
            std::vector<std::string> LIST_FINDING_HINT_SHOWED;
            std::vector<std::string> LIST_USING_HINT_SHOWED;
            std::vector<std::string> LIST_PUZZLE_HINT_SHOWED;

            bool isFindingHintShowed(const std::string& _id) const;
            bool isUsingHintShowed(const std::string& _id) const;
            bool isPuzzleHintShowed(const std::string& _id) const;
            /// Append unless present; request a save either way.
            void AddToFindingHintList(const std::string& _id);
            void AddToUsingHintList(const std::string& _id);
            void AddToPuzzleHintList(const std::string& _id);

            bool operator==(const TheShowedHint&) const = default;
        };

        /// Five reserved puzzle strings.
        class StringData {
          public:
            std::vector<std::string> ListPuzzle24GemID = std::vector<std::string>(5);

            bool operator==(const StringData&) const = default;
        };

        /// Names of the scene objects of the rooms entered.
        class UnlockedRoomManager {
          public:
            std::vector<std::string> ListUnlockedRoom;

            bool isUnlocked(const Room* _room) const;
            /// Appends the room's object name unless present; requests no save.
            void Add(const Room* _unlockedRoom);
            bool isUnlocked(const std::string& _roomName) const;
            void Add(const std::string& _roomName);

            bool operator==(const UnlockedRoomManager&) const = default;
        };

        /// Saved copy of three price defaults; the live prices are the manager's GAME_CONFIG.
        class GameConfig {
          public:
            int iHintGemPrice = 4;
            int iAdToGoldForFree = 4;
            int iSkipPuzzlePrice = 39;

            bool operator==(const GameConfig&) const = default;
        };

        /// Not saved; nothing subscribes to it or fires it.
        std::vector<std::function<void()>> OnPlayerGemChanged;
        int iPlayingTime = 0;
        bool isAutoSave = true;
        bool bSoundMuted = false;
        bool bMusicMuted = false;
        bool isVibration = false;
        bool isStatingGameGift = false;
        std::string strPLAYER_NAME = "Player";
        engine::OptionalString strPlayerCountry;
        int iGem = 8;
        int iCurrentRoom = 0;
        int iPlayerScore = 0;
        bool isCompletedGame = false;
        int iCurrentLevel = 0;
        bool isRemovedAd = false;
        int iScreenshotIndex = 1;
        std::vector<std::string> ListPlayerCollectionItem;
        std::vector<std::string> ListPlayerUsedItem;
        TheStatusOfPuzzles thisTheStatusOfPuzzles;
        TheRoomCharacterPos thisRoomChacterPos;
        TheShowedHint thisTheShowedHint;
        StringData thisStringData;
        UnlockedRoomManager thisUnlockedRoomManager;
        GameConfig thisGameConfig;

        /// Elements of the read document this build does not know (a newer build's fields),
        /// written back after the known ones so the save survives a downgrade and an upgrade.
        /// Not a field of its own.
        std::string unknownElements;

        /// True while the gameplay scene has never been started.
        bool IS_FIRSTTME() const { return iPlayingTime == 0; }

        /// Prepares a record just created or read: first-run values, hub subscriptions, and
        /// OnPlayerDataInited. Called once per record.
        void Init();
        void HandleOnRoomEvent(TheEventManager::ROOM_EVENT _event, Room* room);
        void HandleOnCollectionItem(TheEventManager::COLLECTION_ITEM_EVENTS _action,
                                    CollectionItemData* _item);
        /// What HandleOnRoomEvent does with a loaded room of this kind and index.
        void OnRoomLoaded(TheEnumManager::KIND_OF_ROOM _kind, int _index);
        /// What HandleOnCollectionItem does with an item id.
        void OnCollectionItem(TheEventManager::COLLECTION_ITEM_EVENTS _action,
                              const std::string& _id);

        /// Life of this record's hub subscriptions: they end when the record is destroyed.
        engine::LifeToken Life() const { return life.anchor; }

        /// The saved fields are equal (the handler list and subscriptions are not compared).
        bool SameSavedFields(const ThePlayerData& other) const;

      private:
        /// A copied record gets a life of its own: subscriptions belong to the record they were
        /// made by.
        struct LifeAnchor {
            std::shared_ptr<const int> anchor = std::make_shared<const int>(0);
            LifeAnchor() = default;
            LifeAnchor(const LifeAnchor&) {}
            LifeAnchor& operator=(const LifeAnchor&) { return *this; }
        };
        LifeAnchor life;
    };

    /// Where earlier versions kept the plain document during a write; a copy left there by a
    /// killed run is removed at load. Writes never make one.
    class PathOfData {
      public:
        /// The persistent data folder followed by "/PlayerData.xml".
        std::string PATH_OF_DATA() const;
        bool isPlayerDataExits() const;
    };

    /// The store descriptions, one per store build, and the store this build is for.
    class InfoGameDataManager : public TheGeneric<std::shared_ptr<const InfoGame>> {
      public:
        TheEnumManager::PLATFORM eTargetStore = TheEnumManager::PLATFORM::google_play;

        TheEnumManager::PLATFORM eTARGET_STORE() const { return eTargetStore; }
        /// The description of the target store, or nothing.
        std::shared_ptr<const InfoGame> CURRENT() { return Get(eTargetStore); }
        /// The first present description in list order for `_p`, or nothing.
        std::shared_ptr<const InfoGame> Get(TheEnumManager::PLATFORM _p);
        using TheGeneric<std::shared_ptr<const InfoGame>>::Get;
    };

    MODE eMode = MODE::release;
    PHONE ePhone = PHONE::phone16;
    bool bShowDebugUI = false;
    bool bShowDebugLog = false;
    bool isScreenShotCap = false;
    bool isFreeGemToDebug = false;
    bool isUnlockAllDoor = false;
    bool isLoadingDataIsDone = false;
    PathOfData thisPathOfData;
    InfoGameDataManager INFO_GAME_MANAGER;
    /// The live record; absent until loaded, and after a failed read.
    std::unique_ptr<ThePlayerData> PLAYER_DATA;
    GameConfig GAME_CONFIG;
    engine::ProtectedFileStore savePlayerDataFile{"playerdata1"};
    bool isWrittingData = false;

    MODE eMODE() const { return eMode; }
    /// The coin balance (0 while no record is loaded).
    int iPLAYER_GEM() const;
    /// Stores a different balance, requests a save and posts OnPlayerGemChanged.
    void iPLAYER_GEM(int value);
    std::shared_ptr<const InfoGame> CURRENT() { return INFO_GAME_MANAGER.CURRENT(); }

    /// Asks for one write of the whole record in the next frame; requests within a frame coalesce.
    void Save();
    /// Writes the stored settings, and first the record when it has changes not yet written.
    /// Devices keep part of their progress in the settings and part in the record (a picture in
    /// its frame, the item in the inventory): the two files are then written in the order the
    /// changes were made, so a kill between them never leaves an item in neither. Every save of
    /// game progress in the settings goes through here. Both writes go to the store's background
    /// writer, in that order; a failure comes back to the main thread (TellSaveFailed). False only
    /// when the settings could not be written by a direct write (no live manager).
    static bool SaveSettings();
    /// Erases all progress except coins and the remove-ads state, then posts OnGameReseted. The
    /// settings say a reset is under way until the new record is written, and a start that finds
    /// them saying so finishes it.
    void ResetAllData();
    /// The settings key of a reset under way.
    static constexpr const char* kResetUnderWayKey = "reset_under_way";
    /// ResetAllData, then the main menu when the UI manager exists ("Reset all data").
    void InspecterReset();
    /// Deletes the protected save file only.
    void DeletePlayerDataFile();
    /// Captures the screen to a file named after the local date and time.
    void ScreenshotCap();
    void HandleOnPlayerGemChanged(int _gem);
    /// Writes the text to the platform log; the debug switches do not filter it.
    static void DebugLog(const std::string& _content);

    /// Obtains the record as at start: reads the save file, or makes a new record, then
    /// `beforeInit` (when given) and Init.
    void LoadPlayerData(const std::function<void(ThePlayerData&)>& beforeInit = {});
    /// Reads the save file; nothing (logged, DataError shown, reason in `error`) when it cannot
    /// be read.
    std::unique_ptr<ThePlayerData> ReadPlayerData(std::string* error = nullptr);
    /// The write itself, made at once: the document sealed from memory into the protected file
    /// (after what the background writer holds). False (an error line, reason in `error`) when
    /// nothing was written.
    bool WritePlayerData(std::string* error = nullptr);
    /// The document as it stands, handed to the store's background writer, after any unsaved
    /// settings unless `settingsFirst` is false (their change is newer: SaveSettings): the frame
    /// pays for the document only. A failure comes back to the main thread (TellSaveFailed), and
    /// the next pause or quit writes the record again.
    void QueuePlayerData(bool settingsFirst = true);
    /// Waits for the next frame, then queues the write.
    engine::Routine IeWritePlayerData();
    /// True while a write has been requested and has not run yet.
    bool IsWritePending() const { return writeRoutine.id != 0; }

    /// The save document of a record, and a record read from one (nothing on failure, with the
    /// reason in `error`).
    static std::string SerializePlayerData(const ThePlayerData& data);
    static std::unique_ptr<ThePlayerData> DeserializePlayerData(const std::string& text,
                                                                std::string& error);
    /// The screenshot file name for a local date-time text: ":" become "_", "/" are removed.
    static std::string ScreenshotFileName(const std::string& localDateTime);

    /// Shows the DataError popup; the UI manager sets it when it exists. Unset: only the log.
    static inline std::function<void()> ShowDataErrorPopup;
    /// Shows the note popup with the text; the UI manager sets it when it exists.
    static inline std::function<void(const std::string& text)> ShowNotePopup;
    /// What the player is told, once per run, when progress cannot be saved.
    static constexpr const char* kSaveFailedText =
        "Your progress could not be saved on this device. The game keeps trying at every save; "
        "what you do now may be lost if you quit before one works.";
    /// Tells the player (once per run) that a save failed.
    void TellSaveFailed();
    /// True once the player has been told this run.
    bool IsSaveFailureTold() const { return isSaveFailureTold; }
    /// Opens the main menu scene; the UI manager sets it when it exists.
    static inline std::function<void()> OpenMainMenuScene;
    /// Captures the screen into a PNG file at the path; the front end sets it.
    static inline std::function<void(const std::string& path)> CaptureScreenshot;

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    /// Going to the background or away: a requested write (and the settings) must not be lost.
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

  private:
    void FlushPendingWrites();
    void HandleOnGameEvents(TheEventManager::GAME_EVENTS _event);
    void ShowDataError();
    void RemoveStalePlainDocument();

    engine::RoutineHandle writeRoutine;
    bool isSaveFailureTold = false;
    /// The document as last read or written: a pause or quit writes a record that differs
    /// (the mute switches change it without a save of their own).
    std::string writtenDocument;
    /// Record writes asked for: a failure told after a later request leaves writtenDocument be.
    std::uint64_t queuedGeneration = 0;
    /// Queues the settings' changes, a failure told through `manager` while it lives.
    static void QueueSettings(TheDataManager* manager);
};
