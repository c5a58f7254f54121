/*
 * Tests how the player record is loaded, saved, reset and kept through failures, with real files
 * in a temporary folder and a world whose frames are stepped by hand. A change to the record
 * raises a write request, the next frame hands the document to the background writer, and the
 * protected file is then read back to see what a later run would find. Ending the world plays the
 * part of quitting the game and may itself write. The storage root, the popup hooks, the injected
 * file faults and the event hub are global, so the fixture sets them up before a manager exists
 * and clears them after the world is gone. A check on a finished write or its log line usually
 * needs a flush of the writer first.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/App.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Paths.h"
#include "engine/storage/ProtectedFileStore.h"
#include "engine/storage/Settings.h"
#include "engine/storage/StoreWriter.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/TheEventManager.h"
#include "game/Scripobject/InfoGame.h"

namespace {

using GE = TheEventManager::GAME_EVENTS;
using PlayerData = TheDataManager::ThePlayerData;

/// A fresh data folder and world per test; records the game events posted.
class TheDataManagerTest : public ::testing::Test {
  protected:
    // The root has to be in place before a manager is made, because the save path, the settings
    // and the store are all looked up under it. The two popup hooks are static and capture this
    // fixture, which is why TearDown sets them back to null.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "keyhole-data-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer it is given, so the pattern is a
        // modifiable string and holds the real folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        engine::Paths::SetRoot(root);
        engine::App::Reset();
        world = std::make_unique<engine::World>();
        TheEventManager::OnGameEvents.Subscribe(
            engine::HandlerKey{this, "events"}, [this](GE e) { events.push_back(e); }, life);
        TheDataManager::ShowDataErrorPopup = [this] { ++dataErrorPopups; };
        TheDataManager::ShowNotePopup = [this](const std::string& text) { notes.push_back(text); };
    }
    // The world goes first: a manager that ends may still write its record, which needs the root,
    // the hooks and the folder to be there. Once it is gone the global state can be cleared, and
    // the folder is deleted last.
    void TearDown() override {
        world.reset();
        TheEventManager::ClearAllForTests();
        TheDataManager::ShowDataErrorPopup = nullptr;
        TheDataManager::ShowNotePopup = nullptr;
        TheDataManager::CaptureScreenshot = nullptr;
        // A test can arm more faults than it uses up, such as the 100 disk-full ones, and what is
        // left would make writes fail in the next test.
        engine::AtomicFile::InjectFault(engine::AtomicFileFault::None);
        engine::App::Reset();
        engine::Paths::SetRoot({});
        std::error_code ec;
        // The error code overload keeps a failed clean-up from throwing out of TearDown.
        std::filesystem::remove_all(root, ec);
    }

    /// Makes the manager as the first scene does and runs the first frame (which loads).
    TheDataManager* Start() {
        // The manager belongs to the world, so the returned pointer is valid only until the world
        // is reset or restarted. The record is loaded by the frame, not by adding the component,
        // so anything the load should meet must be on disk before this call.
        engine::Object* object = world->CreateObject("Managers");
        TheDataManager* manager = object->AddComponent<TheDataManager>();
        world->Frame();
        return manager;
    }
    /// A new run of the game on the same data folder.
    TheDataManager* Restart() {
        // The old world is destroyed before the new one is built, so whatever the old manager
        // writes on quitting is on disk when the new one loads. Assigning the new world directly
        // would build it while the old one still existed.
        world.reset();
        world = std::make_unique<engine::World>();
        return Start();
    }

    // Counts from the start of the test or the last clear of the list; a restart does not empty
    // it.
    int Count(GE e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    std::filesystem::path SavePath() const { return root / "persistent" / "playerdata1"; }
    std::filesystem::path PlainPath() const { return root / "persistent" / "PlayerData.xml"; }
    // Gives the raw bytes as they lie on disk, without the protection being undone. A file that is
    // missing or cannot be opened gives an empty string, the same as an empty file.
    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    /// The record as stored in the protected file right now.
    std::unique_ptr<PlayerData> Stored() {
        // Uses a store of its own, so the answer does not come from the manager's memory. Null
        // means the file could not be read or its text is not a valid record. Some tests call this
        // right after a frame without flushing, and so count on the read seeing a write that was
        // just queued.
        engine::StoreReadResult read = engine::ProtectedFileStore("playerdata1").ReadAllBytes();
        if (!read.success) return nullptr;
        std::string error;
        return TheDataManager::DeserializePlayerData(
            std::string(read.bytes.begin(), read.bytes.end()), error);
    }

    std::filesystem::path root;
    std::unique_ptr<engine::World> world;
    // Passed with the subscriptions made in these tests; the number it holds is not used.
    std::shared_ptr<int> life = std::make_shared<int>(0);
    std::vector<GE> events;
    int dataErrorPopups = 0;
    std::vector<std::string> notes;
};

TEST_F(TheDataManagerTest, FirstStartMakesANewRecordAndWritesNothing) {
    engine::LogCapture log;
    TheDataManager* manager = Start();
    ASSERT_TRUE(manager->PLAYER_DATA);
    EXPECT_TRUE(manager->isLoadingDataIsDone);
    EXPECT_EQ(manager->iPLAYER_GEM(), 8);
    EXPECT_EQ(manager->PLAYER_DATA->strPLAYER_NAME, "PLAYER NAME");
    EXPECT_EQ(manager->PLAYER_DATA->strPlayerCountry, "vietnam");
    EXPECT_TRUE(manager->PLAYER_DATA->IS_FIRSTTME());
    EXPECT_EQ(Count(GE::OnPlayerDataInited), 1);
    EXPECT_TRUE(log.Contains("Path: " + SavePath().string()));
    EXPECT_TRUE(log.Contains("init player data"));
    EXPECT_TRUE(engine::App::IsKeepScreenAwake());
    // A second frame is run because a requested write is only handed over in the frame after the
    // request, so checking after the first frame alone could miss one.
    world->Frame();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(dataErrorPopups, 0);
}

// The next frame hands the document to the store's background writer; the frame itself writes
// nothing, and the write is told done once the writer has made it.
TEST_F(TheDataManagerTest, SaveRequestsOfOneFrameGiveOneWriteInTheNextFrame) {
    TheDataManager* manager = Start();
    engine::LogCapture log;
    manager->PLAYER_DATA->iCurrentLevel = 3;
    manager->Save();
    manager->Save();
    manager->Save();
    EXPECT_TRUE(manager->IsWritePending());
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // With the writer held, the handed-over record stays queued, which lets the test see the
    // moment between the end of the request and the file's appearance. Without the hold the write
    // could finish before the checks below.
    engine::StoreWriter::Hold(true);
    world->Frame();
    EXPECT_FALSE(manager->IsWritePending());
    EXPECT_EQ(engine::StoreWriter::Pending(), 1u);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(log.Count("Saved done!"), 0);
    engine::StoreWriter::Hold(false);
    ASSERT_TRUE(engine::StoreWriter::Flush());
    EXPECT_EQ(log.Count("Saved done!: " + SavePath().string()), 1);
    // Two further frames would bring out any extra write left over from the second and third
    // request.
    world->Frame();
    world->Frame();
    EXPECT_EQ(log.Count("Saved done!"), 1);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->iCurrentLevel, 3);
    EXPECT_FALSE(std::filesystem::exists(PlainPath()));
}

/// Asks for a save in every frame, as a component changing the record each frame would.
class SaveEveryFrame : public engine::Component {
  public:
    // Raises a new request in each frame, so a manager that put off the write until a frame
    // without requests would never write at all.
    void OnUpdate() override {
        TheDataManager* manager = TheDataManager::GetInstance();
        manager->PLAYER_DATA->iCurrentLevel += 1;
        manager->Save();
    }
};

TEST_F(TheDataManagerTest, SaveRequestedEveryFrameStillWritesInTheFrameAfterTheFirst) {
    Start();
    engine::LogCapture log;
    world->CreateObject("Saver")->AddComponent<SaveEveryFrame>();
    world->Frame();  // first request
    // Without the flush, a count of zero could simply mean that the writer had not finished yet.
    // Here it shows that the frame of the first request hands nothing over.
    ASSERT_TRUE(engine::StoreWriter::Flush());
    EXPECT_EQ(log.Count("Saved done!"), 0);
    world->Frame();
    ASSERT_TRUE(engine::StoreWriter::Flush());
    EXPECT_EQ(log.Count("Saved done!"), 1);
    // The checks after these frames are lower bounds, so the test does not depend on how many
    // separate writes the five frames lead to.
    for (int i = 0; i < 5; ++i) world->Frame();
    ASSERT_TRUE(engine::StoreWriter::Flush());
    EXPECT_GE(log.Count("Saved done!"), 3);
    ASSERT_TRUE(Stored());
    EXPECT_GE(Stored()->iCurrentLevel, 5);
}

TEST_F(TheDataManagerTest, CoinBalanceSavesAndPostsOnlyOnAChange) {
    TheDataManager* manager = Start();
    engine::LogCapture log;
    // A new record starts with 8 coins, so this sets the value it already has: neither a save nor
    // an event may follow.
    manager->iPLAYER_GEM(8);
    EXPECT_FALSE(manager->IsWritePending());
    EXPECT_EQ(Count(GE::OnPlayerGemChanged), 0);
    manager->iPLAYER_GEM(20);
    EXPECT_EQ(manager->PLAYER_DATA->iGem, 20);
    EXPECT_EQ(Count(GE::OnPlayerGemChanged), 1);
    EXPECT_TRUE(manager->IsWritePending());
    world->Frame();
    ASSERT_TRUE(engine::StoreWriter::Flush());
    EXPECT_EQ(log.Count("Saved done!"), 1);
    EXPECT_EQ(Stored()->iGem, 20);
}

TEST_F(TheDataManagerTest, SavedRecordIsWhatTheNextRunLoads) {
    TheDataManager* manager = Start();
    // The value must not stay at 0: a record that has not reached the gameplay gets its name and
    // mute switches reset at load, and the comparison below would fail.
    manager->PLAYER_DATA->iPlayingTime = 1;
    manager->PLAYER_DATA->bMusicMuted = true;
    manager->PLAYER_DATA->strPLAYER_NAME = "Lan";
    manager->PLAYER_DATA->thisTheStatusOfPuzzles.SetUnlock("safe", true);
    // No Save call is needed, since SetUnlock requests the write itself and the frame carries the
    // other changed fields along with it.
    world->Frame();
    // Copied by value, because the restart destroys the manager and the record it owns.
    const PlayerData saved = *manager->PLAYER_DATA;

    manager = Restart();
    ASSERT_TRUE(manager->PLAYER_DATA);
    EXPECT_TRUE(manager->PLAYER_DATA->SameSavedFields(saved));
    EXPECT_TRUE(manager->PLAYER_DATA->thisTheStatusOfPuzzles.GetUnlocked("safe"));
}

TEST_F(TheDataManagerTest, RecordThatNeverReachedGameplayGetsFirstRunValuesAtEveryLoad) {
    TheDataManager* manager = Start();
    manager->PLAYER_DATA->bSoundMuted = true;
    manager->PLAYER_DATA->bMusicMuted = true;
    manager->PLAYER_DATA->strPLAYER_NAME = "Lan";
    manager->Save();
    world->Frame();
    // Shows that the muted switch did reach the disk, so its loss after the restart is the work of
    // the load and not of the save. iPlayingTime was never raised here, which is what makes the
    // load apply the first-run values.
    ASSERT_TRUE(Stored()->bSoundMuted);
    manager = Restart();
    EXPECT_FALSE(manager->PLAYER_DATA->bSoundMuted);
    EXPECT_FALSE(manager->PLAYER_DATA->bMusicMuted);
    EXPECT_EQ(manager->PLAYER_DATA->strPLAYER_NAME, "PLAYER NAME");
}

TEST_F(TheDataManagerTest, FailedWriteKeepsThePreviousSaveAndTheNextSaveRetries) {
    TheDataManager* manager = Start();
    manager->iPLAYER_GEM(10);
    world->Frame();
    ASSERT_EQ(Stored()->iGem, 10);
    struct Case {
        engine::AtomicFileFault fault;
        const char* error;
    };
    // The save on disk stays at 10 throughout the loop. The first case raises the balance to 11
    // and the second to 12, both writes fail, and the plain Save after the loop then stores 12.
    int gem = 10;
    for (const Case& c : {Case{engine::AtomicFileFault::FailBeforeRename, "rename"},
                          Case{engine::AtomicFileFault::DiskFull, "No space left on device"}}) {
        // A fresh capture for each case keeps the error count at one per failed write.
        engine::LogCapture log;
        engine::AtomicFile::InjectFault(c.fault);
        manager->iPLAYER_GEM(++gem);
        world->Frame();
        ASSERT_TRUE(engine::StoreWriter::Flush());
        EXPECT_TRUE(log.Contains(std::string("Something went wrong while writing data: ")));
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);  // a lost save is an error
        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_FALSE(log.Contains("Saved done!"));
        EXPECT_EQ(Stored()->iGem, 10);
        EXPECT_FALSE(std::filesystem::exists(PlainPath()));
        EXPECT_FALSE(manager->isWrittingData);
    }
    // Save is called directly because the balance is already 12 in memory, and setting the same
    // value again would request nothing.
    manager->Save();
    world->Frame();
    EXPECT_EQ(Stored()->iGem, gem);
    for (const auto& entry : std::filesystem::directory_iterator(root / "persistent")) {
        EXPECT_EQ(entry.path().filename(), "playerdata1");  // no temp file left behind
    }
}

// Each step of a save that can fail, and which save a later run finds: up to the rename the old
// one, after it the new one, and in every case a whole record and no temp file.
TEST_F(TheDataManagerTest, SaveThatFailsAtAnyStepLeavesAWholeOldOrNewSaveOnDisk) {
    // Which of the two records, 100 coins or 200, must be found on disk after the failed write.
    enum class Left { Old, New };
    struct Case {
        engine::AtomicFileFault fault;
        const char* error;
        Left left;
    };
    using F = engine::AtomicFileFault;
    // The rename is the turning point. A fault before it leaves the file with 100 coins untouched,
    // while a failed folder sync comes after it, so the write reports failure although the file
    // already holds 200.
    for (const Case& c :
         {Case{F::WriteFails, "write", Left::Old}, Case{F::SyncFails, "sync", Left::Old},
          Case{F::CloseFails, "close", Left::Old}, Case{F::FailBeforeRename, "rename", Left::Old},
          Case{F::FolderSyncFails, "sync folder", Left::New},
          Case{F::DiskFull, "No space left on device", Left::Old}}) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        TheDataManager* manager = Restart();
        manager->PLAYER_DATA->iGem = 100;
        // WritePlayerData reports its result directly, without a frame or a flush, so the fault
        // armed next can only hit the second write.
        ASSERT_TRUE(manager->WritePlayerData());
        engine::AtomicFile::InjectFault(c.fault);
        manager->PLAYER_DATA->iGem = 200;
        std::string error;
        EXPECT_FALSE(manager->WritePlayerData(&error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // No fault may be left armed. This proves that the write really reached the step under
        // test, and it keeps the quit write below from failing as well.
        EXPECT_EQ(engine::AtomicFile::PendingFaults(), 0);

        std::unique_ptr<PlayerData> stored = Stored();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->iGem, c.left == Left::Old ? 100 : 200);
        for (const auto& entry : std::filesystem::directory_iterator(root / "persistent")) {
            EXPECT_EQ(entry.path().filename(), "playerdata1");
        }
        // The quit writes the record the failed save could not.
        manager = Restart();
        // The restart ended the old world, which still had 200 in memory, so 200 is loaded even in
        // the cases where the file held 100 a moment ago.
        EXPECT_EQ(manager->iPLAYER_GEM(), 200);
        EXPECT_EQ(dataErrorPopups, 0);
    }
}

TEST_F(TheDataManagerTest, RequestedWriteIsNotLostWhenTheAppPausesOrEnds) {
    TheDataManager* manager = Start();
    manager->iPLAYER_GEM(30);
    engine::Settings::SetInt("closet", 1);
    // The balance was changed just before, so its write is still only requested. The pause has to
    // bring it to disk within this one frame, along with the setting that was never saved
    // explicitly.
    world->SetAppPaused(true);
    world->Frame();  // the pause arrives before the routine step
    EXPECT_EQ(Stored()->iGem, 30);
    // Drops the values held in memory, so that the check reads what the pause stored.
    engine::Settings::Reload();
    EXPECT_EQ(engine::Settings::GetInt("closet"), 1);
    world->SetAppPaused(false);
    world->Frame();

    manager->iPLAYER_GEM(31);
    world.reset();  // the game ends before the next frame
    EXPECT_EQ(Stored()->iGem, 31);
}

// The mute switches change the record without a save of their own: a pause or a quit writes a
// record that differs from the one on disk, and only then.
TEST_F(TheDataManagerTest, APauseOrQuitWritesAChangedRecord) {
    TheDataManager* manager = Start();
    // Without this the load would clear both mute switches at each restart, and the second round
    // could not start from the values the first one saved.
    manager->PLAYER_DATA->iPlayingTime = 1;  // has reached the gameplay
    manager->Save();
    world->Frame();
    // The rounds build on each other. In the pause round both switches go from false to true and
    // true is stored; the quit round loads true, flips it to false and stores false. That is why
    // the expected value is the opposite of quit.
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "pause");
        manager = Restart();
        engine::LogCapture log;
        // A pause with an unchanged record comes first, to show that pausing alone does not cause
        // a write.
        world->SetAppPaused(true);
        world->Frame();
        world->SetAppPaused(false);
        world->Frame();
        EXPECT_EQ(log.Count("Saved done!"), 0) << "nothing changed, nothing written";
        manager->PLAYER_DATA->bMusicMuted = !manager->PLAYER_DATA->bMusicMuted;
        manager->PLAYER_DATA->bSoundMuted = !manager->PLAYER_DATA->bSoundMuted;
        if (quit) {
            world.reset();
        } else {
            world->SetAppPaused(true);
            world->Frame();
        }
        EXPECT_EQ(log.Count("Saved done!"), 1);
        EXPECT_EQ(Stored()->bMusicMuted, !quit);
        EXPECT_EQ(Stored()->bSoundMuted, !quit);
        if (!quit) {
            world->SetAppPaused(false);
            world->Frame();
        }
    }
}

TEST_F(TheDataManagerTest, StalePlainDocumentIsRemovedAtLoadAndAWriteMakesNone) {
    std::filesystem::create_directories(root / "persistent");
    std::ofstream(PlainPath()) << "<ThePlayerData>left by a killed run</ThePlayerData>";
    TheDataManager* manager = Start();
    EXPECT_FALSE(std::filesystem::exists(PlainPath()));
    manager->PLAYER_DATA->strPLAYER_NAME = "secret name";
    ASSERT_TRUE(manager->WritePlayerData());
    EXPECT_EQ(Stored()->strPLAYER_NAME, "secret name");
    // The check above has shown that the name was saved, so not finding its letters in the raw
    // bytes means that it is stored in protected form and that no plain copy stayed anywhere under
    // the root.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadBytes(entry.path()).find("secret name"), std::string::npos)
                << entry.path();
        }
    }
}

// Symlinks planted where the save or the old plain document go are replaced or removed, never
// written through.
TEST_F(TheDataManagerTest, WritesNeverFollowASymlink) {
    const std::filesystem::path outside = root / "outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(root / "persistent");
    std::ofstream(outside / "plain") << "untouched";
    std::ofstream(outside / "save") << "untouched";
    std::filesystem::create_symlink(outside / "plain", PlainPath());
    TheDataManager* manager = Start();
    // Planted after the load, so that the first start finds no save and makes the default record
    // with 8 coins, which is then written over the link.
    std::filesystem::create_symlink(outside / "save", SavePath());
    ASSERT_TRUE(manager->WritePlayerData());
    EXPECT_EQ(ReadBytes(outside / "plain"), "untouched");
    EXPECT_EQ(ReadBytes(outside / "save"), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(SavePath()));
    // symlink_status looks at the link itself. An ordinary exists call follows it, and would
    // report a link whose target is gone as absent.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(PlainPath())));
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->iGem, 8);
}

// A full disk or a read-only folder: the player is told once per run, in plain words, whichever
// write failed; the log keeps a line per failure.
TEST_F(TheDataManagerTest, ASaveThatFailsIsToldOnceARunWithANote) {
    TheDataManager* manager = Start();
    // The fault is armed for 100 uses so that it lasts through all the writes that follow: the
    // three coin saves and the settings save.
    engine::AtomicFile::InjectFault(engine::AtomicFileFault::DiskFull, 100);
    for (int gem = 20; gem < 23; ++gem) {
        manager->iPLAYER_GEM(gem);
        world->Frame();
    }
    engine::Settings::SetInt("frame-left", 1);
    // Settings are stored apart from the record, yet their failure must share the same
    // once-per-run note, so the list still holds one entry.
    TheDataManager::SaveSettings();
    ASSERT_TRUE(engine::StoreWriter::Flush());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], TheDataManager::kSaveFailedText);
    EXPECT_TRUE(manager->IsSaveFailureTold());
    engine::AtomicFile::InjectFault(engine::AtomicFileFault::None);
    manager->Save();
    world->Frame();
    EXPECT_EQ(Stored()->iGem, 22) << "the next save that works writes it all";

    // A new run tells again.
    manager = Restart();
    engine::AtomicFile::InjectFault(engine::AtomicFileFault::DiskFull, 100);
    manager->iPLAYER_GEM(30);
    world->Frame();
    ASSERT_TRUE(engine::StoreWriter::Flush());
    // The list is not cleared by the restart, so two means one note from each run.
    EXPECT_EQ(notes.size(), 2u);
}

// A folder standing where the save file should be is a save that cannot be read (the data-error
// popup), not a silent new game whose every save then fails.
TEST_F(TheDataManagerTest, AFolderInPlaceOfTheSaveIsTheDataErrorCase) {
    std::filesystem::create_directories(SavePath());
    engine::LogCapture log;
    TheDataManager* manager = Start();
    EXPECT_FALSE(manager->PLAYER_DATA);
    EXPECT_EQ(dataErrorPopups, 1);
    EXPECT_EQ(log.Count("readResult.error: "), 1);
    EXPECT_EQ(Count(GE::OnPlayerDataInited), 0);
}

// Fields a newer build wrote survive this build's saves, so the save comes through a downgrade
// and the upgrade after it.
TEST_F(TheDataManagerTest, ElementsThisBuildDoesNotKnowAreWrittenBack) {
    // Holds an unknown single value, an unknown nested record with a list inside, and a list this
    // build does know, so both kinds of unknown element are carried through a save next to
    // ordinary data.
    const std::string newer =
        "<ThePlayerData><iGem>3</iGem><iFutureCoins>5</iFutureCoins>"
        "<thisFutureRecord><iLevel>2</iLevel><LIST><string>a</string></LIST></thisFutureRecord>"
        "<ListPlayerCollectionItem><string>Key</string></ListPlayerCollectionItem>"
        "</ThePlayerData>";
    ASSERT_TRUE(engine::ProtectedFileStore("playerdata1").WriteAllBytes(newer).success);
    // The first run loads the text written above, the second loads what this build saved itself,
    // so the unknown elements must survive two load and save rounds. The balance goes from 3 to 4
    // and then to 5, which forces a real write each time.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        TheDataManager* manager = run == 0 ? Start() : Restart();
        ASSERT_TRUE(manager->PLAYER_DATA);
        EXPECT_EQ(manager->PLAYER_DATA->ListPlayerCollectionItem, std::vector<std::string>{"Key"});
        manager->iPLAYER_GEM(4 + run);
        world->Frame();
        engine::StoreReadResult read = engine::ProtectedFileStore("playerdata1").ReadAllBytes();
        ASSERT_TRUE(read.success);
        const std::string text(read.bytes.begin(), read.bytes.end());
        EXPECT_NE(text.find("<iFutureCoins>5</iFutureCoins>"), std::string::npos) << text;
        EXPECT_NE(text.find("<iLevel>2</iLevel>"), std::string::npos) << text;
        EXPECT_NE(text.find("<string>a</string>"), std::string::npos) << text;
        // The second search starts one character past the first hit, so finding nothing there
        // means a single copy. An element added again at each save would show up in the second
        // run.
        EXPECT_EQ(text.find("<iFutureCoins>", text.find("<iFutureCoins>") + 1), std::string::npos)
            << "kept once";
        EXPECT_EQ(Stored()->iGem, 4 + run);
    }
}

TEST_F(TheDataManagerTest, UnreadableSaveTakesTheDataErrorPathAndIsKept) {
    engine::ProtectedFileStore store("playerdata1");
    // Stores the text through the real store and returns the resulting file bytes, which makes
    // files that pass the store's checks but hold a bad document. It uses EXPECT because ASSERT
    // returns without a value, which a lambda returning a string does not allow.
    auto sealed = [&](const std::string& text) {
        EXPECT_TRUE(store.WriteAllBytes(text).success);
        return ReadBytes(SavePath());
    };
    const std::string good = sealed("<ThePlayerData><iGem>3</iGem></ThePlayerData>");
    std::string tampered = good;
    // Flips a single bit in the middle of the file; the length stays the same, so only a check of
    // the contents can notice it.
    tampered[tampered.size() / 2] ^= 0x20;
    struct Case {
        const char* what;
        std::string bytes;
        const char* log;
    };
    // The expected log text tells the two stages apart: damaged bytes are refused when the store
    // reads them, while well-stored bytes with a wrong document get as far as deserialization.
    const std::vector<Case> cases = {
        {"garbage", "\x01\x02 not a save at all", "readResult.error: "},
        {"empty", "", "readResult.error: "},
        {"truncated", good.substr(0, good.size() - 7), "readResult.error: "},
        {"tampered", tampered, "readResult.error: "},
        {"wrong root", sealed("<PlayerData><iGem>3</iGem></PlayerData>"),
         "Deserialization failed: "},
        {"not xml", sealed("{\"iGem\": 3}"), "Deserialization failed: "},
        {"bad value", sealed("<ThePlayerData><iGem>three</iGem></ThePlayerData>"),
         "Deserialization failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream is a temporary, so it is closed and the bytes are on disk before the restart.
        // From the second case on, the previous manager is still alive here and ends during the
        // restart; it has no record, so its quit must not replace these bytes.
        std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << c.bytes;
        dataErrorPopups = 0;
        events.clear();
        engine::LogCapture log;
        TheDataManager* manager = Restart();
        EXPECT_FALSE(manager->PLAYER_DATA);
        EXPECT_FALSE(manager->isLoadingDataIsDone);
        EXPECT_EQ(dataErrorPopups, 1);
        EXPECT_EQ(log.Count(c.log), 1);
        EXPECT_FALSE(log.Contains("Read player-data successful!"));
        EXPECT_EQ(Count(GE::OnPlayerDataInited), 0);
        // Nothing overwrites the unreadable file until a reset.
        manager->iPLAYER_GEM(99);
        manager->Save();
        world->Frame();
        // Compares raw bytes, so even a rewrite with an equivalent document would be noticed.
        EXPECT_EQ(ReadBytes(SavePath()), c.bytes);
    }
}

TEST_F(TheDataManagerTest, ResetKeepsCoinsAndRemovedAdsOnly) {
    TheDataManager* manager = Start();
    // Filled inside the event handler, because the order matters: the coins and the purchase must
    // already be in the new record when the event is posted. Subscribing after the start leaves
    // out the event of the first load, so the reset gives exactly 50 and 1.
    std::vector<int> balanceWhenInited;
    TheEventManager::OnGameEvents.Subscribe(
        engine::HandlerKey{&balanceWhenInited, "inited"},
        [&](GE e) {
            if (e != GE::OnPlayerDataInited) return;
            balanceWhenInited.push_back(manager->iPLAYER_GEM());
            balanceWhenInited.push_back(manager->PLAYER_DATA->isRemovedAd ? 1 : 0);
        },
        life);
    manager->iPLAYER_GEM(50);
    manager->PLAYER_DATA->isRemovedAd = true;
    manager->PLAYER_DATA->iPlayingTime = 4;
    manager->PLAYER_DATA->thisTheShowedHint.AddToPuzzleHintList("h1");
    world->Frame();
    engine::Settings::SetInt("closet_kitchen", 1);
    engine::Settings::SetString("puzzle24cook", "abc");
    engine::Settings::Save();
    events.clear();

    engine::LogCapture log;
    manager->ResetAllData();
    EXPECT_TRUE(log.Contains("reset player data"));
    ASSERT_TRUE(manager->PLAYER_DATA);
    EXPECT_TRUE(manager->isLoadingDataIsDone);
    EXPECT_EQ(manager->PLAYER_DATA->iGem, 50);
    EXPECT_TRUE(manager->PLAYER_DATA->isRemovedAd);
    EXPECT_EQ(manager->PLAYER_DATA->iPlayingTime, 0);
    EXPECT_TRUE(manager->PLAYER_DATA->thisTheShowedHint.LIST_PUZZLE_HINT_SHOWED.empty());
    // The whole list is compared, so the order is fixed too: the new record is announced before
    // the reset is.
    EXPECT_EQ(events, (std::vector<GE>{GE::OnPlayerDataInited, GE::OnGameReseted}));
    // Listeners of the new record see the kept balance and purchase, not the defaults.
    EXPECT_EQ(balanceWhenInited, (std::vector<int>{50, 1}));
    // The reset is on disk at once: quitting now keeps the coins and the purchase.
    EXPECT_FALSE(manager->IsWritePending());
    // No frame has run since the reset, so the record can only have been written by the reset
    // itself.
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->iGem, 50);
    EXPECT_TRUE(Stored()->isRemovedAd);
    EXPECT_EQ(Stored()->iPlayingTime, 0);
    // Only the two carried values are left in the stored settings, also on disk.
    engine::Settings::Reload();
    EXPECT_FALSE(engine::Settings::HasKey("closet_kitchen"));
    EXPECT_FALSE(engine::Settings::HasKey("puzzle24cook"));
    EXPECT_EQ(engine::Settings::GetInt("player_gem"), 50);
    EXPECT_EQ(engine::Settings::GetInt("remove_ads"), 1);
    // The replaced record no longer listens to the hub: one room and one item subscription.
    EXPECT_EQ(TheEventManager::OnRoomEvent.Count(), 1u);
    EXPECT_EQ(TheEventManager::OnCollectionItem.Count(), 1u);
}

// A run killed in the middle of a reset (the settings erased, the new record not yet written)
// finishes the reset at the next start with the coins and purchase it had put aside, rather than
// going on with the old record over erased settings.
TEST_F(TheDataManagerTest, AResetCutShortIsFinishedAtTheNextStart) {
    for (const bool oldRecordLeft : {true, false}) {
        SCOPED_TRACE(oldRecordLeft ? "old record still there" : "record already deleted");
        // The previous round's world is ended before the files are prepared, since a manager that
        // quits may write its record and undo the prepared state.
        world.reset();
        world = std::make_unique<engine::World>();
        engine::ProtectedFileStore("playerdata1").Delete();
        if (oldRecordLeft) {
            ASSERT_TRUE(
                engine::ProtectedFileStore("playerdata1")
                    .WriteAllBytes(std::string("<ThePlayerData><iPlayingTime>3</iPlayingTime>"
                                               "<iGem>50</iGem><ListPlayerUsedItem><string>"
                                               "ship</string></ListPlayerUsedItem>"
                                               "</ThePlayerData>"))
                    .success);
        }
        // Builds the state of a reset stopped halfway: the settings are wiped and hold only the
        // coins, the purchase and the marker that a reset is under way. In the second round there
        // is no record at all, so the 50 coins can come only from here.
        engine::Settings::DeleteAll();
        engine::Settings::SetInt("player_gem", 50);
        engine::Settings::SetInt("remove_ads", 1);
        engine::Settings::SetInt(TheDataManager::kResetUnderWayKey, 1);
        ASSERT_TRUE(engine::Settings::Save());
        events.clear();
        TheDataManager* manager = Start();
        ASSERT_TRUE(manager->PLAYER_DATA);
        EXPECT_EQ(manager->PLAYER_DATA->iPlayingTime, 0) << "a new record";
        EXPECT_TRUE(manager->PLAYER_DATA->ListPlayerUsedItem.empty());
        EXPECT_EQ(manager->iPLAYER_GEM(), 50);
        EXPECT_TRUE(manager->PLAYER_DATA->isRemovedAd);
        EXPECT_EQ(Count(GE::OnGameReseted), 1);
        // If the marker stayed, the following start would take the reset as unfinished again and
        // throw away the new record.
        EXPECT_FALSE(engine::Settings::HasKey(TheDataManager::kResetUnderWayKey));
        engine::Settings::Reload();
        EXPECT_FALSE(engine::Settings::HasKey(TheDataManager::kResetUnderWayKey)) << "on disk too";
        EXPECT_EQ(engine::Settings::GetInt("player_gem"), 50);
        ASSERT_TRUE(Stored());
        EXPECT_EQ(Stored()->iGem, 50);
    }
}

TEST_F(TheDataManagerTest, ResetAfterAFailedReadStartsANewRecord) {
    std::ofstream(SavePath().string() + "") << "";
    std::filesystem::create_directories(root / "persistent");
    std::ofstream(SavePath(), std::ios::binary) << "garbage";
    TheDataManager* manager = Start();
    ASSERT_FALSE(manager->PLAYER_DATA);
    manager->ResetAllData();
    ASSERT_TRUE(manager->PLAYER_DATA);
    EXPECT_TRUE(manager->isLoadingDataIsDone);
    // The unreadable file gives no balance to carry over and no settings were stored, so the new
    // record keeps its default of 8 coins.
    EXPECT_EQ(manager->iPLAYER_GEM(), 8);
    EXPECT_FALSE(manager->PLAYER_DATA->isRemovedAd);
    EXPECT_EQ(Count(GE::OnGameReseted), 1);
    // The unreadable file is replaced by the fresh record.
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->iGem, 8);
}

TEST_F(TheDataManagerTest, RecordOperationsRequestSavesAsDescribed) {
    TheDataManager* manager = Start();
    PlayerData& data = *manager->PLAYER_DATA;
    // Reads the request flag first and then runs a frame, which hands the write over and clears
    // the flag, so each check sees only the requests made since the one before.
    auto saved = [&] {
        const bool pending = manager->IsWritePending();
        world->Frame();
        return pending;
    };

    data.thisTheStatusOfPuzzles.SetUnlock("p1", true);
    EXPECT_TRUE(saved());
    EXPECT_TRUE(data.thisTheStatusOfPuzzles.GetUnlocked("p1"));
    EXPECT_FALSE(data.thisTheStatusOfPuzzles.GetUnlocked("P1"));
    // SetUnlock works as a toggle on the list of names: a second call with the same arguments
    // takes the entry out again, even though true is passed.
    data.thisTheStatusOfPuzzles.SetUnlock("p1", true);  // present: removed again
    EXPECT_TRUE(saved());
    EXPECT_FALSE(data.thisTheStatusOfPuzzles.GetUnlocked("p1"));

    data.thisTheShowedHint.AddToPuzzleHintList("h");
    EXPECT_TRUE(saved());
    // A repeated hint is not listed twice, but the call still requests a save.
    data.thisTheShowedHint.AddToPuzzleHintList("h");
    EXPECT_TRUE(saved());
    EXPECT_EQ(data.thisTheShowedHint.LIST_PUZZLE_HINT_SHOWED, std::vector<std::string>{"h"});
    EXPECT_TRUE(data.thisTheShowedHint.isPuzzleHintShowed("h"));
    EXPECT_FALSE(data.thisTheShowedHint.isFindingHintShowed("h"));

    using Action = TheEventManager::COLLECTION_ITEM_EVENTS;
    // Using an item needs no earlier pick-up. Collecting it afterwards moves the name from the
    // used list to the collection, so it is never in both.
    data.OnCollectionItem(Action::use_item, "never_collected");
    EXPECT_TRUE(saved());
    EXPECT_EQ(data.ListPlayerUsedItem, std::vector<std::string>{"never_collected"});
    data.OnCollectionItem(Action::collect_new_item, "never_collected");
    EXPECT_TRUE(saved());
    EXPECT_EQ(data.ListPlayerCollectionItem, std::vector<std::string>{"never_collected"});
    EXPECT_TRUE(data.ListPlayerUsedItem.empty());
    // A value outside the listed actions must change nothing, and so requests no save.
    data.OnCollectionItem(static_cast<Action>(7), "x");
    EXPECT_FALSE(saved());

    using Kind = TheEnumManager::KIND_OF_ROOM;
    data.OnRoomLoaded(Kind::main_room, 2);
    EXPECT_TRUE(saved());
    data.OnRoomLoaded(Kind::main_room, 2);  // the second RoomLoaded of a switch
    EXPECT_FALSE(saved());
    // A puzzle room does not count as the current room: iCurrentRoom stays 2 and nothing is saved.
    data.OnRoomLoaded(Kind::puzzle_room, 5);
    EXPECT_FALSE(saved());
    EXPECT_EQ(data.iCurrentRoom, 2);

    // A second position for the same room replaces the first, leaving one entry with x at 3, and a
    // room name is likewise kept once. Neither call requests a save, so these changes wait for a
    // write caused by something else.
    data.thisRoomChacterPos.SetCharacterPos(1, {1.0f, 2.0f});
    data.thisRoomChacterPos.SetCharacterPos(1, {3.0f, 4.0f});
    data.thisUnlockedRoomManager.Add("Kitchen");
    data.thisUnlockedRoomManager.Add("Kitchen");
    EXPECT_FALSE(saved());
    ASSERT_EQ(data.thisRoomChacterPos.LIST_POS.size(), 1u);
    EXPECT_EQ(data.thisRoomChacterPos.GetCharacterPos(1)->vCharacterPos.x, 3.0f);
    EXPECT_EQ(data.thisRoomChacterPos.GetCharacterPos(0), nullptr);
    EXPECT_EQ(data.thisUnlockedRoomManager.ListUnlockedRoom, std::vector<std::string>{"Kitchen"});
}

TEST_F(TheDataManagerTest, ScreenshotIsNamedAfterTheLocalTimeAndTakenWithTheSpaceKey) {
    // Slashes are dropped, colons become underscores, and the space stays. A date written with
    // dashes passes through unchanged apart from the extension.
    EXPECT_EQ(TheDataManager::ScreenshotFileName("12/23/2026 06:20:08"), "12232026 06_20_08.png");
    EXPECT_EQ(TheDataManager::ScreenshotFileName("2026-12-23"), "2026-12-23.png");
    std::vector<std::string> shots;
    TheDataManager::CaptureScreenshot = [&](const std::string& path) { shots.push_back(path); };
    TheDataManager* manager = Start();
    engine::Input::InjectKeyDown(engine::KeyCode::Space);
    world->Frame();
    EXPECT_TRUE(shots.empty());  // the switch is off
    // The key has to be released and a frame run, otherwise the next key down would count as held
    // and not as a new press.
    engine::Input::InjectKeyUp(engine::KeyCode::Space);
    world->Frame();
    manager->isScreenShotCap = true;
    engine::LogCapture log;
    engine::Input::InjectKeyDown(engine::KeyCode::Space);
    world->Frame();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(std::filesystem::path(shots[0]).parent_path(), root / "persistent");
    EXPECT_EQ(std::filesystem::path(shots[0]).extension(), ".png");
    EXPECT_EQ(shots[0].find(':'), std::string::npos);
    EXPECT_TRUE(log.Contains("ScreenshotCap"));
    world->Frame();  // held, not pressed again
    EXPECT_EQ(shots.size(), 1u);
    // The key is still down and input state is shared between tests, while TearDown does not clear
    // it.
    engine::Input::Reset();
}

TEST_F(TheDataManagerTest, DeviceClassIsTakenWhenTheManagerIsCreated) {
    struct Case {
        int width;
        int height;
        TheDataManager::PHONE phone;
    };
    // The sizes differ clearly in shape: 2340 by 1080 is about 2.17 to 1, 1920 by 1080 about 1.78,
    // and 2048 by 1536 about 1.33.
    for (const Case& c : {Case{2340, 1080, TheDataManager::PHONE::phone21},
                          Case{1920, 1080, TheDataManager::PHONE::phone16},
                          Case{2048, 1536, TheDataManager::PHONE::tablet}}) {
        // Set before the restart, because the class is taken while the new manager is being
        // created.
        engine::App::SetScreenSize(c.width, c.height);
        TheDataManager* manager = Restart();
        EXPECT_EQ(manager->ePhone, c.phone);
        engine::App::SetScreenSize(1920, 1080);  // later changes do not reclassify
        EXPECT_EQ(manager->ePhone, c.phone);
    }
}

TEST_F(TheDataManagerTest, StoreDescriptionsAndTargetStoreAreAuthoredOnTheScene) {
    const std::filesystem::path content = root / "content";
    std::filesystem::create_directories(content / "assets" / "info");
    for (const char* store : {"google_play", "amazon"}) {
        // The pieces join into one JSON object; for amazon the platform is amazon and the id is
        // id.amazon, so the id shows which file was picked.
        std::ofstream(content / "assets" / "info" / (std::string(store) + ".json"))
            << R"({"type": "InfoGame", "ePlatform": ")" << store << R"(", "strBudleId": "id.)"
            << store << "\"}";
    }
    // The library is rooted at the assets folder, so the scene's list names its files relative to
    // it, as in info/amazon.json.
    engine::AssetLibrary assets(content / "assets");
    engine::SceneLoader loader(content, assets);
    std::vector<engine::ContentProblem> problems;
    ASSERT_TRUE(loader.LoadText(R"({"objects": [{"name": "Managers", "components": [
        {"type": "TheDataManager", "INFO_GAME_MANAGER": {
            "_list": ["info/google_play.json", "info/amazon.json"],
            "eTargetStore": "amazon"}}]}]})",
                                "managers", *world, &problems))
        << (problems.empty() ? "" : problems[0].Text());
    auto* manager = world->FindObject("Managers")->GetComponent<TheDataManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->INFO_GAME_MANAGER.eTARGET_STORE(), TheEnumManager::PLATFORM::amazon);
    EXPECT_EQ(manager->INFO_GAME_MANAGER.iTotalItem(), 2);
    // The target is the second of the two entries, so a lookup that just took the first would
    // return id.google_play and fail the next check.
    ASSERT_TRUE(manager->CURRENT());
    EXPECT_EQ(manager->CURRENT()->strBudleId, "id.amazon");
}

}  // namespace
