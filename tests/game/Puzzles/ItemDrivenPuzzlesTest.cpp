/*
 * Plays a cooker, a television, a bird and a pair of picture frames through taps with selected
 * items, and checks what they accept, show, save and restore. Each fixture builds its device
 * between Build and Start and then enters P, with the record written beforehand. Progress lives in
 * two stores, the player record and the engine settings, so the tests restart the game, or kill it
 * in mid-write, to check that the two still agree. Films last one second and act through events at
 * their end, which is why the waits cluster around 0.6, 0.9 and 1.2 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/LogCapture.h"
#include "engine/media/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Module/Puzzles/Puzzle23_Tv.h"
#include "game/Module/Puzzles/Puzzle24.h"
#include "game/Module/Puzzles/Puzzle26.h"
#include "game/Module/Puzzles/Puzzle33.h"
#include "game/Module/Puzzles/Puzzle33_Pic.h"
#include "tests/game/Puzzles/DeviceFixture.h"

namespace {

using gameplay_test::DeviceFixture;

// ---- the cooker

class CookerTest : public DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        pot = MakeItem("pot");
        spice = MakeItem("spice");
        bowl = MakeItem("bowl");
        blood = MakeItem("blood");
    }
    void MakeCooker() {
        Build({pot, spice, bowl, blood});
        engine::Object* o = World().CreateObject("Cooker", p->GetObject());
        cooker = o->AddComponent<Puzzle24>();
        cooker->strPuzzleId = "Puzzle24";
        cooker->thisRoomCamera = p->thisRoomCamera;
        cooker->thisPotData = pot;
        cooker->thisEmptyBowData = bowl;
        cooker->thisBloodBowData = blood;
        // The pot is both a part and thisPotData, the item that has to go in before the others.
        // Parts and their pictures are matched by index.
        cooker->thisPartManager.ARRAY_COLLECTION_ITEM_DATA = {pot, spice};
        cooker->thisPartManager.ARRAY_OBJ_PART_OF_ITEM = {Part("PotIn", -1, 1, 0),
                                                          Part("SpiceIn", 1, 1, 0)};
        // Only the power button and the kitchen have colliders. The fire and the two looks get
        // width 0, so they can't catch a tap.
        cooker->objPowerButton = power = Part("Power", -3, -2);
        cooker->objKitchen = kitchen = Part("Kitchen", 0, 0, 2, 1);
        cooker->objFire = Part("Fire", 0, -1, 0);
        cooker->objTurnOn = Part("LookOn", -3, -3, 0);
        cooker->objTurnOff = Part("LookOff", -3, -3, 0);
        cooker->auFireOn = Clip("fire-on");
        cooker->auFireOff = Clip("fire-off");
        // Both calls are due at 1 s, in this order: cooking is finished first, then the puzzle is
        // checked.
        cooker->thisCookingFilm = film = MakeFilm(o, "Puzzle24", {"CookingFinish", "CheckFinish"});
        Start();
        Enter();
    }
    // Requires the two looks to agree, so a cooker showing both at once doesn't count as lit.
    bool Lit() const { return Shown(cooker->objTurnOn.Get()) && !Shown(cooker->objTurnOff.Get()); }

    std::shared_ptr<CollectionItemData> pot, spice, bowl, blood;
    Puzzle24* cooker = nullptr;
    PlayFilm* film = nullptr;
    engine::Object* power = nullptr;
    engine::Object* kitchen = nullptr;
};

// The log capture spans both runs, so the False line belongs to the uncooked start and the True
// line to the restart at the end.
TEST_F(CookerTest, CooksOnceThePotAndThenThePartsAreInAndTurnsTheEmptyBowlIntoBlood) {
    engine::LogCapture log;
    Hold({"pot", "spice", "bowl"});
    MakeCooker();
    EXPECT_EQ(log.Count("isCookingFinished: False"), 1);
    EXPECT_FALSE(cooker->isTurnOn());
    EXPECT_FALSE(Lit());

    // Fire before the parts: only the fire sounds.
    Tap(power);
    EXPECT_TRUE(cooker->isTurnOn());
    EXPECT_TRUE(Lit());
    EXPECT_FALSE(film->IS_PLAYING());
    Tap(power);
    EXPECT_FALSE(cooker->isTurnOn());
    EXPECT_EQ(Count("fire-on"), 1);
    EXPECT_EQ(Count("fire-off"), 2) << "entering the room sets the fire too, with its sound";

    // The pot goes in first; anything before it is refused.
    Select(spice);
    Tap(kitchen);
    EXPECT_FALSE(spice->IS_USED());
    Select(pot);
    Tap(kitchen);
    EXPECT_TRUE(pot->IS_USED());
    EXPECT_TRUE(Shown(cooker->thisPartManager.ARRAY_OBJ_PART_OF_ITEM[0].Get()));
    Select(spice);
    Tap(kitchen);
    EXPECT_TRUE(cooker->thisPartManager.isComplete());

    // With every part in the fire starts the film; turning it off rewinds it.
    Tap(power);
    EXPECT_TRUE(film->IS_PLAYING());
    // The mark appears at 0.5 s, so at 0.6 s the film shows its end picture while still running.
    // That makes the rewind after the next tap visible.
    harness->StepSeconds(0.6);
    EXPECT_TRUE(AtEndPicture());
    Tap(power);
    EXPECT_FALSE(film->IS_PLAYING());
    EXPECT_FALSE(AtEndPicture());
    // Cooking is saved only at the end of the film; an interrupted run leaves the setting at 0.
    EXPECT_EQ(engine::Settings::GetInt(Puzzle24::strID), 0);

    Tap(power);
    harness->StepSeconds(1.2);
    // The key is spelled out instead of taken from strID, so the name that saved progress is
    // stored under is checked too.
    EXPECT_EQ(engine::Settings::GetInt("puzzle24cook"), 1);
    EXPECT_TRUE(cooker->isCookingFinished());
    EXPECT_TRUE(cooker->UNLOCKED());

    // Cooked: the kitchen takes only the empty bowl and gives the bowl of blood for it.
    Tap(kitchen);
    EXPECT_FALSE(blood->IS_COLLECTED());
    Select(bowl);
    Tap(kitchen);
    EXPECT_TRUE(bowl->IS_USED());
    EXPECT_TRUE(blood->IS_COLLECTED());
    EXPECT_EQ(VisibleSlots(), std::vector<std::string>{"blood"});

    // A new run finds it cooked: lit, on the film's last picture, not cooking again.
    Restart();
    // Reloading makes the cooked state come back from the stored settings, not from values still
    // in memory.
    engine::Settings::Reload();
    MakeCooker();
    EXPECT_EQ(log.Count("isCookingFinished: True"), 1);
    EXPECT_TRUE(Lit());
    EXPECT_TRUE(AtEndPicture());
    EXPECT_FALSE(film->IS_PLAYING());
    EXPECT_TRUE(cooker->UNLOCKED());
}

// Cooked and solved in the same frame; killed in it, the next run still finds it solved.
TEST_F(CookerTest, AKillInTheFrameItCooksLeavesItCookedAndSolved) {
    // With both parts recorded as used they are already in the cooker, so a single tap on the
    // power button starts the film.
    Used({"pot", "spice"});
    MakeCooker();
    Tap(power);
    // Stops at the first frame that shows the cooked setting. The limit of 200 frames turns a film
    // that never finishes into a failed assertion instead of an endless loop.
    for (int i = 0; i < 200 && engine::Settings::GetInt(Puzzle24::strID) != 1; ++i) harness->Step();
    ASSERT_EQ(engine::Settings::GetInt(Puzzle24::strID), 1);
    // No frame is stepped before the kill, so a solved state put off to a later frame would be
    // lost here.
    KilledRestart();
    MakeCooker();
    EXPECT_TRUE(cooker->isCookingFinished());
    EXPECT_TRUE(cooker->UNLOCKED());
}

TEST_F(CookerTest, LeavingInTheMiddleOfTheFilmRewindsItAndTheCookerComesBackOff) {
    Used({"pot", "spice"});
    MakeCooker();
    Tap(power);
    harness->StepSeconds(0.6);
    // Confirms that the film was past its mark before leaving; without that, the rewound picture
    // after the return would prove nothing.
    ASSERT_TRUE(AtEndPicture());
    Leave();
    EXPECT_FALSE(film->IS_PLAYING());
    Enter();
    EXPECT_FALSE(AtEndPicture());
    EXPECT_FALSE(Lit());
    EXPECT_FALSE(cooker->isCookingFinished());
    // And it cooks from the start when lit again.
    Tap(power);
    // At 0.9 s a film resumed from 0.6 s would long have ended. Still being unsolved shows that it
    // began again from its first picture.
    harness->StepSeconds(0.9);
    EXPECT_FALSE(cooker->UNLOCKED());
    harness->StepSeconds(0.3);
    EXPECT_TRUE(cooker->UNLOCKED());
}

// ---- the television

class TelevisionTest : public DeviceFixture {
  protected:
    void MakeTv() {
        Build({});
        engine::Object* o = World().CreateObject("Tv", p->GetObject());
        tv = o->AddComponent<Puzzle23_Tv>();
        tv->strPuzzleId = "Puzzle23";
        tv->isAllowSkip = true;
        tv->thisRoomCamera = p->thisRoomCamera;
        tv->objButtonPower = button = Part("Button", 2, -2);
        // The screen has a collider but is not given to the set, so a tap on it checks that only
        // the button switches the power.
        screen = Part("Screen", -1, 0, 2, 2);
        tv->objPowerOn = Part("On", -1, 0, 0);
        tv->objPowerOff = Part("Off", -1, 0, 0);
        tv->thisFinalCloset = MakeCloset("Closet", o);
        // The film calls Explosion on the set's own object after 1 s; this opens the closet and
        // solves the puzzle.
        film = MakeFilm(o, "Puzzle23_Tv", {"Explosion"});
        tv->thisPlayfilm = film;
        Start();
        Enter();
    }
    bool On() const { return Shown(tv->objPowerOn.Get()) && !Shown(tv->objPowerOff.Get()); }
    bool ClosetOpen() const { return tv->thisFinalCloset->isOpening(); }

    Puzzle23_Tv* tv = nullptr;
    PlayFilm* film = nullptr;
    engine::Object* button = nullptr;
    engine::Object* screen = nullptr;
};

TEST_F(TelevisionTest, ThePowerButtonRunsTheFilmWhoseExplosionOpensTheClosetAndSolvesIt) {
    MakeTv();
    EXPECT_FALSE(On());
    EXPECT_FALSE(ClosetOpen());
    Tap(screen);
    EXPECT_FALSE(tv->IS_TV_POWER());

    Tap(button);
    EXPECT_TRUE(On());
    EXPECT_TRUE(film->IS_PLAYING());
    harness->StepSeconds(0.4);
    Tap(button);  // already on: the film goes on, not from the start
    // The film now stands at 0.7 s, past the mark. Had the second tap restarted it, it would be at
    // 0.3 s with the mark still hidden.
    harness->StepSeconds(0.3);
    EXPECT_TRUE(AtEndPicture());
    EXPECT_FALSE(tv->UNLOCKED());
    harness->StepSeconds(0.4);
    EXPECT_TRUE(ClosetOpen());
    EXPECT_TRUE(tv->UNLOCKED());
}

TEST_F(TelevisionTest, OnEachVisitTheSetShowsWhatWasSavedIncludingASkip) {
    struct Case {
        const char* name;
        std::function<void()> before;
        bool on, closetOpen, endPicture;
    };
    // A skipped set comes back with its closet open and the film on its last picture but the power
    // off, while one solved through the record comes back on. An interrupted film leaves nothing
    // behind.
    const Case cases[] = {
        {"left in the middle of its film",
         [this] {
             Tap(button);
             harness->StepSeconds(0.6);
         },
         false, false, false},
        {"skipped", [this] { tv->Skip(); }, false, true, true},
        {"solved before this run",
         [this] {
             // Replaces the set built by the loop, so what is shown next depends on the record
             // alone.
             Restart();
             Record().thisTheStatusOfPuzzles.ListUnlockedPuzzleID = {"Puzzle23"};
             MakeTv();
         },
         true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MakeTv();
        c.before();
        Leave();
        Enter();
        EXPECT_EQ(On(), c.on);
        EXPECT_EQ(ClosetOpen(), c.closetOpen);
        EXPECT_EQ(AtEndPicture(), c.endPicture);
        // Holds for each row: coming back may set a picture, but it never starts the film by
        // itself.
        EXPECT_FALSE(film->IS_PLAYING());
    }
}

// ---- the bird

using BirdTest = DeviceFixture;

TEST_F(BirdTest, TheBirdTakesOnlyItsOwnItemsSingsAtEveryTapAndIsSolvedWithAllOfThem) {
    auto seed = MakeItem("seed");
    auto worm = MakeItem("worm");
    auto key = MakeItem("key");
    // The seed counts as given in an earlier run, so the bird shows it from the start and lacks
    // only the worm.
    Used({"seed"});
    Hold({"worm", "key"});
    Build({seed, worm, key});
    engine::Object* o = Part("Bird", 0, 0, 2, 2);
    auto* bird = o->AddComponent<Puzzle26>();
    bird->strPuzzleId = "Puzzle26";
    bird->auBirdSound = Clip("tweet");
    bird->thisPartManager.ARRAY_COLLECTION_ITEM_DATA = {seed, worm};
    bird->thisPartManager.ARRAY_OBJ_PART_OF_ITEM = {Part("Seed", -1, 2, 0), Part("Worm", 1, 2, 0)};
    Start();
    Enter();
    EXPECT_TRUE(Shown(bird->thisPartManager.ARRAY_OBJ_PART_OF_ITEM[0].Get()));
    EXPECT_FALSE(Shown(bird->thisPartManager.ARRAY_OBJ_PART_OF_ITEM[1].Get()));

    // A tap with nothing selected and one with a foreign item both make the bird sing, which gives
    // the two sounds counted below.
    Tap(o);
    Select(key);
    Tap(o);
    EXPECT_FALSE(key->IS_USED());
    EXPECT_FALSE(bird->UNLOCKED());
    EXPECT_EQ(Count("tweet"), 2);

    Select(worm);
    Tap(o);
    EXPECT_TRUE(worm->IS_USED());
    EXPECT_TRUE(bird->UNLOCKED());
    // The tap that solves the puzzle still sings; the silence begins with the next one.
    EXPECT_EQ(Count("tweet"), 3);
    Tap(o);
    EXPECT_EQ(Count("tweet"), 3) << "a solved bird no longer answers";
}

// ---- the picture frames

class FramesTest : public DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        owl = MakeItem("owl");
        ship = MakeItem("ship");
        key = MakeItem("key");
        // The sprites carry no image. The tests compare them by pointer, so separate objects are
        // enough to tell the pictures apart.
        owlPicture = engine::SpriteAsset::Of(nullptr);
        shipPicture = engine::SpriteAsset::Of(nullptr);
    }
    void MakeFrames() {
        Build({owl, ship, key});
        engine::Object* o = World().CreateObject("Frames", p->GetObject());
        frames = o->AddComponent<Puzzle33>();
        frames->strPuzzleId = "Puzzle33";
        // Ties each item to the sprite a frame shows for it. The key is left out on purpose, to
        // serve as an item without a picture.
        frames->LIST_SPITER_MANAGER = {{owl, owlPicture}, {ship, shipPicture}};
        // The frames copy the puzzle pointer when they are made, so the puzzle component has to
        // exist first.
        left = MakeFrame("Left", -2, "frame-left", owl);
        right = MakeFrame("Right", 2, "frame-right", ship);
        frames->LIST_PIC = {left, right};
        Start();
        Enter();
    }
    Puzzle33_Pic* MakeFrame(const std::string& name, float x, const std::string& id,
                            const std::shared_ptr<CollectionItemData>& answer) {
        engine::Object* o = Part(name, x, 0, 1.5f, 2);
        auto* frame = o->AddComponent<Puzzle33_Pic>();
        frame->thisPuzzle = frames;
        // This id is the settings key under which the frame stores the id of its picture, so it
        // must differ from frame to frame.
        frame->strID = id;
        frame->thisCorrectPicData = answer;
        frame->thisContent = o->AddComponent<engine::SpriteRenderer>();
        frame->thisItemContent =
            Part("Tag", 0, -1.2f, 0, 0, o)->AddComponent<engine::SpriteRenderer>();
        frame->auAddPic = Clip("hang");
        frame->auRemovePic = Clip("unhang");
        return frame;
    }
    /// What the frame shows, in both its renderers.
    static std::shared_ptr<const engine::SpriteAsset> Showing(const Puzzle33_Pic* frame) {
        // The two renderers must show the same sprite. A mismatch is reported here, so callers
        // need to check only the returned one.
        EXPECT_EQ(frame->thisContent->sprite, frame->thisItemContent->sprite);
        return frame->thisContent->sprite;
    }

    std::shared_ptr<CollectionItemData> owl, ship, key;
    std::shared_ptr<const engine::SpriteAsset> owlPicture, shipPicture;
    Puzzle33* frames = nullptr;
    Puzzle33_Pic* left = nullptr;
    Puzzle33_Pic* right = nullptr;
};

TEST_F(FramesTest, AnItemWithoutAPictureStaysOutAWrongPictureComesBackAndTheRightOnesSolve) {
    Hold({"owl", "ship", "key"});
    MakeFrames();

    Select(key);
    Tap(left->GetObject());
    EXPECT_EQ(left->PIC_DATA(), nullptr);
    EXPECT_EQ(Showing(left), nullptr);
    EXPECT_FALSE(key->IS_USED());
    EXPECT_TRUE(key->IS_COLLECTED());
    // The default "unset" tells a stored empty string from a key that was never written: here the
    // frame has stored that it is empty.
    EXPECT_EQ(engine::Settings::GetString("frame-left", "unset"), "");

    Select(ship);
    Tap(left->GetObject());
    EXPECT_EQ(left->PIC_DATA(), ship);
    EXPECT_EQ(Showing(left), shipPicture);
    EXPECT_TRUE(ship->IS_USED());
    EXPECT_EQ(engine::Settings::GetString("frame-left"), "ship");
    EXPECT_FALSE(frames->UNLOCKED());

    // Tapped again, the frame gives its picture back.
    Tap(left->GetObject());
    EXPECT_EQ(left->PIC_DATA(), nullptr);
    EXPECT_EQ(Showing(left), nullptr);
    EXPECT_TRUE(ship->IS_COLLECTED());
    EXPECT_FALSE(ship->IS_USED());
    EXPECT_EQ(engine::Settings::GetString("frame-left"), "");
    // Two hang sounds stand against one picture hung so far, so the sound alone doesn't prove that
    // a picture went in.
    EXPECT_EQ(Count("hang"), 2);
    EXPECT_EQ(Count("unhang"), 1);

    Select(owl);
    Tap(left->GetObject());
    // The left frame now holds its right picture, but the right one is still empty, so one correct
    // frame is not enough.
    EXPECT_FALSE(frames->UNLOCKED());
    Select(ship);
    Tap(right->GetObject());
    EXPECT_TRUE(frames->UNLOCKED());
    Tap(right->GetObject());
    EXPECT_EQ(right->PIC_DATA(), ship) << "a solved puzzle keeps its pictures";
}

TEST_F(FramesTest, TheFramesKeepTheirPicturesAfterARestart) {
    Hold({"owl", "ship"});
    MakeFrames();
    // The pictures are hung the wrong way round on purpose. That leaves the puzzle unsolved, so
    // the frames still give them back after the restart.
    Select(ship);
    Tap(left->GetObject());
    Select(owl);
    Tap(right->GetObject());
    ASSERT_EQ(left->PIC_DATA(), ship);

    Restart();
    engine::Settings::Reload();
    MakeFrames();
    EXPECT_EQ(left->PIC_DATA(), ship);
    EXPECT_EQ(Showing(left), shipPicture);
    EXPECT_EQ(right->PIC_DATA(), owl);
    EXPECT_EQ(Showing(right), owlPicture);
    // The used list follows the order of hanging, ship first, and not the order of the frames or
    // of the inventory.
    EXPECT_EQ(Record().ListPlayerUsedItem, (std::vector<std::string>{"ship", "owl"}));

    // Swapped over, they solve.
    Tap(left->GetObject());
    Tap(right->GetObject());
    Select(owl);
    Tap(left->GetObject());
    Select(ship);
    Tap(right->GetObject());
    EXPECT_TRUE(frames->UNLOCKED());
}

// A frame keeps its picture in the settings, the inventory is the player record: killed in the
// frame a picture is hung or taken back, at any point of the writes the background writer was
// given, the next run finds it in the frame or in the inventory, never in neither.
TEST_F(FramesTest, AKillInTheFrameOfAHangOrATakeLeavesThePictureInOnePlace) {
    Hold({"owl", "ship"});
    MakeFrames();
    ASSERT_TRUE(data->WritePlayerData());  // the pictures were saved when they were picked up
    auto somewhere = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const bool hung = left->PIC_DATA() == ship;
        const auto& held = Record().ListPlayerCollectionItem;
        const bool inInventory = std::find(held.begin(), held.end(), "ship") != held.end();
        // Either place will do, and finding the picture in both would pass as well; what must not
        // happen is losing it.
        EXPECT_TRUE(hung || inInventory) << "the picture is in neither place";
    };
    // Killed right after the frame that took the tap, before the next one: each state the
    // writer can be stopped in, the last one with all its writes made.
    auto tapAndKill = [&](const std::string& what) {
        const std::vector<std::filesystem::path> states = KillStates([&] {
            // Calls the harness directly, because the fixture's Tap steps one more frame and would
            // let later writes into the states.
            harness->Tap(p->thisRoomCamera->WorldToScreenPoint(
                left->GetObject()->GetTransform()->Position()));
        });
        // The first state is the one before any write, so at least two are needed to show that the
        // tap wrote something. Three states would be reported as 0, 1 and 2 of 2 writes.
        EXPECT_GE(states.size(), 2u) << "the tap gave the writer nothing";
        for (std::size_t i = 0; i < states.size(); ++i) {
            // Each pass rebuilds the scene, so left points to the frame of the state under test.
            // The loop ends on the state with its writes complete, and the test continues from
            // there.
            RestartOn(states[i]);
            MakeFrames();
            somewhere(what + ", killed after " + std::to_string(i) + " of " +
                      std::to_string(states.size() - 1) + " writes");
        }
    };
    Select(ship);
    tapAndKill("hung");
    // The second half needs the ship in the frame, since the same tap then takes it back instead
    // of hanging it.
    ASSERT_EQ(left->PIC_DATA(), ship);
    harness->Step();  // the record without the picture is written
    // Empties the writer's queue first, so the states gathered next hold only the writes of the
    // take-back.
    ASSERT_TRUE(engine::StoreWriter::Flush());

    tapAndKill("taken back");
    // In the last state the take-back is complete, so the frame must no longer hold the ship.
    EXPECT_NE(left->PIC_DATA(), ship);
}

}  // namespace
