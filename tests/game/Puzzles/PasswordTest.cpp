/*
 * Checks what puzzles share through their Password base: solving, saving, the delayed finish,
 * skipping, resetting and finding the piece under the pointer. BuildHouse makes a main room and a
 * puzzle room under one room manager, and tests move between them with Load and advance time with
 * the harness. Solving updates the flag and the player's record before listeners hear of it, and a
 * second later runs the finish hook and, if asked for, the way back. Later tests add the gameplay
 * layout and the skip popup, which read the same puzzle.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/services/Analytics.h"
#include "game/Manager/TheFirebaseManager.h"
#include "game/Module/Password.h"
#include "game/Popups/SkipPuzzle.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;
using PE = TheEventManager::PASSWORD_EVENTS;

/// A puzzle that counts its after-finish hook and its presses on pieces.
class ProbePuzzle : public Password {
  public:
    int finishes = 0;
    std::vector<std::string> pressed;
    void SetFinish() override { ++finishes; }
    // Asks about the lock first, so that presses on a solved puzzle leave no trace. A press on
    // empty space gives a null piece and is not recorded.
    void OnUpdate() override {
        if (IsInputLocked()) return;
        if (engine::Object* piece = GetPressedObject()) pressed.push_back(piece->Name());
    }
};

class PasswordTest : public GameplayFixture {
  protected:
    /// Main room A at x 0, puzzle room P at x 30 holding puzzle "P7"; the game starts in A.
    void BuildHouse(bool withGameplay = false) {
        // Needed by tests that use the layout's buttons or the start-up period; the others run
        // with rooms alone.
        if (withGameplay) BuildGameplay({});
        engine::Object* holder = World().CreateObject("Rooms");
        // Creation is held back until the rooms, the puzzle and the manager are all wired, so none
        // of them starts with its neighbours half built.
        auto hold = World().HoldCreation();
        a = MakeRoom("A", holder);
        p = MakeRoom<PuzzleRoom>("P7", holder, {30, 0, 0});
        puzzle = p->GetObject()->AddComponent<ProbePuzzle>();
        // Run by hand because the puzzle's room is not active yet; the tests rely on the id being
        // P7, the name given to its room.
        puzzle->RegPuzzleID();
        puzzle->auUnlock = Clip("unlock");
        puzzle->auReset = Clip("reset");
        manager = MakeRoomManager(holder, {a, p});
        hold.Release();
        harness->Step();
    }
    // Called after BuildHouse by the tests that need it, so that events holds just what their own
    // steps cause.
    void Listen() {
        TheEventManager::OnPasswordEvent.Subscribe(
            engine::HandlerKey{this, "password"},
            [this](PE e, Password* pw) {
                // What a listener sees: the flag and the record already updated.
                events.push_back({e, pw, pw->UNLOCKED(),
                                  Record().thisTheStatusOfPuzzles.GetUnlocked(pw->strPuzzleId)});
            },
            life);
    }
    // The two flags are copied during the event. Read afterwards they would show the final state
    // and could not prove that the puzzle was updated before its listeners were told.
    struct Seen {
        PE event;
        Password* password;
        bool flag;
        bool recorded;
    };

    Room* a = nullptr;
    PuzzleRoom* p = nullptr;
    ProbePuzzle* puzzle = nullptr;
    TheRoomManager* manager = nullptr;
    std::vector<Seen> events;
    // Handed to Subscribe with the handler, which captures this fixture and so must not run after
    // the fixture is gone.
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

TEST_F(PasswordTest, UnlockingRunsTheSequenceOnceAndNeverLocksAgain) {
    BuildHouse();
    Listen();
    engine::LogCapture log;
    EXPECT_EQ(puzzle->strPuzzleId, "P7");
    EXPECT_FALSE(puzzle->UNLOCKED());

    // Locking a puzzle that is still locked changes nothing, so there is no event and no save.
    puzzle->UNLOCKED(false);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(data->IsWritePending());

    puzzle->UNLOCKED(true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, PE::unlocked);
    EXPECT_EQ(events[0].password, puzzle);
    EXPECT_TRUE(events[0].flag);
    EXPECT_TRUE(events[0].recorded);
    EXPECT_TRUE(data->IsWritePending());
    EXPECT_EQ(Count("unlock"), 1);
    // With the first save out of the way, a write pending later on could only come from the
    // repeated calls.
    harness->Step();  // the save is written
    EXPECT_FALSE(data->IsWritePending());

    // Again, and an attempt to lock: nothing more (the record's toggle is not reached).
    puzzle->UNLOCKED(true);
    puzzle->UNLOCKED(false);
    EXPECT_TRUE(puzzle->UNLOCKED());
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(data->IsWritePending());
    EXPECT_EQ(Count("unlock"), 1);
    EXPECT_EQ(log.Count("UNLOCKED"), 1);
    EXPECT_EQ(Record().thisTheStatusOfPuzzles.ListUnlockedPuzzleID, std::vector<std::string>{"P7"});

    // The after-finish hook runs once, a second later; without the way-back flag the player
    // stays in the puzzle room.
    manager->Load(p);
    // The second counts from the unlock: 0.9 is just short of it, and the 0.2 that follows passes
    // it.
    harness->StepSeconds(0.9);
    EXPECT_EQ(puzzle->finishes, 0);
    harness->StepSeconds(0.2);
    EXPECT_EQ(puzzle->finishes, 1);
    harness->StepSeconds(2);
    EXPECT_EQ(puzzle->finishes, 1);
    EXPECT_EQ(manager->CURRENT_ROOM(), p);
}

TEST_F(PasswordTest, TheFlagComesFromTheRecordWhenThePuzzleIsCreated) {
    // Has to be in the record before the house is built, because the puzzle takes its flag from
    // there when it is created.
    Record().thisTheStatusOfPuzzles.ListUnlockedPuzzleID = {"P7"};
    BuildHouse();
    // P7 is authored inactive: its puzzle is created with the room's first visit.
    manager->Load(p);
    harness->Step();
    EXPECT_TRUE(puzzle->UNLOCKED());
    // A solved puzzle refuses a reset, so its answer cannot be undone from the layout.
    EXPECT_FALSE(puzzle->IS_ALLOW_RESET());
    Listen();
    puzzle->UNLOCKED(true);
    // The flag was restored from the record, so unlocking counts as a repeat: listeners hear
    // nothing and the id is not added twice.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Record().thisTheStatusOfPuzzles.ListUnlockedPuzzleID, std::vector<std::string>{"P7"});
}

TEST_F(PasswordTest, SolvingReturnsToThePreviousMainRoomOneSecondLater) {
    BuildHouse();
    puzzle->isTurnBakPreviousRoomAfterFinish = true;
    manager->Load(p);
    harness->Step();
    puzzle->UNLOCKED(true);
    // Checked on both sides of the second: still in the puzzle room at 0.95, back in A at about
    // 1.05.
    harness->StepSeconds(0.95);
    EXPECT_EQ(manager->CURRENT_ROOM(), p);
    harness->StepSeconds(0.1);
    EXPECT_EQ(manager->CURRENT_ROOM(), a);

    // Nothing tracked to go back to: the puzzle stays where it is.
    Restart();
    // Replaces the room, puzzle and manager pointers, which belonged to the world before the
    // restart.
    BuildHouse();
    puzzle->isTurnBakPreviousRoomAfterFinish = true;
    manager->Load(p);
    // Cleared after the load, so that moving into the puzzle room cannot fill it again.
    manager->ListTrackingRoomOfPlayer.clear();
    harness->Step();
    puzzle->UNLOCKED(true);
    harness->StepSeconds(1.5);
    EXPECT_EQ(manager->CURRENT_ROOM(), p);

    // Back pressed within the second: the way back does not lead into the puzzle room again.
    Restart();
    BuildHouse();
    puzzle->isTurnBakPreviousRoomAfterFinish = true;
    manager->Load(p);
    harness->Step();
    puzzle->UNLOCKED(true);
    harness->StepSeconds(0.3);
    puzzle->HideUI();
    harness->StepSeconds(0.1);
    ASSERT_EQ(manager->CURRENT_ROOM(), a);
    // Runs to about 1.9 seconds after solving, well past the moment of the timed return, which
    // must find the player already in A and leave them there.
    harness->StepSeconds(1.5);
    EXPECT_EQ(manager->CURRENT_ROOM(), a);
}

TEST_F(PasswordTest, SkipSolvesOnceButClicksAndReportsEveryTime) {
    engine::Object* firebaseObject = World().CreateObject("Firebase");
    auto* firebase = firebaseObject->AddComponent<TheFirebaseManager>();
    firebase->app = &engine::Analytics::Default();
    firebase->isFirebaseInitialized = true;
    // The default analytics object is shared with other tests, so it is emptied here and again at
    // the end to keep the counts apart.
    engine::Analytics::Default().Clear();
    BuildHouse();
    Listen();

    puzzle->Skip();
    EXPECT_TRUE(puzzle->UNLOCKED());
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(Count("ui_click"), 1);
    // Writes the save of the first skip; otherwise the check for a second save would see the first
    // one still waiting.
    harness->Step();
    puzzle->Skip();
    EXPECT_EQ(events.size(), 1u) << "no second event";
    EXPECT_FALSE(data->IsWritePending()) << "no second save";
    EXPECT_EQ(Count("ui_click"), 2);
    EXPECT_EQ(Count("unlock"), 1);
    const auto sent = engine::Analytics::Default().Events();
    // Stops the test if the events are not there, because the lines below read the last one.
    ASSERT_EQ(engine::Analytics::Default().Count("puzzle_skip"), 2);
    EXPECT_EQ(sent.back().parameters.at(0).name, "skip");
    // The event names the puzzle by its id, so skips can be told apart by puzzle.
    EXPECT_EQ(std::get<std::string>(sent.back().parameters.at(0).value), "P7");
    engine::Analytics::Default().Clear();
}

TEST_F(PasswordTest, ResetPlaysItsSoundOnlyAfterTheStartUpPeriod) {
    BuildHouse(true);
    puzzle->ResetPuzzle();
    EXPECT_EQ(Count("reset"), 0);
    harness->StepSeconds(1.1);
    // Confirms that the start-up period is really over, so the sound below is tied to this flag
    // and not just to a second call.
    ASSERT_TRUE(gameplay->thisCountTime.isInGame);
    puzzle->ResetPuzzle();
    EXPECT_EQ(Count("reset"), 1);
}

// Which of skip and reset the puzzle layout shows: debug mode offers both on every puzzle.
TEST_F(PasswordTest, PuzzleLayoutShowsSkipAndResetAsThePuzzleAllows) {
    struct Case {
        TheDataManager::MODE mode;
        bool allowSkip, allowReset, solved;
        bool skipShown, resetShown;
    };
    using M = TheDataManager::MODE;
    // A button shows when the puzzle is unsolved and either allows it or the game is in debug
    // mode. Being solved outweighs both, as the fourth and last rows show.
    const Case cases[] = {
        {M::release, false, false, false, false, false},
        {M::release, true, false, false, true, false},
        {M::release, false, true, false, false, true},
        {M::release, true, true, true, false, false},
        {M::debug, false, false, false, true, true},
        {M::debug, false, false, true, false, false},
    };
    BuildHouse(true);
    auto& layout = gameplay->thisGameplayUI;
    engine::Object* hud = World().CreateObject("Hud");
    // Walks over the addresses of the layout's fields, so the same steps make a button and store
    // it in each of them.
    for (auto* field : {&layout.buSkipPuzzle, &layout.buResetPuzzle}) {
        engine::Object* o = World().CreateObject("Button", hud);
        o->AddComponent<engine::Image>();
        *field = o->AddComponent<engine::Button>();
    }
    harness->StepSeconds(0.6);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "debug " << (c.mode == M::debug) << " skip " << c.allowSkip << " reset "
                     << c.allowReset << " solved " << c.solved);
        data->eMode = c.mode;
        puzzle->isAllowSkip = c.allowSkip;
        puzzle->isAllowReset = c.allowReset;
        // Written to the field because UNLOCKED(false) never locks a solved puzzle again, and the
        // fifth case needs an unsolved one after the solved fourth.
        puzzle->isUnlocked = c.solved;
        // The layout decides what to show on entering the room, so the case is set up before this;
        // going back to A afterwards makes the next load a fresh entry.
        manager->Load(p);
        EXPECT_EQ(layout.thisCurrentPassword.Get(), puzzle);
        EXPECT_EQ(layout.buSkipPuzzle->GetObject()->ActiveSelf(), c.skipShown);
        EXPECT_EQ(layout.buResetPuzzle->GetObject()->ActiveSelf(), c.resetShown);
        manager->Load(a);
    }
}

TEST_F(PasswordTest, GameplayButtonsLeaveResetAndSkipThePuzzle) {
    BuildHouse(true);
    auto& layout = gameplay->thisGameplayUI;
    engine::Object* hud = World().CreateObject("Hud");
    for (auto* field :
         {&layout.buExitFromRoomPuzzle, &layout.buSkipPuzzle, &layout.buResetPuzzle}) {
        engine::Object* o = World().CreateObject("Button", hud);
        o->AddComponent<engine::Image>();
        *field = o->AddComponent<engine::Button>();
    }
    puzzle->isAllowSkip = puzzle->isAllowReset = true;
    // Past the start-up period, in which a reset is silent.
    harness->StepSeconds(1.2);
    manager->Load(p);

    layout.buResetPuzzle->Click();
    EXPECT_EQ(Count("reset"), 1);
    EXPECT_EQ(Count("ui_click"), 1);

    layout.buExitFromRoomPuzzle->Click();
    // Leaving has its own sound, so the count of ui_click stays at 1 until the skip button is
    // pressed.
    EXPECT_EQ(Count("ui_back"), 1);
    EXPECT_EQ(manager->CURRENT_ROOM(), a);

    // The skip button hands the puzzle to the skip popup, which solves it once paid for; with
    // no skip popup in the scene nothing is solved for free.
    manager->Load(p);
    layout.buSkipPuzzle->Click();
    EXPECT_FALSE(puzzle->UNLOCKED());
    // The press is heard even when there is no popup to open.
    EXPECT_EQ(Count("ui_click"), 2);
    engine::Object* popupObject = World().CreateObject("SkipPopup");
    auto* skip = popupObject->AddComponent<SkipPuzzle>();
    harness->Step();
    layout.buSkipPuzzle->Click();
    EXPECT_EQ(skip->thisPasswordToSkip.Get(), puzzle);
    // Opening the popup only hands over the puzzle; it stays locked until the popup's own Skip is
    // called.
    EXPECT_FALSE(puzzle->UNLOCKED());
    // Exactly the price, so the 0 left at the end shows that the skip was paid for in full.
    data->iPLAYER_GEM(skip->iPriceToSkip);
    skip->Skip();
    EXPECT_TRUE(puzzle->UNLOCKED());
    EXPECT_EQ(data->iPLAYER_GEM(), 0);
    // Enters the room anew: both buttons are still allowed on the puzzle, so it is the solved flag
    // that hides them.
    manager->Load(a);
    manager->Load(p);
    EXPECT_FALSE(layout.buSkipPuzzle->GetObject()->ActiveSelf());
    EXPECT_FALSE(layout.buResetPuzzle->GetObject()->ActiveSelf());
}

// Solved in its own room (with the room's return a second later): skip and reset go at once,
// and a skip popup still open on the solved puzzle closes without taking a coin.
TEST_F(PasswordTest, SolvingInItsRoomHidesSkipAndResetAndASolvedPuzzleCostsNothing) {
    BuildHouse(true);
    auto& layout = gameplay->thisGameplayUI;
    engine::Object* hud = World().CreateObject("Hud");
    for (auto* field : {&layout.buSkipPuzzle, &layout.buResetPuzzle}) {
        engine::Object* o = World().CreateObject("Button", hud);
        o->AddComponent<engine::Image>();
        *field = o->AddComponent<engine::Button>();
    }
    engine::Object* popupObject = World().CreateObject("SkipPopup");
    auto* skip = popupObject->AddComponent<SkipPuzzle>();
    puzzle->isAllowSkip = puzzle->isAllowReset = true;
    puzzle->isTurnBakPreviousRoomAfterFinish = true;
    harness->StepSeconds(1.2);
    manager->Load(p);
    // Both must be visible first, or finding them hidden after the solve would prove nothing.
    ASSERT_TRUE(layout.buSkipPuzzle->GetObject()->ActiveSelf());
    ASSERT_TRUE(layout.buResetPuzzle->GetObject()->ActiveSelf());
    layout.buSkipPuzzle->Click();
    ASSERT_EQ(skip->thisPasswordToSkip.Get(), puzzle);

    // The balance must come out of the late skip unchanged.
    data->iPLAYER_GEM(50);
    puzzle->UNLOCKED(true);  // the player's own answer
    EXPECT_FALSE(layout.buSkipPuzzle->GetObject()->ActiveSelf());
    EXPECT_FALSE(layout.buResetPuzzle->GetObject()->ActiveSelf());
    // Half a second after solving, the popup still refers to a puzzle that is now solved and the
    // return has yet to come. The 0.6 below brings the total to 1.1, past the second.
    harness->StepSeconds(0.5);  // still in the room, before its return
    EXPECT_EQ(manager->CURRENT_ROOM(), p);
    skip->Skip();
    EXPECT_EQ(data->iPLAYER_GEM(), 50);
    harness->StepSeconds(0.6);
    EXPECT_EQ(manager->CURRENT_ROOM(), a);
}

TEST_F(PasswordTest, PuzzleRoomPicksUpItsPuzzleAndHandsItTheCamera) {
    BuildHouse();
    EXPECT_EQ(p->thisPassword(), puzzle) << "found before the room is first created";
    manager->Load(p);
    EXPECT_EQ(p->_password.Get(), puzzle);
    EXPECT_EQ(puzzle->thisRoomCamera.Get(), p->thisRoomCamera.Get());

    // An authored camera is kept; a room without a puzzle says so.
    engine::LogCapture log;
    engine::Object* holder = World().CreateObject("More");
    auto hold = World().HoldCreation();
    PuzzleRoom* other = MakeRoom<PuzzleRoom>("Empty", holder);
    PuzzleRoom* authored = MakeRoom<PuzzleRoom>("Authored", holder);
    auto* own = authored->GetObject()->AddComponent<Password>();
    // Given while creation is held, so the puzzle already has a camera when its room is created.
    // It is the one of P, which differs from its own room's and so shows which of the two was
    // kept.
    own->AddCamera(p->thisRoomCamera.Get());
    hold.Release();
    // Activating the rooms lets them be created, and this is when they look for their puzzle and
    // camera.
    other->GetObject()->SetActive(true);
    authored->GetObject()->SetActive(true);
    EXPECT_EQ(log.Count("Empty: Password is null!"), 1);
    EXPECT_EQ(own->thisRoomCamera.Get(), p->thisRoomCamera.Get());
}

// Presses reach the piece under the pointer through the room camera, and stop once solved.
TEST_F(PasswordTest, PressesFindPiecesThroughTheRoomCameraUntilSolved) {
    BuildHouse();
    engine::Object* piece = World().CreateObject("Piece", p->GetObject());
    // P stands at x 30, so the piece is one unit right of and one above the room's origin.
    piece->GetTransform()->SetPosition({31, 1, 0});
    piece->AddComponent<engine::BoxCollider2D>();
    manager->Load(p);
    harness->Step();
    harness->Tap({600, 600});  // world (31, 1)
    harness->Tap({500, 500});  // nothing there
    EXPECT_EQ(puzzle->pressed, std::vector<std::string>{"Piece"});
    // This press also lands on the piece and brings the recorded presses to two, the number
    // expected again at the end.
    harness->Press({600, 600});
    harness->Step();
    EXPECT_NEAR(puzzle->PointerWorldPos().x, 31, 1e-4);
    EXPECT_NEAR(puzzle->PointerWorldPos().y, 1, 1e-4);
    harness->Release({600, 600});
    harness->Step();
    // Only x and y count: 3 and 4 give 5, while the z difference of 7 would raise it to about 8.6.
    EXPECT_FLOAT_EQ(Password::Distance(engine::Vec3{0, 0, 5}, engine::Vec3{3, 4, -2}), 5);

    puzzle->UNLOCKED(true);
    // The same spot as before, so the count staying at two is due to the solved puzzle and not to
    // a miss.
    harness->Tap({600, 600});
    EXPECT_EQ(puzzle->pressed.size(), 2u);
}

}  // namespace
