#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/KeyCode.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Harness.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/HeadlessAudio.h"
#include "engine/net/Reachability.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoreWriter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/CollectionItemButton.h"
#include "game/Module/ItemPartManager.h"
#include "game/Module/Rooms/Room.h"
#include "game/Module/TheEventManager.h"
#include "game/Scripobject/CollectionItemData.h"
#include "support/ScratchFolder.h"
#include "support/ServicesOnGameClock.h"

extern char** environ;

namespace {

/// keyhole-save's stdout for `dump` on `dataDir` (empty when it fails), without a shell.
std::string DumpSave(const std::filesystem::path& dataDir, const testing_support::ScratchFolder& io,
                     int& exitCode) {
    std::vector<std::string> args = {std::string(KEYHOLE_BIN_DIR) + "/keyhole-save", "--data-dir",
                                     dataDir.string(), "dump"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outPath = (io.Path() / "dump.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    exitCode = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return io.Read("dump.txt");
}

/// The test house played headless on the game's default screen, with taps at the places the
/// player sees things: world objects through the room camera, bar slots by their rectangles.
class TestHouseWalkthroughTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Paths::SetRoot(data.Path());
        engine::Content::Install(std::filesystem::path(KEYHOLE_SOURCE_DIR) / "content");
        engine::App::Reset();
        engine::App::SetScreenSize(2340, 1080);
        engine::App::InterceptLinks();
        engine::AudioBackend::Install(std::make_shared<engine::HeadlessAudio>());
        engine::Reachability::SetOverride(true);
    }
    void TearDown() override {
        services.reset();
        harness.reset();
        TheEventManager::ClearAllForTests();
        engine::Reachability::ClearOverride();
        engine::AudioBackend::Install(nullptr);
        engine::App::Reset();
        engine::Paths::SetRoot({});
    }

    /// A new run of the game on the data folder, past the inventory's and the bar's start-up.
    void Start() {
        services.reset();
        harness.reset();
        harness = std::make_unique<engine::Harness>();
        services = std::make_unique<testing_support::ServicesOnGameClock>(harness->GetWorld());
        ASSERT_TRUE(harness->LoadScene("TestHouse"));
        harness->StepSeconds(1.2);
        ASSERT_NE(TheRoomManager::GetInstance(), nullptr);
        ASSERT_NE(MainCode_Gameplay::GetInstance(), nullptr);
        ASSERT_NE(TheCollectionItemManager::GetInstance(), nullptr);
    }

    /// The object at `path` from a (active) root, active or not; nullptr once destroyed.
    engine::Object* Find(const std::string& path) const {
        const std::size_t slash = path.find('/');
        engine::Object* root = harness->GetWorld().FindObject(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->Find(std::string_view(path).substr(slash + 1));
    }
    Room* RoomAt(const std::string& path) const {
        engine::Object* o = Find(path);
        return o ? o->GetComponent<Room>() : nullptr;
    }
    Room* Current() const { return TheRoomManager::GetInstance()->CURRENT_ROOM(); }

    /// Taps the scene object at `path` where the current room's camera shows it.
    void TapObject(const std::string& path) {
        engine::Object* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->ActiveInHierarchy()) << path;
        engine::Camera* camera = Current()->thisRoomCamera.Get();
        ASSERT_NE(camera, nullptr);
        const engine::Vec3 at = o->GetTransform()->Position();
        ASSERT_TRUE(camera->Sees(at.XY())) << path;
        harness->Tap(camera->WorldToScreenPoint(at));
    }
    /// Taps the middle of the inventory bar's slot `i` (0-based).
    void TapSlot(int i) {
        CollectionItemButton* slot = Slot(i);
        ASSERT_NE(slot, nullptr);
        const engine::ScreenRect r = slot->GetComponent<engine::RectTransform>()->GetScreenRect();
        harness->Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    /// Taps the middle of the UI element at `path`.
    void Click(const std::string& path) {
        engine::Object* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->ActiveInHierarchy()) << path;
        const engine::ScreenRect r = o->GetComponent<engine::RectTransform>()->GetScreenRect();
        harness->Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    CollectionItemButton* Slot(int i) const {
        return MainCode_Gameplay::GetInstance()
            ->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON.at(static_cast<std::size_t>(i))
            .Get();
    }
    /// The ids the bar shows, slot by slot, "" for an empty fixed slot.
    std::vector<std::string> Bar() const {
        std::vector<std::string> out;
        for (const auto& ref :
             MainCode_Gameplay::GetInstance()->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON)
            if (CollectionItemButton* b = ref.Get(); b && b->GetObject()->ActiveSelf())
                out.push_back(b->DATA() ? b->DATA()->strId : "");
        return out;
    }
    std::string Note() const {
        return MainCode_Gameplay::GetInstance()->thisNoteText.txtContent->text;
    }
    std::string Selected() const {
        auto item = TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE();
        return item ? item->strId : "";
    }
    /// The saved document as the save tool reads it back.
    std::string Dump() {
        // Another process reads the disk: what the writer still holds must land first.
        EXPECT_TRUE(engine::StoreWriter::Flush());
        int exitCode = -1;
        std::string out = DumpSave(data.Path(), io, exitCode);
        EXPECT_EQ(exitCode, 0);
        return out;
    }

    testing_support::ScratchFolder data;
    testing_support::ScratchFolder io;
    std::unique_ptr<engine::Harness> harness;
    std::unique_ptr<testing_support::ServicesOnGameClock> services;
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(TestHouseWalkthroughTest, PickUpUseBothItemsWalkAndTheSaveKeepsIt) {
    engine::LogCapture log;
    Start();
    ASSERT_EQ(Current(), RoomAt("Rooms/Hall"));
    EXPECT_EQ(Bar(), (std::vector<std::string>{"", "", "", ""}));
    ItemPartManager* chest = Find("Rooms/Hall/Chest")->GetComponent<ItemPartManager>();
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->isComplete());

    // Pick both items up: they leave the room and fill the bar in that order.
    TapObject("Rooms/Hall/Key");
    EXPECT_EQ(Note(), "Brass key");
    TapObject("Rooms/Hall/Gear");
    harness->Step();
    EXPECT_EQ(Find("Rooms/Hall/Key"), nullptr);
    EXPECT_EQ(Find("Rooms/Hall/Gear"), nullptr);
    EXPECT_EQ(Bar(), (std::vector<std::string>{"Key", "Gear", "", ""}));

    // A tap on the chest with nothing selected puts nothing in.
    TapObject("Rooms/Hall/Chest");
    EXPECT_FALSE(Find("Rooms/Hall/Chest/Lock")->ActiveSelf());

    // Select the key and use it on the chest: its piece shows, the bar closes up.
    TapSlot(0);
    EXPECT_EQ(Selected(), "Key");
    TapObject("Rooms/Hall/Chest");
    EXPECT_TRUE(Find("Rooms/Hall/Chest/Lock")->ActiveSelf());
    EXPECT_FALSE(Find("Rooms/Hall/Chest/Gear")->ActiveSelf());
    EXPECT_FALSE(chest->isComplete());
    EXPECT_EQ(Bar(), (std::vector<std::string>{"Gear", "", "", ""}));
    EXPECT_EQ(Selected(), "");

    TapSlot(0);
    EXPECT_EQ(Selected(), "Gear");
    EXPECT_EQ(Note(), "Small gear");
    TapObject("Rooms/Hall/Chest");
    EXPECT_TRUE(Find("Rooms/Hall/Chest/Gear")->ActiveSelf());
    EXPECT_TRUE(chest->isComplete());
    EXPECT_EQ(Bar(), (std::vector<std::string>{"", "", "", ""}));

    // Over to the study (its door is locked: the room manager does what the opened door would),
    // into the puzzle room and back out, and home to the hall through the study's labelled exit.
    TheRoomManager* rooms = TheRoomManager::GetInstance();
    rooms->Load(RoomAt("Rooms/Study"));
    harness->Step(2);
    ASSERT_EQ(Current(), RoomAt("Rooms/Study"));
    EXPECT_FALSE(Find("Rooms/Hall")->ActiveSelf());
    const std::string inStudy = Dump();
    EXPECT_TRUE(Has(inStudy, "<iCurrentRoom>1</iCurrentRoom>")) << inStudy;

    rooms->Load(RoomAt("Rooms/SafePuzzle"));
    harness->Step(2);
    ASSERT_EQ(Current(), RoomAt("Rooms/SafePuzzle"));
    EXPECT_EQ(MainCode_Gameplay::GetInstance()->thisGameplayUI.eKIND_OF_UI(),
              MainCode_Gameplay::GameplayUI::KIND_OF_UI::puzzle_room);
    EXPECT_TRUE(Find("GameplayCanvas/ExitPuzzle")->ActiveSelf());
    rooms->Load(rooms->PREVIOUS_ROOM());
    harness->Step(2);
    ASSERT_EQ(Current(), RoomAt("Rooms/Study"));
    TapObject("Rooms/Study/ToHall");
    harness->Step(2);
    ASSERT_EQ(Current(), RoomAt("Rooms/Hall"));
    EXPECT_FALSE(Find("GameplayCanvas/ExitPuzzle")->ActiveSelf());

    const std::string saved = Dump();
    EXPECT_TRUE(Has(saved, "<iCurrentRoom>0</iCurrentRoom>")) << saved;
    EXPECT_TRUE(Has(saved,
                    "<ListPlayerUsedItem>\n    <string>Key</string>\n"
                    "    <string>Gear</string>\n  </ListPlayerUsedItem>"))
        << saved;
    EXPECT_TRUE(Has(saved, "<ListPlayerCollectionItem />")) << saved;

    // The next run starts where the player left: the pick-ups are gone, the chest is whole.
    Start();
    EXPECT_EQ(Current(), RoomAt("Rooms/Hall"));
    EXPECT_EQ(Find("Rooms/Hall/Key"), nullptr);
    EXPECT_EQ(Find("Rooms/Hall/Gear"), nullptr);
    EXPECT_TRUE(Find("Rooms/Hall/Chest/Lock")->ActiveSelf());
    EXPECT_TRUE(Find("Rooms/Hall/Chest/Gear")->ActiveSelf());
    EXPECT_EQ(Bar(), (std::vector<std::string>{"", "", "", ""}));

    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0);
}

// The way to the study: the chest gives the handle, the handle goes on the door, the door's lock
// is a switch puzzle; the study's cabinet is behind the safe's switches. A restart keeps what
// was solved but not the open leaf (doors store nothing).
TEST_F(TestHouseWalkthroughTest, TheLockedDoorTheChestTheCabinetAndARestart) {
    engine::LogCapture log;
    Start();
    // The first hint of the hall is where the key is; it costs 4 of the 8 coins.
    EXPECT_TRUE(Find("GameplayCanvas/Hint/Ready")->ActiveSelf());
    Click("GameplayCanvas/Hint");
    harness->Step(2);
    Click("UI/Hint/Panel/Buy");
    EXPECT_EQ(TheDataManager::GetInstance()->iPLAYER_GEM(), 4);
    EXPECT_EQ(
        TheDataManager::GetInstance()->PLAYER_DATA->thisTheShowedHint.LIST_FINDING_HINT_SHOWED,
        std::vector<std::string>{"Key"});
    harness->PressKey(engine::KeyCode::Escape);
    harness->Step(30);
    ASSERT_FALSE(Find("UI/Hint")->ActiveSelf());

    TapObject("Rooms/Hall/Key");
    TapObject("Rooms/Hall/Gear");
    harness->Step();
    EXPECT_FALSE(Find("Rooms/Hall/ChestReward/Open")->ActiveSelf());
    for (int slot : {0, 0}) {
        TapSlot(slot);
        TapObject("Rooms/Hall/Chest");
    }
    EXPECT_TRUE(Find("Rooms/Hall/ChestReward/Open")->ActiveSelf()) << "the tracker opens it";

    TapObject("Rooms/Hall/StudyDoor");
    EXPECT_EQ(Note(), "locked");
    EXPECT_EQ(Current(), RoomAt("Rooms/Hall"));
    TapObject("Rooms/Hall/ChestReward/Open/Handle");
    harness->Step();
    EXPECT_EQ(Bar(), (std::vector<std::string>{"Handle", "", "", ""}));
    TapSlot(0);
    TapObject("Rooms/Hall/StudyDoor");
    EXPECT_TRUE(Find("Rooms/Hall/StudyDoor/Handle")->ActiveSelf());
    EXPECT_EQ(Current(), RoomAt("Rooms/Hall")) << "one stage per tap";

    TapObject("Rooms/Hall/StudyDoor");
    ASSERT_EQ(Current(), RoomAt("Rooms/DoorLock"));
    harness->Step(2);
    EXPECT_TRUE(Find("GameplayCanvas/Skip")->ActiveSelf());
    EXPECT_TRUE(Find("GameplayCanvas/Reset")->ActiveSelf());
    EXPECT_FALSE(Find("GameplayCanvas/Hint")->ActiveSelf());
    for (const char* s : {"Switch1", "Switch2", "Switch3"})
        TapObject(std::string("Rooms/DoorLock/") + s);
    EXPECT_EQ(log.Count("UNLOCKED"), 1);
    harness->StepSeconds(1.2);
    ASSERT_EQ(Current(), RoomAt("Rooms/Hall")) << "back a second after solving";
    EXPECT_FALSE(Find("GameplayCanvas/Skip")->ActiveSelf());

    TapObject("Rooms/Hall/StudyDoor");
    EXPECT_TRUE(Find("Rooms/Hall/StudyDoor/Leaf/Open")->ActiveSelf());
    EXPECT_EQ(Current(), RoomAt("Rooms/Hall"));
    TapObject("Rooms/Hall/StudyDoor");
    ASSERT_EQ(Current(), RoomAt("Rooms/Study"));
    harness->Step(2);

    TapObject("Rooms/Study/Cabinet");
    ASSERT_EQ(Current(), RoomAt("Rooms/SafePuzzle"));
    harness->Step(2);
    TapObject("Rooms/SafePuzzle/Lock/Dial1");
    TapObject("Rooms/SafePuzzle/Lock/Dial2");
    harness->StepSeconds(1.2);
    ASSERT_EQ(Current(), RoomAt("Rooms/Study"));
    TapObject("Rooms/Study/Cabinet");
    EXPECT_TRUE(Find("Rooms/Study/Cabinet/Open")->ActiveSelf());
    TapObject("Rooms/Study/Cabinet");
    EXPECT_TRUE(Find("Rooms/Study/Cabinet/Closed")->ActiveSelf());
    TapObject("Rooms/Study/ToHall");
    ASSERT_EQ(Current(), RoomAt("Rooms/Hall"));
    harness->Step(2);

    Start();
    EXPECT_EQ(Current(), RoomAt("Rooms/Hall"));
    EXPECT_TRUE(Find("Rooms/Hall/ChestReward/Open")->ActiveSelf());
    EXPECT_TRUE(Find("Rooms/Hall/StudyDoor/Handle")->ActiveSelf());
    EXPECT_FALSE(Find("Rooms/Hall/StudyDoor/Leaf/Open")->ActiveSelf());
    // Its lock was solved in the last run: the door opens without sending to the puzzle.
    TapObject("Rooms/Hall/StudyDoor");
    EXPECT_TRUE(Find("Rooms/Hall/StudyDoor/Leaf/Open")->ActiveSelf());
    EXPECT_EQ(Current(), RoomAt("Rooms/Hall"));

    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0);
}

}  // namespace
