#include "game/Manager/TheDataManager.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/XmlRecord.h"
#include "engine/services/App.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Settings.h"
#include "engine/storage/StoreWriter.h"
#include "game/Module/Base/TheGenericList.h"
#include "game/Module/KindOfDevice.h"
#include "game/Module/Rooms/Room.h"
#include "game/Scripobject/CollectionItemData.h"
#include "game/Scripobject/InfoGame.h"

namespace {

using PlayerData = TheDataManager::ThePlayerData;

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Keeps the order of first insertion: an id already present stays at its old place instead of
// moving to the end.
void AddUnique(std::vector<std::string>& list, const std::string& id) {
    if (!Contains(list, id)) list.push_back(id);
}

// One erase is enough because ids enter these lists in this code only after a Contains test; an
// absent id changes nothing.
void RemoveFirst(std::vector<std::string>& list, const std::string& id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}

// The record's nested classes hold no pointer to the manager, so they reach it through the
// singleton. With no manager the change stays in memory.
void RequestSave() {
    if (TheDataManager* manager = TheDataManager::GetInstance()) manager->Save();
}

}  // namespace

// ---- ThePlayerData::TheStatusOfPuzzles

bool PlayerData::TheStatusOfPuzzles::GetUnlocked(const std::string& _puzzleID) const {
    return Contains(ListUnlockedPuzzleID, _puzzleID);
}

// Flips the stored state; the unnamed flag has no influence. The first call for an id adds it, a
// second call removes it again, and both request a save.
void PlayerData::TheStatusOfPuzzles::SetUnlock(const std::string& _puzzleID, bool) {
    if (Contains(ListUnlockedPuzzleID, _puzzleID)) {
        RemoveFirst(ListUnlockedPuzzleID, _puzzleID);
    } else {
        ListUnlockedPuzzleID.push_back(_puzzleID);
    }
    RequestSave();
}

// ---- ThePlayerData::TheRoomCharacterPos

PlayerData::TheRoomCharacterPos::CharacterPos* PlayerData::TheRoomCharacterPos::GetCharacterPos(
    int _roomIndex) {
    // The result points into LIST_POS, so it must not be kept across a change to that list. Null
    // means no position has been stored for the room.
    for (CharacterPos& pos : LIST_POS) {
        if (pos.iRoomIndex == _roomIndex) return &pos;
    }
    return nullptr;
}

// Keeps one entry per room: setting room 3 twice leaves a single entry with the second position.
// No save is requested here, so the position reaches the disk with the next write that something
// else asks for.
void PlayerData::TheRoomCharacterPos::SetCharacterPos(int _roomIndex, engine::Vec2 _pos) {
    if (CharacterPos* pos = GetCharacterPos(_roomIndex)) {
        pos->vCharacterPos = _pos;
        return;
    }
    LIST_POS.push_back(CharacterPos{_roomIndex, _pos});
}

// ---- ThePlayerData::TheShowedHint

bool PlayerData::TheShowedHint::isFindingHintShowed(const std::string& _id) const {
    return Contains(LIST_FINDING_HINT_SHOWED, _id);
}
bool PlayerData::TheShowedHint::isUsingHintShowed(const std::string& _id) const {
    return Contains(LIST_USING_HINT_SHOWED, _id);
}
bool PlayerData::TheShowedHint::isPuzzleHintShowed(const std::string& _id) const {
    return Contains(LIST_PUZZLE_HINT_SHOWED, _id);
}
// The save is requested even if the id was already listed; Save merges such repeats into a write
// that is already pending.
void PlayerData::TheShowedHint::AddToFindingHintList(const std::string& _id) {
    AddUnique(LIST_FINDING_HINT_SHOWED, _id);
    RequestSave();
}
void PlayerData::TheShowedHint::AddToUsingHintList(const std::string& _id) {
    AddUnique(LIST_USING_HINT_SHOWED, _id);
    RequestSave();
}
void PlayerData::TheShowedHint::AddToPuzzleHintList(const std::string& _id) {
    AddUnique(LIST_PUZZLE_HINT_SHOWED, _id);
    RequestSave();
}

// ---- ThePlayerData::UnlockedRoomManager

bool PlayerData::UnlockedRoomManager::isUnlocked(const std::string& _roomName) const {
    return Contains(ListUnlockedRoom, _roomName);
}

// Changes memory only, unlike the hint lists above; the caller has to request the save if the
// unlock must reach the disk soon.
void PlayerData::UnlockedRoomManager::Add(const std::string& _roomName) {
    AddUnique(ListUnlockedRoom, _roomName);
}

// Rooms are identified by their object's name, so renaming that object cuts it off from unlocks
// already saved. A null room, or one without an object, counts as locked.
bool PlayerData::UnlockedRoomManager::isUnlocked(const Room* _room) const {
    return _room && _room->GetObject() && isUnlocked(_room->GetObject()->Name());
}
void PlayerData::UnlockedRoomManager::Add(const Room* _unlockedRoom) {
    if (_unlockedRoom && _unlockedRoom->GetObject()) Add(_unlockedRoom->GetObject()->Name());
}

// ---- ThePlayerData

bool PlayerData::SameSavedFields(const ThePlayerData& other) const {
    // The ties hold references, so comparing two records copies no lists or strings. The fields
    // match those declared for the save document at the end; a new saved field has to be added in
    // both places, or a difference in it goes unnoticed here.
    auto saved = [](const ThePlayerData& d) {
        return std::tie(d.iPlayingTime, d.isAutoSave, d.bSoundMuted, d.bMusicMuted, d.isVibration,
                        d.isStatingGameGift, d.strPLAYER_NAME, d.strPlayerCountry, d.iGem,
                        d.iCurrentRoom, d.iPlayerScore, d.isCompletedGame, d.iCurrentLevel,
                        d.isRemovedAd, d.iScreenshotIndex, d.ListPlayerCollectionItem,
                        d.ListPlayerUsedItem, d.thisTheStatusOfPuzzles, d.thisRoomChacterPos,
                        d.thisTheShowedHint, d.thisStringData, d.thisUnlockedRoomManager,
                        d.thisGameConfig);
    };
    return saved(*this) == saved(other);
}

// Expects the record's values to be final, because its last step announces them, and is meant to
// run once per record, since each run subscribes to the hub.
void PlayerData::Init() {
    TheDataManager::DebugLog("init player data");
    // The test looks only at the playing time, so a loaded record that still has 0 there gets
    // these names and unmuted switches too.
    if (iPlayingTime == 0) {
        strPLAYER_NAME = "PLAYER NAME";
        strPlayerCountry = "vietnam";
        bSoundMuted = false;
        bMusicMuted = false;
    }
    TheEventManager::OnRoomEvent.Subscribe(
        engine::HandlerKey::Of(this, &ThePlayerData::HandleOnRoomEvent),
        [this](TheEventManager::ROOM_EVENT e, Room* room) { HandleOnRoomEvent(e, room); }, Life());
    TheEventManager::OnCollectionItem.Subscribe(
        engine::HandlerKey::Of(this, &ThePlayerData::HandleOnCollectionItem),
        [this](TheEventManager::COLLECTION_ITEM_EVENTS a, CollectionItemData* item) {
            HandleOnCollectionItem(a, item);
        },
        Life());
    // Raised last, so listeners find the record filled and subscribed. LoadPlayerData sets
    // isLoadingDataIsDone only after this returns, so a listener still reads false there.
    TheEventManager::TriggerGameEvents(TheEventManager::GAME_EVENTS::OnPlayerDataInited);
}

void PlayerData::OnRoomLoaded(TheEnumManager::KIND_OF_ROOM _kind, int _index) {
    // Only main rooms count as the player's place: entering another kind of room leaves
    // iCurrentRoom on the last main room.
    if (_kind != TheEnumManager::KIND_OF_ROOM::main_room) return;
    // The second RoomLoaded of a switch finds the index already stored and saves nothing.
    if (_index == iCurrentRoom) return;
    iCurrentRoom = _index;
    RequestSave();
}

void PlayerData::HandleOnRoomEvent(TheEventManager::ROOM_EVENT _event, Room* room) {
    if (_event != TheEventManager::ROOM_EVENT::RoomLoaded || !room) return;
    OnRoomLoaded(room->eKindOfRoom, room->iIndex);
}

void PlayerData::OnCollectionItem(TheEventManager::COLLECTION_ITEM_EVENTS _action,
                                  const std::string& _id) {
    using Action = TheEventManager::COLLECTION_ITEM_EVENTS;
    // Each branch moves the id from one list to the other, so it is never left in both. With held
    // [key, lamp] and used [], using key gives [lamp] and [key]; collecting key again gives [lamp,
    // key] and [].
    if (_action == Action::collect_new_item) {
        AddUnique(ListPlayerCollectionItem, _id);
        RemoveFirst(ListPlayerUsedItem, _id);
    } else if (_action == Action::use_item) {
        RemoveFirst(ListPlayerCollectionItem, _id);
        AddUnique(ListPlayerUsedItem, _id);
    } else {
        // Other actions leave the lists alone, so they return before a write is requested.
        return;
    }
    RequestSave();
}

void PlayerData::HandleOnCollectionItem(TheEventManager::COLLECTION_ITEM_EVENTS _action,
                                        CollectionItemData* _item) {
    if (!_item) return;
    OnCollectionItem(_action, _item->strID());
}

// ---- TheDataManager::PathOfData

std::string TheDataManager::PathOfData::PATH_OF_DATA() const {
    return (engine::Paths::PersistentDirPath() / "PlayerData.xml").string();
}

bool TheDataManager::PathOfData::isPlayerDataExits() const {
    // With the error code passed in, a failed lookup reads as "not there" instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(PATH_OF_DATA(), ec);
}

// ---- TheDataManager::InfoGameDataManager

std::shared_ptr<const InfoGame> TheDataManager::InfoGameDataManager::Get(
    TheEnumManager::PLATFORM _p) {
    // The first description for the platform wins and empty entries are skipped. The result is
    // null if none matches, so callers have to test it.
    for (const std::shared_ptr<const InfoGame>& info : *MAIN_LIST()) {
        if (info && info->ePlatform == _p) return info;
    }
    return nullptr;
}

// ---- TheDataManager

void TheDataManager::DebugLog(const std::string& _content) {
    engine::Log::Info(_content);
}

void TheDataManager::OnCreate() {
    // The screen setting and the phone class are applied before the singleton test, so a duplicate
    // runs them as well; only the accepted instance goes on to subscribe.
    engine::App::SetKeepScreenAwake(true);
    switch (KindOfDevice().eDevice()) {
        case KindOfDevice::DEVICE::phone_21:
            ePhone = PHONE::phone21;
            break;
        case KindOfDevice::DEVICE::tablet:
            ePhone = PHONE::tablet;
            break;
        case KindOfDevice::DEVICE::phone_16:
            ePhone = PHONE::phone16;
            break;
    }
    if (!RegisterSingleton()) return;
    TheEventManager::OnGameEvents.Subscribe(this, &TheDataManager::HandleOnGameEvents);
}

void TheDataManager::OnStart() {
    // A duplicate brought by a later scene is on its way out and must not touch the record.
    if (!IsAcceptedInstance()) return;
    LoadPlayerData();
    if (engine::Settings::GetInt(kResetUnderWayKey) > 0) {
        DebugLog("A reset was cut short: finishing it");
        ResetAllData();
    }
}

void TheDataManager::OnUpdate() {
    if (isScreenShotCap && engine::Input::GetKeyDown(engine::KeyCode::Space)) ScreenshotCap();
}

void TheDataManager::FlushPendingWrites() {
    // A duplicate never loaded a record, so it has nothing to write.
    if (PLAYER_DATA && (IsWritePending() || SerializePlayerData(*PLAYER_DATA) != writtenDocument)) {
        StopRoutine(writeRoutine);
        QueuePlayerData();
    }
    QueueSettings(this);
    // On the way to the background or out: on disk before the app may be stopped (bounded).
    engine::StoreWriter::Flush();
}

void TheDataManager::OnAppPause(bool paused) {
    // On a mobile platform a paused app can be ended without another callback, so a write waiting
    // for the next frame might never happen.
    if (paused) FlushPendingWrites();
}

void TheDataManager::OnDestroy() {
    FlushPendingWrites();
}

void TheDataManager::HandleOnGameEvents(TheEventManager::GAME_EVENTS _event) {
    // The balance setter has usually requested a save before raising this event, in which case the
    // request here merges with it. It matters when the event is raised from elsewhere.
    if (_event == TheEventManager::GAME_EVENTS::OnPlayerGemChanged) Save();
}

void TheDataManager::HandleOnPlayerGemChanged(int) {
    Save();
}

int TheDataManager::iPLAYER_GEM() const {
    // Without a record the answer is 0, which a caller cannot tell from an empty balance.
    return PLAYER_DATA ? PLAYER_DATA->iGem : 0;
}

void TheDataManager::iPLAYER_GEM(int value) {
    if (!PLAYER_DATA) {
        DebugLog("No player data loaded: coin balance not changed");
        return;
    }
    // Setting the same balance, such as 50 over 50, causes neither a write nor an event. Values
    // are stored as given, with no lower limit, so a caller that spends coins has to check the
    // balance first.
    if (PLAYER_DATA->iGem == value) return;
    PLAYER_DATA->iGem = value;
    // The new balance is in place and its save requested before the event goes out, so listeners
    // read the changed value.
    Save();
    TheEventManager::TriggerGameEvents(TheEventManager::GAME_EVENTS::OnPlayerGemChanged);
}

void TheDataManager::ShowDataError() {
    if (ShowDataErrorPopup) ShowDataErrorPopup();
}

std::string TheDataManager::SerializePlayerData(const ThePlayerData& data) {
    return engine::XmlRecord::WithFields(engine::XmlRecord::Write(data, ThePlayerData::kXmlName),
                                         data.unknownElements);
}

std::unique_ptr<TheDataManager::ThePlayerData> TheDataManager::DeserializePlayerData(
    const std::string& text, std::string& error) {
    auto data = std::make_unique<ThePlayerData>();
    engine::XmlReadResult read = engine::XmlRecord::Read(text, ThePlayerData::kXmlName, *data);
    if (!read.success) {
        error = read.error;
        return nullptr;
    }
    data->unknownElements = engine::XmlRecord::UnknownFields(text, ThePlayerData::kXmlName,
                                                             engine::TypeInfoOf<ThePlayerData>());
    return data;
}

std::unique_ptr<TheDataManager::ThePlayerData> TheDataManager::ReadPlayerData(
    std::string* errorOut) {
    // Every failure below ends here: it is logged with its prefix, the bare reason goes to
    // errorOut if given, and the error popup is asked for. The null result becomes the empty
    // record pointer.
    auto fail = [&](const std::string& line, const std::string& error) {
        DebugLog(line + error);
        if (errorOut) *errorOut = error;
        ShowDataError();
        return nullptr;
    };
    try {
        // Three things can fail: reading the file, turning its text into a record, or an exception
        // on the way. None of them changes the file, so the save stays on disk.
        engine::StoreReadResult readResult = savePlayerDataFile.ReadAllBytes();
        if (!readResult.success) return fail("readResult.error: ", readResult.error);
        const std::string text(readResult.bytes.begin(), readResult.bytes.end());
        DebugLog("DATA: " + text);
        std::string error;
        std::unique_ptr<ThePlayerData> data = DeserializePlayerData(text, error);
        if (!data) return fail("Deserialization failed: ", error);
        DebugLog("Read player-data successful!");
        return data;
    } catch (const std::exception& e) {
        return fail("Exception during ReadPlayerData: ", e.what());
    }
}

void TheDataManager::LoadPlayerData(const std::function<void(ThePlayerData&)>& beforeInit) {
    isLoadingDataIsDone = false;
    DebugLog("Path: " + savePlayerDataFile.FullPath().string());
    RemoveStalePlainDocument();
    // The old record goes first, so its hub subscriptions end before the new one's begin.
    PLAYER_DATA.reset();
    if (savePlayerDataFile.Exists()) {
        PLAYER_DATA = ReadPlayerData();
    } else {
        PLAYER_DATA = std::make_unique<ThePlayerData>();
    }
    if (!PLAYER_DATA) return;
    if (beforeInit) beforeInit(*PLAYER_DATA);
    PLAYER_DATA->Init();
    // What is on disk, or a new record's defaults: a quit that changed nothing writes nothing.
    writtenDocument = SerializePlayerData(*PLAYER_DATA);
    isLoadingDataIsDone = true;
}

void TheDataManager::RemoveStalePlainDocument() {
    // Earlier versions wrote the plain document next to the save during a write; a run killed
    // then left the player's data readable on disk.
    const std::string path = thisPathOfData.PATH_OF_DATA();
    // The existence test follows links, so a link whose target is gone would look absent; the
    // second test catches it. The unlink below removes the link itself, not what it points to.
    if (!thisPathOfData.isPlayerDataExits() && !std::filesystem::is_symlink(path)) return;
    // A non-empty answer is a reason not to write in the folder, so nothing is deleted then.
    if (!engine::DataFolderLock::WriteRefusal(path).empty()) return;
    if (::unlink(path.c_str()) == 0) DebugLog("Removed the stale temporary document " + path);
}

bool TheDataManager::SaveSettings() {
    TheDataManager* manager = GetInstance();
    if (!manager) return engine::Settings::Save();
    if (manager->PLAYER_DATA &&
        (manager->IsWritePending() ||
         SerializePlayerData(*manager->PLAYER_DATA) != manager->writtenDocument)) {
        // The settings' change is the newest: the record's earlier one goes first.
        manager->StopRoutine(manager->writeRoutine);
        manager->QueuePlayerData(false);
    }
    QueueSettings(manager);
    return true;
}

void TheDataManager::QueueSettings(TheDataManager* manager) {
    engine::LifeToken life = manager->Life();
    engine::Settings::SaveInBackground([manager, life](bool saved) {
        if (!saved && !life.expired()) manager->TellSaveFailed();
    });
}

void TheDataManager::TellSaveFailed() {
    // Once per run: the failure repeats at every save until the device has room again.
    // Nor on the way out: no one would see it.
    if (isSaveFailureTold || IsDestroying()) return;
    isSaveFailureTold = true;
    if (ShowNotePopup) ShowNotePopup(kSaveFailedText);
}

void TheDataManager::Save() {
    // A write already requested carries this change too. Keeping it (rather than rescheduling)
    // means requests made every frame still write in the frame after the first one.
    if (writeRoutine.id != 0) return;
    if (isWrittingData) return;
    writeRoutine = StartRoutine(IeWritePlayerData());
    if (writeRoutine.id == 0) {
        // Not running in a live scene (a tool, or the object is inactive): write at once.
        WritePlayerData();
    }
}

engine::Routine TheDataManager::IeWritePlayerData() {
    co_await engine::NextFrame();
    QueuePlayerData();
}

void TheDataManager::QueuePlayerData(bool settingsFirst) {
    writeRoutine = {};
    if (!PLAYER_DATA) {
        // Never replace an unreadable save with nothing: it stays until the player resets.
        DebugLog("No player data loaded: nothing saved");
        return;
    }
    isWrittingData = true;
    // Settings changed before this record change go first, as in WritePlayerData.
    if (settingsFirst) QueueSettings(this);
    std::string document = SerializePlayerData(*PLAYER_DATA);
    // What the file holds once the writer is done; a failure makes the next pause or quit retry.
    writtenDocument = document;
    const std::uint64_t generation = ++queuedGeneration;
    savePlayerDataFile.WriteInBackground(
        std::move(document), Life(), [this, generation](const engine::StoreResult& result) {
            if (result.success) {
                DebugLog("Saved done!: " + savePlayerDataFile.FullPath().string());
                return;
            }
            engine::Log::Error("Something went wrong while writing data: " + result.error);
            // Unless a later write has been asked for since, the record on disk is not this one.
            if (generation == queuedGeneration) writtenDocument.clear();
            TellSaveFailed();
        });
    isWrittingData = false;
}

bool TheDataManager::WritePlayerData(std::string* errorOut) {
    writeRoutine = {};
    if (!PLAYER_DATA) {
        // Never replace an unreadable save with nothing: it stays until the player resets.
        DebugLog("No player data loaded: nothing saved");
        if (errorOut) *errorOut = "no player data loaded";
        return false;
    }
    isWrittingData = true;
    // What the background writer holds goes first, then the settings changed before this record
    // change (SaveSettings): the files land in the order the changes were made.
    engine::Settings::Save();
    // Sealed straight from memory: a plain copy on disk would leak the document and could be
    // changed by another process between being written and read back.
    std::string document = SerializePlayerData(*PLAYER_DATA);
    engine::StoreResult result = savePlayerDataFile.WriteAllBytes(document);
    if (result.success) {
        writtenDocument = std::move(document);
        ++queuedGeneration;
        DebugLog("Saved done!: " + savePlayerDataFile.FullPath().string());
    } else {
        engine::Log::Error("Something went wrong while writing data: " + result.error);
        if (errorOut) *errorOut = result.error;
        TellSaveFailed();
    }
    isWrittingData = false;
    return result.success;
}

void TheDataManager::DeletePlayerDataFile() {
    engine::StoreResult result = savePlayerDataFile.Delete();
    if (!result.success) DebugLog("Cannot delete the save file: " + result.error);
}

void TheDataManager::ResetAllData() {
    DebugLog("reset player data");
    // A reset a killed run left half-done keeps what it had put aside, whatever record is there.
    const bool finishing = engine::Settings::GetInt(kResetUnderWayKey) > 0;
    const bool hadRecord =
        finishing ? engine::Settings::HasKey("player_gem") : PLAYER_DATA != nullptr;
    const int gem = finishing ? engine::Settings::GetInt("player_gem") : iPLAYER_GEM();
    const bool removedAds = finishing ? engine::Settings::GetInt("remove_ads") > 0
                                      : PLAYER_DATA && PLAYER_DATA->isRemovedAd;
    engine::Settings::DeleteAll();
    // Without a record there is no balance or purchase to carry over: the new record's defaults.
    if (hadRecord) {
        engine::Settings::SetInt("player_gem", gem);
        engine::Settings::SetInt("remove_ads", removedAds ? 1 : 0);
    }
    // Until the new record is written: erased settings beside the old record would lose what the
    // settings held (a picture hung in a frame, its item in neither place).
    engine::Settings::SetInt(kResetUnderWayKey, 1);
    engine::Settings::Save();
    DeletePlayerDataFile();
    // The kept values go in before Init, so OnPlayerDataInited listeners read the final record.
    auto keep = [hadRecord](ThePlayerData& data) {
        if (!hadRecord) return;
        data.iGem = engine::Settings::GetInt("player_gem");
        data.isRemovedAd = engine::Settings::GetInt("remove_ads") > 0;
    };
    LoadPlayerData(keep);
    if (!PLAYER_DATA) {
        // The unreadable file could not be removed; the reset still gives a fresh record.
        PLAYER_DATA = std::make_unique<ThePlayerData>();
        keep(*PLAYER_DATA);
        PLAYER_DATA->Init();
        isLoadingDataIsDone = true;
    }
    // Written at once: a player quitting right after the reset must find the kept coins and the
    // remove-ads state on the next start, not the defaults.
    if (IsWritePending()) StopRoutine(writeRoutine);
    if (WritePlayerData()) {
        engine::Settings::DeleteKey(kResetUnderWayKey);
        SaveSettings();
    }
    TheEventManager::TriggerGameEvents(TheEventManager::GAME_EVENTS::OnGameReseted);
}

void TheDataManager::InspecterReset() {
    ResetAllData();
    if (OpenMainMenuScene) OpenMainMenuScene();
}

// Slashes would split the name into folders, so they are dropped, and colons become underscores:
// "MM/DD/YYYY 14:05:09" turns into "MMDDYYYY 14_05_09.png".
std::string TheDataManager::ScreenshotFileName(const std::string& localDateTime) {
    std::string name;
    for (char c : localDateTime) {
        if (c == '/') continue;
        name.push_back(c == ':' ? '_' : c);
    }
    return name + ".png";
}

void TheDataManager::ScreenshotCap() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, where plain localtime would return a shared static one.
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof(text), "%m/%d/%Y %H:%M:%S", &local);
    const std::string fileName = ScreenshotFileName(text);
    // The name is only as fine as one second, so two captures within the same second get the same
    // path.
    if (CaptureScreenshot) CaptureScreenshot((engine::Paths::PersistentDir() / fileName).string());
    DebugLog("ScreenshotCap");
}

// ---- Declarations: the save document's layout follows the order of these fields.

KEYHOLE_ENUM(TheDataManager::MODE, release, debug)

KEYHOLE_REFLECT(TheDataManager::InfoGameDataManager, void, FIELD(iCurrentIndex), FIELD(_list),
                FIELD(eTargetStore))

KEYHOLE_REFLECT(TheDataManager::ThePlayerData::TheStatusOfPuzzles, void,
                FIELD(ListUnlockedPuzzleID))
KEYHOLE_REFLECT(TheDataManager::ThePlayerData::TheRoomCharacterPos::CharacterPos, void,
                FIELD(iRoomIndex), FIELD(vCharacterPos))
KEYHOLE_REFLECT(TheDataManager::ThePlayerData::TheRoomCharacterPos, void, FIELD(LIST_POS))
KEYHOLE_REFLECT(TheDataManager::ThePlayerData::TheShowedHint, void, FIELD(LIST_FINDING_HINT_SHOWED),
                FIELD(LIST_USING_HINT_SHOWED), FIELD(LIST_PUZZLE_HINT_SHOWED))
KEYHOLE_REFLECT(TheDataManager::ThePlayerData::StringData, void, FIELD(ListPuzzle24GemID))
KEYHOLE_REFLECT(TheDataManager::ThePlayerData::UnlockedRoomManager, void, FIELD(ListUnlockedRoom))
KEYHOLE_REFLECT(TheDataManager::ThePlayerData::GameConfig, void, FIELD(iHintGemPrice),
                FIELD(iAdToGoldForFree), FIELD(iSkipPuzzlePrice))
KEYHOLE_REFLECT(TheDataManager::ThePlayerData, void, FIELD(iPlayingTime), FIELD(isAutoSave),
                FIELD(bSoundMuted), FIELD(bMusicMuted), FIELD(isVibration),
                FIELD(isStatingGameGift), FIELD(strPLAYER_NAME), FIELD(strPlayerCountry),
                FIELD(iGem), FIELD(iCurrentRoom), FIELD(iPlayerScore), FIELD(isCompletedGame),
                FIELD(iCurrentLevel), FIELD(isRemovedAd), FIELD(iScreenshotIndex),
                FIELD(ListPlayerCollectionItem), FIELD(ListPlayerUsedItem),
                FIELD(thisTheStatusOfPuzzles), FIELD(thisRoomChacterPos), FIELD(thisTheShowedHint),
                FIELD(thisStringData), FIELD(thisUnlockedRoomManager), FIELD(thisGameConfig))
// The manager's authored switches and store descriptions.
KEYHOLE_REFLECT(TheDataManager, engine::Component, FIELD(isDontDestroyMe), FIELD(eMode),
                FIELD(bShowDebugUI), FIELD(bShowDebugLog), FIELD(isScreenShotCap),
                FIELD(isFreeGemToDebug), FIELD(isUnlockAllDoor), FIELD(INFO_GAME_MANAGER),
                OPERATION(InspecterReset))
