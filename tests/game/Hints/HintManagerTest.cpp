/*
 * Tests which hint is offered to the player, how shown hints are remembered and browsed, and how
 * the ready marker follows. A test first edits the player record, then calls Build() to lay out
 * rooms, a puzzle and hint managers, and steps a frame so that the room manager enters A and the
 * first hint is worked out. Afterwards the current hint is recomputed by an item event, a room
 * load or a direct call, so a test must trigger one of these before it expects a change.
 */
#include <gtest/gtest.h>

#include "engine/services/Analytics.h"
#include "game/Manager/HintManager/TheHintManager.h"
#include "game/Manager/HintManager/TheRoomHintManager.h"
#include "game/Manager/TheFirebaseManager.h"
#include "game/Module/Password.h"
#include "game/Scripobject/Hints/FindingItemHintData.h"
#include "game/Scripobject/Hints/PuzzleHintData.h"
#include "game/Scripobject/Hints/UsingItemHintData.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;
using Action = TheEventManager::COLLECTION_ITEM_EVENTS;

// Finding and using hints are separate objects even when they share an item, so showing one must
// not mark the other.
template <class H>
std::shared_ptr<H> MakeHint(const std::shared_ptr<CollectionItemData>& item) {
    auto hint = std::make_shared<H>();
    hint->thisItemData = item;
    return hint;
}

// The hint id differs from the puzzle id: shown hints are recorded as "P1-hint", solved puzzles as
// "P1".
std::shared_ptr<PuzzleHintData> MakePuzzleHint(const std::string& id) {
    auto hint = std::make_shared<PuzzleHintData>();
    hint->strHintId = id;
    return hint;
}

/// Main rooms A and B, puzzle room P with puzzle "P1"; A has hints, B has none. The hint
/// manager and the room hint managers sit on an always-active object.
class HintManagerTest : public GameplayFixture {
  protected:
    // The base set-up comes first because it creates the world and the record. Just data is made
    // here; nothing enters the world before Build(), which leaves tests room to edit Record().
    void SetUp() override {
        GameplayFixture::SetUp();
        key = MakeItem("key");
        lamp = MakeItem("lamp");
        findKey = MakeHint<FindingItemHintData>(key);
        findLamp = MakeHint<FindingItemHintData>(lamp);
        useKey = MakeHint<UsingItemHintData>(key);
        solveP1 = MakePuzzleHint("P1-hint");
    }
    // Call once per test, after the record is prepared and before the first step. With
    // roomHintCopies above 1, several managers own room A and share the same hint objects, which
    // exposes double listing or double counting.
    void Build(int roomHintCopies = 1) {
        BuildGameplay({key, lamp});
        engine::Object* holder = World().CreateObject("Rooms");
        engine::Object* hintObject = World().CreateObject("Hints");
        // Held to the end of Build(), so the rooms, puzzle and managers are fully linked before
        // they are created.
        auto hold = World().HoldCreation();
        a = MakeRoom("A", holder);
        b = MakeRoom("B", holder, {20, 0, 0});
        p = MakeRoom<PuzzleRoom>("P", holder, {40, 0, 0});
        // MakeRoom() leaves the room inactive, so this puzzle does not start until P is entered.
        puzzle = p->GetObject()->AddComponent<Password>();
        puzzle->strPuzzleId = "P1";
        rooms = MakeRoomManager(holder, {a, b, p});
        hints = hintObject->AddComponent<TheHintManager>();
        for (int i = 0; i < roomHintCopies; ++i) {
            auto* room = hintObject->AddComponent<TheRoomHintManager>();
            room->thisOwnerRoom = a;
            room->ListFindingItemData = {findKey, findLamp};
            room->ListUsingItemData = {useKey};
            room->ListPuzzleHints = {{solveP1, puzzle}};
            hints->LIST_ROOM_HINT.emplace_back(room);
        }
    }
    // A raw pointer for comparing with the fixture's hints, which stay alive through their own
    // shared pointers; null means no hint is offered.
    const HintData* Current() const { return hints->CURRENT_HINT().get(); }

    std::shared_ptr<CollectionItemData> key, lamp;
    std::shared_ptr<FindingItemHintData> findKey, findLamp;
    std::shared_ptr<UsingItemHintData> useKey;
    std::shared_ptr<PuzzleHintData> solveP1;
    // Owned by the world and null until Build(); they must not be used once the harness is gone.
    Room* a = nullptr;
    Room* b = nullptr;
    PuzzleRoom* p = nullptr;
    Password* puzzle = nullptr;
    TheRoomManager* rooms = nullptr;
    TheHintManager* hints = nullptr;
};

// Items to find, then held items to use, then puzzles; never a shown hint, never a found item.
TEST_F(HintManagerTest, TheCurrentHintFollowsTheFixedPriority) {
    Record().ListPlayerCollectionItem = {"key"};
    Build();
    harness->Step();  // the room manager enters A
    // The key is held and unused, so its using hint would qualify too, but finding the lamp comes
    // first.
    EXPECT_EQ(Current(), findLamp.get()) << "the key is already found";
    EXPECT_TRUE(hints->isReadyHintToShow);

    findLamp->Show(nullptr);
    EXPECT_EQ(Record().thisTheShowedHint.LIST_FINDING_HINT_SHOWED,
              std::vector<std::string>{"lamp"});
    EXPECT_TRUE(data->IsWritePending());
    EXPECT_FALSE(useKey->isShowed()) << "finding and using hints of an item are apart";
    hints->UpdateCurrentHint();
    // The lamp is still not found, but its hint has been shown, so the choice falls to the held
    // key.
    EXPECT_EQ(Current(), useKey.get());

    // Using the key moves on by itself (the item event recomputes).
    Post(Action::use_item, key);
    EXPECT_EQ(Current(), solveP1.get());

    // Solving alone does not recompute: the hint goes stale until the next room load.
    puzzle->UNLOCKED(true);
    EXPECT_EQ(Current(), solveP1.get());
    rooms->Load(a);
    // Loading A again recomputes: the lamp hint was shown, the key is used and the puzzle is
    // solved, so nothing remains.
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(hints->isReadyHintToShow);

    // A room without hints offers none.
    Post(Action::collect_new_item, lamp);
    rooms->Load(b);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(hints->isReadyHintToShow);
}

TEST_F(HintManagerTest, HintsOfASolvedPuzzleAreNotOfferedAfterARestart) {
    // The record alone rules out every hint: both items are found, the key is used and P1 is
    // unlocked.
    Record().ListPlayerCollectionItem = {"key", "lamp"};
    Record().ListPlayerUsedItem = {"key"};
    Record().thisTheStatusOfPuzzles.ListUnlockedPuzzleID = {"P1"};
    Build();
    harness->Step();
    // P has not been entered in this run, so its puzzle was never created.
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(HintManagerTest, BrowsingWrapsAroundFromEitherEnd) {
    Build();
    harness->Step();
    // With nothing shown yet, browsing returns null and leaves the index at -1 instead of moving
    // it.
    EXPECT_EQ(hints->GetNextShowedHint(), nullptr);
    EXPECT_EQ(hints->GetPreviousShowedHint(), nullptr);
    EXPECT_EQ(hints->iShowedHintIndex, -1);

    // Also the expected list order, since hints are listed in the order they are shown.
    const std::vector<std::shared_ptr<const HintData>> shown{findLamp, useKey, solveP1};
    for (const auto& h : shown) h->Show(nullptr);
    findLamp->Show(nullptr);  // shown again: listed once
    ASSERT_EQ(hints->LIST_SHOWED_HINT, shown);

    std::vector<const HintData*> forward, back;
    // Four steps over three entries force a wrap: from -1 they give entries 0, 1, 2 and then 0
    // again.
    for (int i = 0; i < 4; ++i) forward.push_back(hints->GetNextShowedHint().get());
    EXPECT_EQ(forward, (std::vector<const HintData*>{findLamp.get(), useKey.get(), solveP1.get(),
                                                     findLamp.get()}));
    // Back to the state before any browsing, from which going backwards starts at the last entry:
    // 2, 1, 0, then 2 again.
    hints->iShowedHintIndex = -1;
    for (int i = 0; i < 4; ++i) back.push_back(hints->GetPreviousShowedHint().get());
    EXPECT_EQ(back, (std::vector<const HintData*>{solveP1.get(), useKey.get(), findLamp.get(),
                                                  solveP1.get()}));
}

// After a restart the shown list comes back from the record; a shown hint is counted once,
// however many room hint managers are enabled.
TEST_F(HintManagerTest, TheShownListIsRebuiltAndEachShownHintIsCounted) {
    engine::Object* firebaseObject = World().CreateObject("Firebase");
    auto* firebase = firebaseObject->AddComponent<TheFirebaseManager>();
    // Wired by hand so that events reach the default analytics, where the test can count them.
    firebase->app = &engine::Analytics::Default();
    firebase->isFirebaseInitialized = true;
    // The default analytics is shared by the whole process, so events left by earlier steps would
    // upset the count below.
    engine::Analytics::Default().Clear();
    // Using hints are recorded by item id, puzzle hints by hint id.
    Record().thisTheShowedHint.LIST_USING_HINT_SHOWED = {"key"};
    Record().thisTheShowedHint.LIST_PUZZLE_HINT_SHOWED = {"P1-hint"};
    Build(2);
    harness->Step();
    // Both room hint managers carry these hints, yet each appears once, the using hint before the
    // puzzle hint.
    EXPECT_EQ(hints->LIST_SHOWED_HINT,
              (std::vector<std::shared_ptr<const HintData>>{useKey, solveP1}));

    std::vector<const HintData*> announced;
    // The handler below refers to the local announced, so it must not run after this test.
    // Declared later, life is destroyed before announced.
    auto life = std::make_shared<int>(0);
    TheHintManager::OnHintShowed.Subscribe(
        engine::HandlerKey{this, "shown"}, [&](const HintData* h) { announced.push_back(h); },
        life);
    findKey->Show(nullptr);
    EXPECT_EQ(announced, std::vector<const HintData*>{findKey.get()});
    EXPECT_EQ(engine::Analytics::Default().Count("watch_hint"), 1);
    const auto events = engine::Analytics::Default().Events();
    // The event's first parameter is the item's id, which tells the key hint from the others.
    EXPECT_EQ(std::get<std::string>(events.back().parameters.at(0).value), "key");
    engine::Analytics::Default().Clear();
}

TEST_F(HintManagerTest, TheReadyMarkerFollowsTheHintManager) {
    Build();
    engine::Object* marker = World().CreateObject("Ready");
    // Assigned before the first step, so the gameplay controller has the marker when the first
    // hint is worked out.
    gameplay->thisGameplayUI.objReadyHintToShow = marker;
    harness->Step();
    EXPECT_TRUE(marker->ActiveSelf());
    rooms->Load(b);
    // The manager's answer changes within Load(), but the marker is read a frame later.
    harness->Step();
    EXPECT_FALSE(marker->ActiveSelf());
}

}  // namespace
