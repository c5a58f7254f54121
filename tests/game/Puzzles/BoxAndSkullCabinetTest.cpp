/*
 * Plays the pin box, the views around it and the skull cabinet through simulated taps, then checks
 * their looks, sounds, item states and the current room. A test first writes the player record and
 * then builds the scene, because the devices take their saved state from that record when they
 * come up. Build holds object creation so that component fields can be filled in, Start releases
 * the hold and lets the scene settle, and Enter moves to P. Timed results are bracketed by
 * stepping to shortly before and shortly after they are due.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/LogCapture.h"
#include "game/Module/Puzzles/Puzzle42Collection.h"
#include "game/Module/Puzzles/Puzzle42_Item.h"
#include "game/Module/Puzzles/Puzzle52.h"
#include "tests/game/Puzzles/DeviceFixture.h"

namespace {

using gameplay_test::DeviceFixture;

// ---- the pin box

/// The box in P, its card puzzle "Cards" in C; the game comes to the box from A.
class PinBoxTest : public DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        screwdriver = MakeItem("screwdriver");
        pin1 = MakeItem("pin1");
        pin2 = MakeItem("pin2");
    }
    // Edits to the player record must come before this call, since it ends with the box started
    // and entered. It leaves the player in P, having come from A.
    void MakeBox() {
        Build({screwdriver, pin1, pin2});
        // The cards are a bare component in room C, so a test can solve them by calling
        // UNLOCKED(true) instead of playing them.
        cards = c->GetObject()->AddComponent<Password>();
        cards->strPuzzleId = "Cards";
        // Only the box has a collider here. The pins get width 0 and the closets none, so no child
        // can catch a tap at the box's centre.
        engine::Object* o = Part("Box", 0, 0, 4, 3);
        box = o->AddComponent<Puzzle42Collection>();
        box->strPuzzleId = "Box";
        box->isAllowSkip = true;
        box->thisMainPuzzle = cards;
        box->thisMainPuzzleRoom = c;
        box->ThisPreviousRoom = a;
        box->thisPinCloset = MakeCloset("Pins", o);
        box->thisMainCloset = MakeCloset("Main", o);
        box->dataTuocVit = screwdriver;
        // The two lists are matched by index: entry 0 ties pin1 to Pin1In. Keep them the same
        // length and in the same order.
        box->thisPinManager.ARRAY_COLLECTION_ITEM_DATA = {pin1, pin2};
        box->thisPinManager.ARRAY_OBJ_PART_OF_ITEM = {Part("Pin1In", -1, 0, 0, 0, o),
                                                      Part("Pin2In", 1, 0, 0, 0, o)};
        box->auUnlockBox = Clip("unscrew");
        box->auShowFrontBox = Clip("front");
        Start();
        Enter();
    }
    void TapBox() { Tap(box->GetObject()); }
    bool PinsOpen() const { return box->thisPinCloset->isOpening(); }
    bool MainOpen() const { return box->thisMainCloset->isOpening(); }

    std::shared_ptr<CollectionItemData> screwdriver, pin1, pin2;
    Password* cards = nullptr;
    Puzzle42Collection* box = nullptr;
};

// The three items start in the inventory, so each result depends on what is selected and in which
// order, not on what has been found.
TEST_F(PinBoxTest, OnlyTheScrewdriverOpensThePinsThePinsSolveItAndTheMainLidFollows) {
    Hold({"screwdriver", "pin1", "pin2"});
    MakeBox();

    // Nothing selected, then a pin: the compartment stays screwed shut.
    TapBox();
    Select(pin1);
    TapBox();
    EXPECT_FALSE(PinsOpen());
    EXPECT_FALSE(pin1->IS_USED());
    EXPECT_EQ(Count("unscrew"), 0);

    Select(screwdriver);
    TapBox();
    EXPECT_TRUE(screwdriver->IS_USED());
    EXPECT_TRUE(PinsOpen());
    EXPECT_EQ(Count("unscrew"), 1);

    Select(pin1);
    TapBox();
    EXPECT_TRUE(pin1->IS_USED());
    EXPECT_TRUE(Shown(box->thisPinManager.ARRAY_OBJ_PART_OF_ITEM[0].Get()));
    // One pin of two is in, so the box stays locked. The second pin solves it within its own tap,
    // before the lid moves.
    EXPECT_FALSE(box->UNLOCKED());
    Select(pin2);
    TapBox();
    EXPECT_TRUE(box->UNLOCKED());
    EXPECT_FALSE(MainOpen());
    // The steps add up: the lid is still shut 0.4 s after the last pin and open by 0.6 s, so its
    // delay has to fall between the two.
    harness->StepSeconds(0.4);
    EXPECT_FALSE(MainOpen());
    harness->StepSeconds(0.2);
    EXPECT_TRUE(MainOpen());
    EXPECT_EQ(manager->CURRENT_ROOM(), p);
}

// Used items stand in for an earlier run: pin1 is shown in place again, but the compartment starts
// shut although the screwdriver is already spent.
TEST_F(PinBoxTest, AfterARestartTheFirstTapOnlyReopensThePinCompartment) {
    Used({"screwdriver", "pin1"});
    Hold({"pin2"});
    MakeBox();
    EXPECT_FALSE(PinsOpen()) << "the compartment keeps no state of its own";
    EXPECT_TRUE(Shown(box->thisPinManager.ARRAY_OBJ_PART_OF_ITEM[0].Get()));

    // The first tap is spent on reopening the compartment, even with a pin selected. The selection
    // outlives it, so the second tap places pin2 without another Select.
    Select(pin2);
    TapBox();
    EXPECT_TRUE(PinsOpen());
    EXPECT_FALSE(pin2->IS_USED());
    EXPECT_EQ(Count("unscrew"), 1);
    TapBox();
    EXPECT_TRUE(pin2->IS_USED());
    EXPECT_TRUE(box->UNLOCKED());
}

// The box is solved through the record alone, so the lid is open on arrival without a tap or a
// wait.
TEST_F(PinBoxTest, ASolvedBoxLeadsToTheCardsUntilTheyAreSolvedThenOpensAndLeavesForItsOwnRoom) {
    Record().thisTheStatusOfPuzzles.ListUnlockedPuzzleID = {"Box"};
    MakeBox();
    EXPECT_TRUE(MainOpen());

    TapBox();
    // The move to the cards is delayed like the lid: still in P at 0.4 s, in C by 0.6 s.
    harness->StepSeconds(0.4);
    EXPECT_EQ(manager->CURRENT_ROOM(), p);
    harness->StepSeconds(0.2);
    EXPECT_EQ(manager->CURRENT_ROOM(), c);
    EXPECT_EQ(Count("front"), 1);

    // The cards solved (their own way back is to the box room), a tap opens the lid.
    cards->UNLOCKED(true);
    Enter();
    // Shuts the lid by hand. A solved box is entered with its lid open, so without this line the
    // check after the tap would prove nothing.
    box->thisMainCloset->Open(false, false);
    TapBox();
    EXPECT_TRUE(MainOpen());
    // This wait is as long as the one that led to the cards before. Still being in P, with the
    // sound count unchanged, shows that the tap no longer goes there.
    harness->StepSeconds(0.6);
    EXPECT_EQ(manager->CURRENT_ROOM(), p);
    EXPECT_EQ(Count("front"), 1);

    // Leaving goes to the authored room, not to the main room visited last.
    manager->Load(b);
    harness->Step(2);
    Enter();
    // If the previous room were A, the last check would pass whichever room HideUI used. With B as
    // the previous room, arriving in A proves that ThisPreviousRoom decides.
    ASSERT_EQ(manager->PREVIOUS_ROOM(), b);
    box->HideUI();
    harness->Step(2);
    EXPECT_EQ(manager->CURRENT_ROOM(), a);
}

// No item is held here, so the opened compartment, the sound and the later lid all come from Skip.
// The second visit shows that the lid follows the solved state.
TEST_F(PinBoxTest, ASkippedBoxOpensAtOnceAsThePinsWouldAndStaysOpenOnTheNextVisit) {
    MakeBox();
    box->Skip();
    EXPECT_TRUE(box->UNLOCKED());
    EXPECT_TRUE(PinsOpen()) << "paid for: the lid comes off at once";
    EXPECT_EQ(Count("unscrew"), 1);
    EXPECT_FALSE(MainOpen());
    harness->StepSeconds(0.6);
    EXPECT_TRUE(MainOpen()) << "the catch follows as after the last pin";
    Leave();
    Enter();
    EXPECT_TRUE(MainOpen());
}

// ---- the box's views

using BoxViewsTest = DeviceFixture;

TEST_F(BoxViewsTest, TheBoxShowsItsFrontOnceEitherPuzzleIsSolvedAndItsFrontLeadsToTheCards) {
    struct Case {
        const char* name;
        std::vector<std::string> solved;
        bool front;
        // Read only when the front is shown, since the loop moves on before the tap otherwise.
        bool cardViewAfterTap;
    };
    const Case cases[] = {
        {"neither solved", {}, false, false},
        {"the box solved", {"Box"}, true, true},
        {"both solved", {"Box", "Cards"}, true, false},
        {"only the cards solved", {"Cards"}, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case needs its own world and record; otherwise the puzzles solved in one row would
        // carry over into the next.
        Restart();
        Record().thisTheStatusOfPuzzles.ListUnlockedPuzzleID = k.solved;
        Build({});
        auto* cards = c->GetObject()->AddComponent<Password>();
        cards->strPuzzleId = "Cards";
        engine::Object* o = Part("Views", 0, 0, 0);
        auto* views = o->AddComponent<Puzzle42_Item>();
        views->thisMainPuzzle = cards;
        views->thisCamera = p->thisRoomCamera;
        views->auShowPuzzleUI = Clip("show");
        // Below and Front cover the same 3 x 3 area at the same spot, so which one is active
        // decides what a tap there reaches.
        engine::Object* below = Part("Below", 0, 0, 3, 3, o);
        below->AddComponent<Puzzle42Collection>()->strPuzzleId = "Box";
        views->objBelowBox = below;
        engine::Object* front = Part("Front", 0, 0, 3, 3, o);
        views->objFrontBox = front;
        engine::Object* cardView = Part("CardView", 0, 0, 0, 0, o);
        views->objMainPuzzle = cardView;
        Start();
        Enter();
        EXPECT_EQ(Shown(front), k.front);
        EXPECT_EQ(Shown(below), !k.front);
        EXPECT_FALSE(Shown(cardView));
        if (!k.front) continue;

        // Taking the count just before the tap keeps sounds from entering the room or from an
        // earlier row out of the comparison.
        const int shows = Count("show");
        Tap(front);
        EXPECT_EQ(Count("show"), shows + 1);
        // The card view replaces the front only while the cards are unsolved. Once they are solved
        // the tap still plays its sound, but the front stays.
        EXPECT_EQ(Shown(cardView), k.cardViewAfterTap);
        EXPECT_EQ(Shown(front), !k.cardViewAfterTap);
        EXPECT_FALSE(Shown(below));
    }
}

// ---- the skull cabinet

class SkullCabinetTest : public DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        water = MakeItem("water");
        skull = MakeItem("skull");
        finished = MakeItem("finished-skull");
    }
    // The cabinet's own object has no collider, so taps must go to the doors, the shelf or the
    // funnel. Like MakeBox, this reads a record that must already be written.
    void MakeCabinet() {
        Build({water, skull, finished});
        sw = c->GetObject()->AddComponent<Password>();
        sw->strPuzzleId = "Switch";
        engine::Object* o = World().CreateObject("Cabinet", p->GetObject());
        cabinet = o->AddComponent<Puzzle52>();
        cabinet->strPuzzleId = "Puzzle52";
        cabinet->isAllowSkip = true;
        cabinet->thisRoomCamera = p->thisRoomCamera;
        cabinet->thisSwitch = sw;
        // The two door looks stand side by side, one unit apart and one unit wide, so a tap at the
        // centre of one can't land on the other.
        doorShut = Part("DoorShut", -2, 0, 1, 2);
        doorOpen = Part("DoorOpen", -3, 0, 1, 2);
        auto* closet = World().CreateObject("Main", o)->AddComponent<Closet>();
        // The closet switches the same two objects that the cabinet takes as door tap targets, so
        // opening or shutting the doors also changes which one can be tapped.
        closet->thisOpenStatus.objObjectStatus = doorOpen;
        closet->thisClosetatus.objObjectStatus = doorShut;
        doorOpen->SetActive(false);
        cabinet->thisMainCloset = closet;
        cabinet->objMainDoorClose = doorShut;
        cabinet->objMainDoorOpen = doorOpen;
        cabinet->objCabinet = shelf = Part("Shelf", 0, 0, 1, 1);
        cabinet->objBlueWaterPoint = funnel = Part("Funnel", 2, 0, 1, 1);
        cabinet->objUnfinishSkull = Part("Unfinished", 0, 1, 0);
        cabinet->objFinishSkull = Part("Finished", 0, 1, 0);
        cabinet->data521BlueWater = water;
        cabinet->data523UnfinishSkull = skull;
        cabinet->data541FinishSkull = finished;
        cabinet->auOpenMainCloset = Clip("open");
        cabinet->auCloseMainCloset = Clip("close");
        // The film's event names the component Puzzle52 on this same object, and its call at 1 s
        // is what solves the cabinet. The film must therefore sit on the cabinet's object.
        film = MakeFilm(o, "Puzzle52", {"SetProcessFinish"});
        cabinet->thisPlayfilm = film;
        Start();
        Enter();
    }
    bool DoorsOpen() const { return cabinet->isMainCloset(); }
    /// The unfinished skull in, the doors shut again, the water poured: the film runs.
    void Pour() {
        // Needs a fresh cabinet with water and skull in the inventory. The order matters: the
        // skull goes in only through open doors and the water only with them shut, so the doors
        // are tapped twice.
        sw->UNLOCKED(true);
        Tap(doorShut);
        Select(skull);
        Tap(shelf);
        Tap(doorOpen);
        Select(water);
        Tap(funnel);
    }

    std::shared_ptr<CollectionItemData> water, skull, finished;
    Password* sw = nullptr;
    Puzzle52* cabinet = nullptr;
    PlayFilm* film = nullptr;
    engine::Object *doorShut = nullptr, *doorOpen = nullptr, *shelf = nullptr, *funnel = nullptr;
};

TEST_F(SkullCabinetTest, DeadUntilTheSwitchThenSkullWithTheDoorsOpenAndWaterWithThemShut) {
    engine::LogCapture log;
    Hold({"water", "skull"});
    MakeCabinet();
    Tap(doorShut);
    EXPECT_FALSE(DoorsOpen()) << "the switch puzzle is not solved";
    sw->UNLOCKED(true);

    Select(water);
    Tap(funnel);
    EXPECT_FALSE(water->IS_USED()) << "no pouring before the cracked skull is on its shelf";
    Tap(doorShut);
    EXPECT_TRUE(DoorsOpen());
    EXPECT_EQ(Count("open"), 1);
    // Select clicks an item only if it isn't chosen yet, so repeating it is harmless when the
    // water is still selected from the refused try.
    Select(water);
    Tap(funnel);
    EXPECT_FALSE(water->IS_USED()) << "no pouring with the doors open";
    Select(skull);
    Tap(shelf);
    EXPECT_TRUE(skull->IS_USED());
    EXPECT_TRUE(cabinet->isUnfinishSkullActive());
    Tap(doorOpen);
    EXPECT_FALSE(DoorsOpen());
    EXPECT_EQ(Count("close"), 1);

    EXPECT_FALSE(log.Contains("Play film...."));
    Select(water);
    Tap(funnel);
    EXPECT_TRUE(water->IS_USED());
    EXPECT_EQ(log.Count("Play film...."), 1);
    EXPECT_TRUE(film->IS_PLAYING());
    // The film lasts 1 s, so 1.2 s carries it past its closing event. It then rests on its last
    // picture instead of rewinding.
    harness->StepSeconds(1.2);
    EXPECT_TRUE(cabinet->UNLOCKED());
    EXPECT_TRUE(cabinet->isFinishSkullActive());
    EXPECT_FALSE(cabinet->isUnfinishSkullActive());
    EXPECT_TRUE(AtEndPicture());
    EXPECT_FALSE(film->IS_PLAYING());

    // Solved: any tap opens the doors, the next one hands over the finished skull.
    Tap(funnel);
    EXPECT_TRUE(DoorsOpen());
    EXPECT_FALSE(finished->IS_COLLECTED());
    Tap(shelf);
    EXPECT_TRUE(finished->IS_COLLECTED());
    EXPECT_FALSE(cabinet->isFinishSkullActive());
}

TEST_F(SkullCabinetTest, OnEachVisitTheCabinetShowsWhatWasSavedAndALeftFilmStartsOver) {
    struct Case {
        const char* name;
        std::function<void()> before;
        bool solved, finishedShown, endPicture, playing;
    };
    const Case cases[] = {
        {"left in the middle of its film",
         [this] {
             Pour();
             // At 0.6 s the mark, due at 0.5 s, is already visible but the film hasn't ended. A
             // film that resumed on return would show the end picture, which the row rules out.
             harness->StepSeconds(0.6);
         },
         false, false, false, true},
        {"skipped", [this] { cabinet->Skip(); }, true, true, true, false},
        {"solved and the skull taken",
         [this] {
             // Throws away the cabinet the loop has just built, so the solved state can come only
             // from the record. The finished skull is listed as collected, which is why it must
             // not be shown again.
             Restart();
             Record().thisTheStatusOfPuzzles.ListUnlockedPuzzleID = {"Switch", "Puzzle52"};
             Hold({"finished-skull"});
             MakeCabinet();
         },
         true, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Restart();
        Hold({"water", "skull"});
        MakeCabinet();
        k.before();
        Leave();
        Enter();
        EXPECT_EQ(cabinet->UNLOCKED(), k.solved);
        EXPECT_EQ(cabinet->isFinishSkullActive(), k.finishedShown);
        EXPECT_EQ(AtEndPicture(), k.endPicture);
        EXPECT_EQ(film->IS_PLAYING(), k.playing);
        if (!k.playing) continue;
        // From the start: the film's events solve it a full film later.
        EXPECT_TRUE(cabinet->isUnfinishSkullActive());
        // Had the film gone on from 0.6 s, it would have solved the cabinet 0.4 s after the
        // return. Unsolved at 0.9 s and solved by 1.2 s means it ran in full again.
        harness->StepSeconds(0.9);
        EXPECT_FALSE(cabinet->UNLOCKED());
        harness->StepSeconds(0.3);
        EXPECT_TRUE(cabinet->UNLOCKED());
        EXPECT_TRUE(cabinet->isFinishSkullActive());
    }
}

}  // namespace
