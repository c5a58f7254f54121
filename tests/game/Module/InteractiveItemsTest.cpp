/*
 * Plays a small house of three rooms with simulated taps and checks how doors, cabinets, close-up
 * items, tracked closets and puzzle items answer to the held key, to a solved puzzle and to a
 * restart. A test that needs rooms calls BuildHouse, places its items in room A, wires their
 * fields and then steps the harness, so that the inventory bar is filled before the first tap.
 * TapAt converts a world x through room A's camera, so a test that was led elsewhere loads A
 * before it uses TapAt again. The rooms, the puzzle and the key are shared through the fixture's
 * fields, which BuildHouse fills anew after a restart.
 */
#include <gtest/gtest.h>

#include "engine/input/BoxCollider2D.h"
#include "engine/storage/Settings.h"
#include "game/Module/Cabinet/Cabinet.h"
#include "game/Module/Closet.h"
#include "game/Module/ClosetWithCollectionItemTracking.h"
#include "game/Module/ClosetWithPasswordTracking.h"
#include "game/Module/Door.h"
#include "game/Module/ItemPartManager.h"
#include "game/Module/ItemToPuzzleUI.h"
#include "game/Module/ItemTv.h"
#include "game/Module/Password.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;

/// Main rooms A (x 0) and B (x 20), puzzle room P (x 40) with puzzle "P1"; the key is held.
/// Items sit in A.
class InteractiveItemsTest : public GameplayFixture {
  protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        key = MakeItem("key");
        // The record is filled before BuildGameplay runs, so the key is already in the inventory
        // when the bar is first drawn and no test has to collect it.
        Record().ListPlayerCollectionItem = {"key"};
        // Headless: no canvas answers; the bar and note line are not over the items.
        RaycastUIRemover::IsUIElementAt = [](engine::Vec2) { return false; };
    }
    // May be called again after Restart. It overwrites the room, puzzle and manager pointers, so
    // items and trackers made before the restart have to be made and wired again as well.
    void BuildHouse() {
        BuildGameplay({key});
        engine::Object* holder = World().CreateObject("Rooms");
        // Creation steps wait until this goes out of scope, so the puzzle already has its id and
        // the manager its room list when they run.
        auto hold = World().HoldCreation();
        a = MakeRoom("A", holder);
        b = MakeRoom("B", holder, {20, 0, 0});
        p = MakeRoom<PuzzleRoom>("P", holder, {40, 0, 0});
        puzzle = p->GetObject()->AddComponent<Password>();
        puzzle->strPuzzleId = "P1";
        rooms = MakeRoomManager(holder, {a, b, p});
    }
    /// A tappable item of type T at world (x, 0) in room A.
    template <class T>
    T* MakeItemAt(const std::string& name, float x) {
        // No creation hold is taken here. Callers set the remaining fields, such as the needed
        // items or the target room, after this returns and before they step the first frame.
        engine::Object* o = World().CreateObject(name, a->GetObject());
        o->GetTransform()->SetPosition({x, 0, 0});
        o->AddComponent<engine::BoxCollider2D>();
        T* item = o->template AddComponent<T>();
        // The clip name is derived from the object name, so a test asks for the sound of "Door"
        // with Count("Door-touch").
        item->auTouching = Clip(name + "-touch");
        return item;
    }
    /// A closet under `parent` with an open and a closed look; closed as authored.
    Closet* MakeCloset(const std::string& name, engine::Object* parent,
                       const std::string& id = "") {
        engine::Object* o = World().CreateObject(name, parent);
        auto* closet = o->AddComponent<Closet>();
        closet->strID = id;
        closet->thisOpenStatus.objObjectStatus = World().CreateObject("Open", o);
        closet->thisClosetatus.objObjectStatus = World().CreateObject("Closed", o);
        // Only the open look is switched off. Leaving the closed one active is what makes closed
        // the authored state, and a test that wants the opposite flips these objects before the
        // creation step.
        closet->thisOpenStatus.objObjectStatus->SetActive(false);
        return closet;
    }
    /// A tap on world (x, 0) as room A's camera shows it (room cameras lean left by the screen's
    /// shape).
    void TapAt(float x) { harness->Tap(a->thisRoomCamera->WorldToScreenPoint({x, 0, 0})); }
    // Goes through the slot's own ClickMe, as a player would. A slot that is already chosen is
    // skipped because a second click would take the selection back, and empty references in the
    // list are passed over.
    void Select(const std::shared_ptr<CollectionItemData>& item) {
        for (const auto& ref : gameplay->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON)
            if (ref && ref->DATA() == item && !ref->IS_CHOOSING()) ref->ClickMe();
    }
    /// Starts the scene: the inventory bar is filled at 0.5 s.
    void Play() { harness->StepSeconds(0.6); }

    std::shared_ptr<CollectionItemData> key;
    Room* a = nullptr;
    Room* b = nullptr;
    PuzzleRoom* p = nullptr;
    Password* puzzle = nullptr;
    TheRoomManager* rooms = nullptr;
};

// A locked door takes one tap per stage: the item, the puzzle, the leaf, the way through.
TEST_F(InteractiveItemsTest, ALockedDoorTakesOneStagePerTap) {
    BuildHouse();
    // All three obstacles are wired at once: a needed item, a puzzle with its room, and a closed
    // leaf. The door then has to clear them in a fixed order, and no tap may clear two.
    auto* door = MakeItemAt<Door>("Door", 2);
    door->thisPart.ARRAY_COLLECTION_ITEM_DATA = {key};
    door->thisPasswordUI.thisPuzzleRoom = p;
    door->thisPasswordUI.thisPassword = puzzle;
    door->thisCloset = MakeCloset("Leaf", door->GetObject());
    door->goToRoom = b;
    door->auLockDoor = Clip("lock");
    door->auOpenDoor = Clip("open");
    Play();

    // Nothing selected, then the key taken silently.
    TapAt(2);
    TapAt(2);
    EXPECT_EQ(Count("lock"), 2);
    EXPECT_EQ(Note(), "locked");
    Select(key);
    TapAt(2);
    // The count stays at the two refusals from before, so the tap that hands over the key makes no
    // lock sound.
    EXPECT_EQ(Count("lock"), 2);
    EXPECT_TRUE(key->IS_USED());
    // Using the key spends the whole tap. The puzzle room is not shown until the next one.
    EXPECT_EQ(rooms->CURRENT_ROOM(), a);

    // The puzzle room on every tap until the puzzle is solved.
    TapAt(2);
    EXPECT_EQ(rooms->CURRENT_ROOM(), p);
    // Leaving the puzzle unsolved and coming back must not count as progress, so the next tap
    // leads to P again.
    rooms->Load(a);
    TapAt(2);
    EXPECT_EQ(rooms->CURRENT_ROOM(), p);
    // Solves the puzzle directly instead of playing it. The door learns of it through
    // thisPassword, which points at this same component.
    puzzle->UNLOCKED(true);
    rooms->Load(a);

    TapAt(2);
    EXPECT_EQ(Count("open"), 1);
    EXPECT_TRUE(door->thisCloset->isOpening());
    // Opening the leaf also spends its tap, so the player sees the open door before walking
    // through it.
    EXPECT_EQ(rooms->CURRENT_ROOM(), a);
    TapAt(2);
    // The count covers all seven taps of this test, so the refusals, the key, the puzzle visits
    // and the opening leaf together with the passage played this clip just once.
    EXPECT_EQ(Count("Door-touch"), 1);
    EXPECT_EQ(rooms->CURRENT_ROOM(), b);
}

// Runs one door through four set-ups with the key held but never selected. A door that needs the
// key therefore refuses, and passing it has to come from isAllwayUnlock or from the debug switch.
TEST_F(InteractiveItemsTest, DoorsWithoutALeafOrWithTheDebugSwitch) {
    struct Case {
        const char* name;
        bool always, leaf, debugUnlock;
        // The room shown after each tap in turn. {"A", "B"} means that the first tap only opened
        // the leaf and the second went through, while {"B"} means that one tap was enough because
        // there was no leaf to open.
        std::vector<const char*> roomsAfterTaps;
    };
    const Case cases[] = {
        {"always, closed leaf", true, true, false, {"A", "B"}},
        {"always, no leaf", true, false, false, {"B"}},
        {"needs the key, no leaf", false, false, false, {"A", "A"}},
        {"debug switch, closed leaf", false, true, true, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The record outlives Restart and the row before may have ended in B. Index 0 is A, the
        // first room handed to the room manager, so each row starts in front of the door.
        Record().iCurrentRoom = 0;
        BuildHouse();
        auto* door = MakeItemAt<Door>("Door", 2);
        door->isAllwayUnlock = c.always;
        door->thisPart.ARRAY_COLLECTION_ITEM_DATA = {key};
        // The puzzle room is set but thisPassword is not, and the rows that pass the door still
        // end in B and not in P.
        door->thisPasswordUI.thisPuzzleRoom = p;
        if (c.leaf) door->thisCloset = MakeCloset("Leaf", door->GetObject());
        door->goToRoom = b;
        // Written in each row, also when false, so that no row depends on what an earlier one left
        // behind.
        data->isUnlockAllDoor = c.debugUnlock;
        Play();
        for (const char* expected : c.roomsAfterTaps) {
            TapAt(2);
            EXPECT_EQ(rooms->CURRENT_ROOM()->GetObject()->Name(), expected);
        }
        // Neither way round the lock may use up the key, which stays available for other items.
        EXPECT_FALSE(key->IS_USED());
    }
}

TEST_F(InteractiveItemsTest, AnItemWithACloseUpZoomsInOnTheFirstTapAndTapsOnTheUiAreIgnored) {
    BuildHouse();
    auto* tv = MakeItemAt<ItemToUI>("Tv", 2);
    tv->thisRoomUI = b;
    engine::Object* zoom = World().CreateObject("Zoom", a->GetObject());
    // The close-up camera stands right on the item and has a higher depth than the room view. Its
    // size of 1 makes the item large enough for the later tap at a plain pixel position to hit it.
    zoom->GetTransform()->SetPosition({2, 0, 0});
    auto* camera = zoom->AddComponent<engine::Camera>();
    camera->orthographicSize = 1;
    camera->depth = 1;
    zoom->AddComponent<KindOfCamera>()->eKIND_OF_CAMERA =
        KindOfCamera::KIND_OF_CAMERA::zoom_item_camera;
    // Starts off, since its active state is what the test reads to tell whether the zoom has
    // happened.
    zoom->SetActive(false);
    tv->thisItemCameraControl.thisItemCamera = camera;
    harness->StepSeconds(1.1);

    // Pretends that the whole screen is covered by UI. The tap still lands on the item, so the
    // zoom staying off shows that the item itself asks this question before it reacts.
    RaycastUIRemover::IsUIElementAt = [](engine::Vec2) { return true; };
    TapAt(2);
    EXPECT_FALSE(zoom->ActiveSelf());
    RaycastUIRemover::IsUIElementAt = [](engine::Vec2) { return false; };

    TapAt(2);
    EXPECT_TRUE(zoom->ActiveSelf());
    EXPECT_EQ(Count("sfx_zoom_camera"), 1);
    // The first tap only zooms. The room behind thisRoomUI is reached by a second tap, made while
    // the close-up is showing.
    EXPECT_EQ(rooms->CURRENT_ROOM(), a);
    EXPECT_EQ(gameplay->thisGameplayUI.eKIND_OF_UI(),
              MainCode_Gameplay::GameplayUI::KIND_OF_UI::item_zoom);
    // Given in pixels because TapAt would convert through room A's camera, while it is now the
    // close-up camera that shows the item.
    harness->Tap({500, 500});  // the item fills the close-up
    EXPECT_EQ(rooms->CURRENT_ROOM(), b);
    EXPECT_EQ(Count("Tv-touch"), 0) << "leading to a room makes no touch sound";
}

TEST_F(InteractiveItemsTest, CabinetsTakeTheirItemThenToggleWithAlternatingSounds) {
    BuildHouse();
    auto* cabinet = MakeItemAt<Cabinet>("Cabinet", -2);
    cabinet->thisPart.ARRAY_COLLECTION_ITEM_DATA = {key};
    cabinet->thisPasswordUI.thisPuzzleRoom = p;
    cabinet->thisPasswordUI.thisPassword = puzzle;
    cabinet->thisCloset = MakeCloset("Doors", cabinet->GetObject());
    // Contradicts the closed state from MakeCloset on purpose, so the check after Play can tell a
    // cabinet that closes itself from one that merely keeps its authored look.
    cabinet->thisCloset->thisOpenStatus.objObjectStatus->SetActive(true);  // authored open
    cabinet->auOpen = Clip("c-open");
    cabinet->auClose = Clip("c-close");
    Play();
    EXPECT_FALSE(cabinet->thisCloset->isOpening()) << "a cabinet starts closed";

    // The item completing it still says locked.
    Select(key);
    TapAt(-2);
    EXPECT_TRUE(key->IS_USED());
    EXPECT_EQ(Note(), "locked");
    TapAt(-2);
    // With the key used, the unsolved puzzle is the next obstacle, in the same order as for a
    // door.
    EXPECT_EQ(rooms->CURRENT_ROOM(), p);
    puzzle->UNLOCKED(true);
    rooms->Load(a);

    std::vector<std::string> heard;
    // Starting closed, three taps give open, closed, open. That is two opening sounds and one
    // closing sound, which the counts below confirm.
    for (int i = 0; i < 3; ++i) {
        TapAt(-2);
        heard.push_back(cabinet->thisCloset->isOpening() ? "open" : "closed");
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"open", "closed", "open"}));
    EXPECT_EQ(Count("c-open"), 2);
    EXPECT_EQ(Count("c-close"), 1);
}

TEST_F(InteractiveItemsTest, ClosetsStartInTheirStoredStateOrAsAuthored) {
    // Both values have to be stored before the closets exist, because a closet takes over its
    // stored state in its creation step.
    engine::Settings::SetInt("closet_open", 1);
    engine::Settings::SetInt("closet_shut", 0);
    engine::Object* holder = World().CreateObject("Closets");
    // Keeps the creation steps back while the looks of the closet without an id and the companion
    // list are still being changed. Without it those closets would start from unfinished fields.
    auto hold = World().HoldCreation();
    Closet* open = MakeCloset("Stored1", holder, "closet_open");
    Closet* shut = MakeCloset("Stored0", holder, "closet_shut");
    // Has an id for which nothing was ever stored. It must fall back to its authored look, here
    // closed, just as a closet without an id does.
    Closet* unknown = MakeCloset("Unknown", holder, "closet_never_stored");
    Closet* authored = MakeCloset("NoId", holder);
    authored->thisOpenStatus.objObjectStatus->SetActive(true);
    authored->thisClosetatus.objObjectStatus->SetActive(false);
    engine::Object* extra = World().CreateObject("Handle", holder);
    // The empty entry checks that a gap in the companion list is stepped over.
    open->thisOpenStatus.objShowing = {extra, nullptr};
    // The creation steps run here, and the checks follow without a frame in between, so the start
    // state has to be settled by creation alone.
    hold.Release();
    EXPECT_TRUE(open->isOpening());
    EXPECT_TRUE(extra->ActiveSelf()) << "the open look's companions show with it";
    EXPECT_FALSE(open->thisClosetatus.isShowing());
    EXPECT_FALSE(shut->isOpening());
    EXPECT_TRUE(shut->thisClosetatus.isShowing());
    EXPECT_FALSE(unknown->isOpening());
    EXPECT_TRUE(authored->isOpening());

    shut->isStotageState(true);
    // Reading the settings back in drops whatever was held only in memory, so the 1 below can be
    // found only if the change was written out.
    engine::Settings::Reload();
    EXPECT_EQ(engine::Settings::GetInt("closet_shut"), 1) << "stored and flushed";
}

TEST_F(InteractiveItemsTest, TrackedClosetsFollowTheirPuzzleAndTheirItems) {
    BuildHouse();
    // A second puzzle in the same scene, there to prove that a tracking closet compares the puzzle
    // and does not open on just any unlock event.
    Password* other = b->GetObject()->AddComponent<Password>();
    other->strPuzzleId = "P2";
    Closet* reward = MakeCloset("Reward", a->GetObject());
    auto* byPuzzle = a->GetObject()->AddComponent<ClosetWithPasswordTracking>();
    byPuzzle->thisPassword = puzzle;
    byPuzzle->thisFinalCloset = reward;
    auto* machine = MakeItemAt<ItemPartManager>("Machine", 3);
    machine->thisPartManager.ARRAY_COLLECTION_ITEM_DATA = {key};
    Closet* hatch = MakeCloset("Hatch", a->GetObject());
    auto* byItems = a->GetObject()->AddComponent<ClosetWithCollectionItemTracking>();
    byItems->thisItemManager = machine;
    byItems->thisFinalCloset = hatch;
    Play();
    EXPECT_FALSE(reward->isOpening());

    other->UNLOCKED(true);
    EXPECT_FALSE(reward->isOpening()) << "another puzzle's event";
    puzzle->UNLOCKED(true);
    // No frame is stepped after the puzzle is solved, so the closet follows the event itself and
    // does not wait for an update.
    EXPECT_TRUE(reward->isOpening());

    // Tapping the machine with nothing selected only plays its sound; with the key it opens.
    TapAt(3);
    EXPECT_EQ(Count("Machine-touch"), 1);
    EXPECT_FALSE(hatch->isOpening());
    Select(key);
    TapAt(3);
    EXPECT_TRUE(hatch->isOpening());

    // After a restart both open before their first frame, though P has not been visited.
    Restart();
    // The world is built anew, so the closets, the machine and both trackers are made and wired a
    // second time, with puzzle now pointing at the new component.
    BuildHouse();
    reward = MakeCloset("Reward", a->GetObject());
    byPuzzle = a->GetObject()->AddComponent<ClosetWithPasswordTracking>();
    byPuzzle->thisPassword = puzzle;
    byPuzzle->thisFinalCloset = reward;
    machine = MakeItemAt<ItemPartManager>("Machine", 3);
    machine->thisPartManager.ARRAY_COLLECTION_ITEM_DATA = {key};
    hatch = MakeCloset("Hatch", a->GetObject());
    byItems = a->GetObject()->AddComponent<ClosetWithCollectionItemTracking>();
    byItems->thisItemManager = machine;
    byItems->thisFinalCloset = hatch;
    // One single frame and no new unlock or use event. Both closets can only have opened from what
    // was saved before the restart.
    harness->Step();
    EXPECT_TRUE(reward->isOpening());
    EXPECT_TRUE(hatch->isOpening());
}

TEST_F(InteractiveItemsTest, TvAndPuzzleItemsLeadOnOnlyWhenAllowed) {
    BuildHouse();
    auto* tv = MakeItemAt<ItemTv>("Tv", -3);
    tv->thisRoomUI = b;
    // The same puzzle powers the TV and is the one the box leads to. Solving it once therefore
    // wakes the TV and retires the box, and the steps below check both effects.
    tv->thisElectricPuzzle = puzzle;
    auto* box = MakeItemAt<ItemToPuzzleUI>("Box", 3);
    box->thisPart.ARRAY_COLLECTION_ITEM_DATA = {key};
    box->GoToRoomPuzzle = p;
    box->thisPassword = puzzle;
    Play();

    TapAt(-3);
    EXPECT_EQ(rooms->CURRENT_ROOM(), a) << "the TV is dead until its puzzle is solved";
    TapAt(3);
    EXPECT_EQ(rooms->CURRENT_ROOM(), a);
    EXPECT_EQ(Note(), "") << "an incomplete box says nothing";
    Select(key);
    TapAt(3);
    EXPECT_TRUE(key->IS_USED());
    // As with a door, the tap that uses the key does not also lead on. It takes another one to
    // reach the puzzle room.
    EXPECT_EQ(rooms->CURRENT_ROOM(), a);
    TapAt(3);
    EXPECT_EQ(rooms->CURRENT_ROOM(), p);

    puzzle->UNLOCKED(true);
    rooms->Load(a);
    TapAt(3);
    EXPECT_EQ(rooms->CURRENT_ROOM(), a) << "a solved puzzle is not offered again";
    // Overrides the rule just checked: with this flag the box leads to its puzzle room even when
    // the puzzle is solved.
    box->isAlwayGoToPasswordUI = true;
    TapAt(3);
    EXPECT_EQ(rooms->CURRENT_ROOM(), p);
    rooms->Load(a);
    TapAt(-3);
    EXPECT_EQ(rooms->CURRENT_ROOM(), b);
}

}  // namespace
