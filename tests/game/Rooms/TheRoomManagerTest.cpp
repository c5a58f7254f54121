/*
 * Drives a room manager over two main rooms and a puzzle room, and checks which room is active,
 * what the save record stores and which events are posted. A test sets the record or the data
 * mode, calls Build, then steps one frame, because the starting room is chosen during that first
 * step. Later switches go through Load, which tracks the request and either switches at once or
 * waits for a fade cover. Results are read from the rooms' active flags, the manager's tracking
 * list and the names gathered by the event listener.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "game/Module/BlackFadeIn.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;
using RE = TheEventManager::ROOM_EVENT;

class TheRoomManagerTest : public GameplayFixture {
  protected:
    /// Main rooms A (x 0) and B (x 20), puzzle room P; the manager starts in the stored room.
    void Build(bool fadeA = false, bool fadeB = false) {
        // The list order a, b, p gives the indices 0, 1 and 2 that the record's iCurrentRoom
        // refers to. The hold lasts until Build returns, so it covers the creation of the three
        // rooms and the manager.
        engine::Object* holder = World().CreateObject("Rooms");
        auto hold = World().HoldCreation();
        a = MakeRoom("A", holder, {0, 0, 0}, fadeA);
        b = MakeRoom("B", holder, {20, 0, 0}, fadeB);
        // P asks for a fade whatever the arguments are. A switch between it and A or B is still
        // immediate unless that other room asks too.
        p = MakeRoom<PuzzleRoom>("P", holder, {40, 0, 0}, true);
        manager = MakeRoomManager(holder, {a, b, p});
    }
    // Call it before the first Step, otherwise the events of the starting room are missed. Only
    // RoomLoaded is kept, one entry for each event, so repeats stay visible.
    void Listen() {
        TheEventManager::OnRoomEvent.Subscribe(
            engine::HandlerKey{this, "rooms"},
            [this](RE e, Room* r) {
                if (e == RE::RoomLoaded) loaded.push_back(r->GetObject()->Name());
            },
            life);
    }
    // Joins the names of the active rooms in the order A, B, P. Comparing with a single letter
    // therefore also proves that the other two are inactive: two active rooms would give "AB",
    // none gives "". Build has to run first, since the pointers start as null.
    std::string Active() const {
        std::string out;
        for (Room* r : {a, b, static_cast<Room*>(p)})
            if (r->IS_ACTIVE()) out += r->GetObject()->Name();
        return out;
    }

    Room* a = nullptr;
    Room* b = nullptr;
    PuzzleRoom* p = nullptr;
    TheRoomManager* manager = nullptr;
    std::vector<std::string> loaded;
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

TEST_F(TheRoomManagerTest, StartsInTheStoredRoomAndEverySwitchPostsRoomLoadedTwice) {
    // Index 1 is B in the list order. It is set before Build so that the first step finds it.
    Record().iCurrentRoom = 1;
    Listen();
    Build();
    EXPECT_EQ(a->iIndex, 0);
    EXPECT_EQ(p->iIndex, 2);
    harness->Step();
    EXPECT_EQ(manager->CURRENT_ROOM(), b);
    EXPECT_EQ(Active(), "B");
    EXPECT_EQ(loaded, (std::vector<std::string>{"B", "B"}));

    // The record's listener is idempotent: one index, one room name, however often it hears.
    // The room's sound starts with each RoomLoaded.
    loaded.clear();
    a->auActive = Clip("a-enter");
    manager->Load(a);
    // One Load posts two RoomLoaded events, and each one plays the room's clip.
    EXPECT_EQ(Count("a-enter"), 2);
    // Loading the room that is already current is not skipped: it posts two more events, which
    // makes four for the two loads.
    manager->Load(a);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "A", "A", "A"}));
    EXPECT_EQ(Record().iCurrentRoom, 0);
    // B was unlocked at the start and A by the first Load. The repeated events add no duplicates.
    EXPECT_EQ(Record().thisUnlockedRoomManager.ListUnlockedRoom,
              (std::vector<std::string>{"B", "A"}));
    // The tracking list does keep repeats: B, A, A.
    EXPECT_EQ(manager->ListTrackingRoomOfPlayer.size(), 3u);

    // A puzzle room is entered but not stored as the room to resume in.
    manager->Load(p);
    EXPECT_EQ(Active(), "P");
    EXPECT_EQ(Record().iCurrentRoom, 0);
}

// The tracking list is the history that PREVIOUS_ROOM searches. After A, P it answers A, and after
// A, P, A, B, P it answers B, the latest main room.
TEST_F(TheRoomManagerTest, PreviousRoomSkipsPuzzleRoomsForTheWayBack) {
    Build();
    harness->Step();  // starts in A
    manager->Load(p);
    EXPECT_EQ(manager->PREVIOUS_ROOM(), a);
    manager->Load(manager->PREVIOUS_ROOM());
    EXPECT_EQ(manager->CURRENT_ROOM(), a);

    manager->Load(b);
    manager->Load(p);
    EXPECT_EQ(manager->PREVIOUS_ROOM(), b);

    // Nothing to go back to, and loading nothing changes nothing.
    manager->ListTrackingRoomOfPlayer.clear();
    // The history now holds P alone, so there is no main room to return to and the answer is null.
    // Load(nullptr) adds no entry, which is why the size stays 1.
    manager->Load(p);
    EXPECT_EQ(manager->PREVIOUS_ROOM(), nullptr);
    manager->Load(nullptr);
    EXPECT_EQ(manager->ListTrackingRoomOfPlayer.size(), 1u);
    EXPECT_EQ(manager->CURRENT_ROOM(), p);
}

/// A cover that reports done a few frames after fading in.
struct FakeCover {
    std::vector<std::string> calls;
    int framesLeft = 0;
    // The callbacks capture this, so the FakeCover has to outlive each FadeCover made from it.
    // Fading in sets framesLeft to 3, and the polls then count 2, 1, 0: the third one reports
    // done. Each poll counts down, so asking twice in a frame would shorten the fade.
    TheRoomManager::FadeCover Cover() {
        return {[this] {
                    calls.push_back("in");
                    framesLeft = 3;
                },
                [this] { calls.push_back("out"); }, [this] { return --framesLeft <= 0; }};
    }
};

TEST_F(TheRoomManagerTest, FadesOnlyBetweenTwoRoomsThatAskForIt) {
    FakeCover cover;
    // The lookup is static and refers to the local cover. By the end of the test a lookup without
    // captures has taken its place.
    TheRoomManager::FindFadeCover = [&cover] { return cover.Cover(); };
    Build(true, true);
    harness->Step();  // A, nothing tracked before: no fade
    EXPECT_TRUE(cover.calls.empty());
    EXPECT_EQ(Active(), "A");

    manager->Load(b);
    EXPECT_TRUE(manager->isLoading);
    // With a cover running, Load returns before the switch, so A stays active until the cover
    // reports done.
    EXPECT_EQ(Active(), "A");
    // A request during the switch is dropped but tracked.
    manager->Load(a);
    // The three entries are A, B and the dropped request for A.
    EXPECT_EQ(manager->ListTrackingRoomOfPlayer.size(), 3u);
    harness->Step(5);
    EXPECT_EQ(cover.calls, (std::vector<std::string>{"in", "out"}));
    EXPECT_EQ(Active(), "B");
    EXPECT_FALSE(manager->isLoading);

    // Either room without the flag: switched in the same frame, no fade.
    a->isRequireFaceEff = false;
    cover.calls.clear();
    manager->Load(a);
    EXPECT_EQ(Active(), "A");
    manager->Load(b);
    EXPECT_EQ(Active(), "B");
    EXPECT_TRUE(cover.calls.empty());

    // No cover in the scene: the switch goes straight through.
    a->isRequireFaceEff = true;
    TheRoomManager::FindFadeCover = [] { return std::optional<TheRoomManager::FadeCover>{}; };
    manager->Load(a);
    manager->Load(b);
    EXPECT_EQ(Active(), "B");
}

// The scene does have a BlackFadeIn, but its object is inactive. If the manager waited for it
// without end, isLoading would stay true and later requests would be dropped.
TEST_F(TheRoomManagerTest, InactiveBlackFadeCountsAsDone) {
    engine::Object* fadeObject = World().CreateObject("BlackFade");
    fadeObject->AddComponent<BlackFadeIn>();
    fadeObject->SetActive(false);
    Build(true, true);
    harness->Step();
    manager->Load(b);
    harness->Step(3);
    EXPECT_EQ(Active(), "B");
    EXPECT_FALSE(manager->isLoading);
    manager->Load(a);  // later switches are not dropped
    harness->Step(3);
    EXPECT_EQ(Active(), "A");
}

// Valid indices here are 0 to 2, so 7 falls back to the first room and leaves a message in the
// log.
TEST_F(TheRoomManagerTest, StoredRoomOutsideTheListStartsInTheFirstRoom) {
    engine::LogCapture log;
    Record().iCurrentRoom = 7;
    Build();
    harness->Step();
    EXPECT_EQ(manager->CURRENT_ROOM(), a);
    EXPECT_TRUE(log.Contains("stored room 7 is not in the room list"));
    EXPECT_TRUE(log.Contains("starttt"));
}

TEST_F(TheRoomManagerTest, DebugModeStartsInTheAuthoredRoomOrNone) {
    data->eMode = TheDataManager::MODE::debug;
    Build();
    harness->Step();
    EXPECT_EQ(manager->CURRENT_ROOM(), nullptr);
    EXPECT_EQ(Active(), "");
}

TEST_F(TheRoomManagerTest, DebugModeStartingRoom) {
    data->eMode = TheDataManager::MODE::debug;
    Record().iCurrentRoom = 1;
    Build();
    // Set after Build but before the first step, which is when the manager reads it. The stored
    // index 1 would have given B, so P shows that debug mode ignores the record.
    manager->thisStartingRoom = p;
    harness->Step();
    EXPECT_EQ(Active(), "P");
}

TEST_F(TheRoomManagerTest, AuthoringCommands) {
    engine::LogCapture log;
    engine::Object* holder = World().CreateObject("Rooms");
    Room* first = MakeRoom("First", holder);
    World().CreateObject("Decor", holder);
    engine::Object* group = World().CreateObject("Group", holder);
    Room* nested = MakeRoom("Nested", group);
    auto* m = holder->AddComponent<TheRoomManager>();
    // The list begins with the nested room only. The update puts it in hierarchy order without a
    // duplicate, finds rooms below a plain group and passes over Decor, which has no room: First,
    // Nested.
    m->ListAllRoom.emplace_back(nested);
    m->AutoUpdateRoomToList();
    ASSERT_EQ(m->ListAllRoom.size(), 2u);
    EXPECT_EQ(m->ListAllRoom[0].Get(), first);
    EXPECT_EQ(m->ListAllRoom[1].Get(), nested);
    // An index out of range is clamped to the nearest end: -3 becomes 0, and 9 becomes 1 in a list
    // of two.
    EXPECT_EQ(m->GetRoom(-3), first);
    EXPECT_EQ(m->GetRoom(9), nested);

    // The reference is emptied first, so the match below can only come from AddCamera finding the
    // child named Camera.
    first->thisRoomCamera.Reset();
    first->AddCamera();
    EXPECT_EQ(first->thisRoomCamera.Get(),
              first->GetObject()->Find("Camera")->GetComponent<engine::Camera>());

    PuzzleRoom* puzzle = MakeRoom<PuzzleRoom>("Safe", holder);
    puzzle->AutoGetPassword();
    EXPECT_TRUE(log.Contains("Safe: Password is null!"));
}

}  // namespace
