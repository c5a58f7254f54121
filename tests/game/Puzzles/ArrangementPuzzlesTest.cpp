/*
 * Plays puzzles in which pieces are dragged or slid into place, using simulated presses, moves and
 * releases in a test room. A fixture builds the objects in code, wires them into the puzzle's
 * lists and calls Start only when the wiring is complete. Input helpers turn world positions into
 * screen points through the room camera, and the tests then step frames so that the puzzle can
 * react. The checks centre on how near a piece must be, when the puzzle judges its state, and what
 * input it ignores. The two sorting rows share one templated fixture and run the same tests.
 */
#include <gtest/gtest.h>

#include "engine/render/SortingGroup.h"
#include "engine/ui/Canvas.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/MovingObjWithDrag.h"
#include "game/Module/Puzzles/Puzzle12.h"
#include "game/Module/Puzzles/Puzzle12_Piece.h"
#include "game/Module/Puzzles/Puzzle13.h"
#include "game/Module/Puzzles/Puzzle13_Candlestick.h"
#include "game/Module/Puzzles/Puzzle32.h"
#include "game/Module/Puzzles/Puzzle32_Book.h"
#include "game/Module/Puzzles/Puzzle46.h"
#include "game/Module/Puzzles/Puzzle55.h"
#include "game/Module/Puzzles/Puzzle55_Card.h"
#include "game/Module/Puzzles/Puzzle55_Point.h"
#include "game/Module/Puzzles/PuzzleElectric.h"
#include "game/Popups/Popup.h"
#include "game/Popups/RateUs.h"
#include "tests/game/PopupBuilder.h"
#include "tests/game/Puzzles/PuzzleRoomFixture.h"

namespace {

using gameplay_test::PuzzleRoomFixture;

/// Two draggable cards and their marks at (-2, 2) and (2, 2).
class Puzzle46Test : public PuzzleRoomFixture {
  protected:
    // Cards and CorrectPoints are filled in the same loop, so card i belongs to mark i. The x
    // formula gives -2 for index 0 and 2 for index 1; the cards lie at y -2, four units below
    // their marks.
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<Puzzle46>();
        puzzle->strPuzzleId = "P46";
        for (int i = 0; i < 2; ++i) {
            engine::Object* c =
                Piece("Card" + std::to_string(i), o, -2.f + 4.f * static_cast<float>(i), -2);
            c->AddComponent<engine::SpriteRenderer>();
            c->AddComponent<MovingObjWithDrag>()->eDirction = MovingObjWithDrag::DIRECTION::free;
            cards[i] = c;
            engine::Object* m = World().CreateObject("Mark" + std::to_string(i), o);
            m->GetTransform()->SetLocalPosition({-2.f + 4.f * static_cast<float>(i), 2, 0});
            puzzle->Cards.emplace_back(c->GetTransform());
            puzzle->CorrectPoints.emplace_back(m->GetTransform());
        }
        Start(puzzle);
    }
    // The drag starts at the card's present position, so a card can be moved again after an
    // earlier drag. The extra step lets the puzzle handle the release.
    void DragTo(engine::Object* card, engine::Vec3 to) {
        auto* cam = room->thisRoomCamera.Get();
        harness->Drag(cam->WorldToScreenPoint(card->GetTransform()->Position()),
                      cam->WorldToScreenPoint(to));
        harness->Step();
    }
    int Order(int i) const {
        return cards[i]->GetComponent<engine::SpriteRenderer>()->sortingOrder;
    }
    Puzzle46* puzzle = nullptr;
    engine::Object* cards[2] = {};
};

TEST_F(Puzzle46Test, TheLastCardOnItsMarkSolvesOnlyOnTheNextPress) {
    // The card is let go about 0.14 from its mark, which is near enough to count.
    DragTo(cards[0], {-2.1f, 2.1f, 0});
    EXPECT_EQ(Order(0), 5) << "the card taken up draws on top";
    EXPECT_EQ(Order(1), 1);
    // This card ends 0.15 below its mark, also near enough. At the press that began this drag it
    // was still at (2, -2), so that judgement found the puzzle unsolved.
    DragTo(cards[1], {2.f, 1.85f, 0});
    EXPECT_EQ(Order(0), 1);
    EXPECT_FALSE(puzzle->UNLOCKED()) << "judged at the press, before this drag";
    TapWorld(0, -4);  // a press on nothing still judges
    EXPECT_TRUE(puzzle->UNLOCKED());
}

TEST_F(Puzzle46Test, ACardJustOutsideItsMarkDoesNotCount) {
    DragTo(cards[0], {-2.f, 2.f, 0});
    // The first card is exactly on its mark, so the refusal comes from this one alone, 0.25 too
    // high. With the 0.15 accepted above, the limit lies between the two.
    DragTo(cards[1], {2.f, 2.25f, 0});
    TapWorld(0, -4);
    EXPECT_FALSE(puzzle->UNLOCKED());
}

/// The plug starts at (-3, 0); the socket is at (2, 0).
class PuzzleElectricTest : public PuzzleRoomFixture {
  protected:
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        engine::Object* o = room->GetObject();
        plug = Piece("Plug", o, -3, 0);
        puzzle = plug->AddComponent<PuzzleElectric>();
        puzzle->strPuzzleId = "Plug";
        // The drag component sits on a child object but moves the plug itself through thisTran.
        // The puzzle is on the plug too, and tranPlug points to the same transform.
        drag = World().CreateObject("Drag", plug)->AddComponent<MovingObjWithDrag>();
        drag->eDirction = MovingObjWithDrag::DIRECTION::free;
        drag->thisTran = plug->GetTransform();
        puzzle->thisMovingDrag = drag;
        puzzle->tranPlug = plug->GetTransform();
        engine::Object* socket = World().CreateObject("Socket", o);
        socket->GetTransform()->SetLocalPosition({2, 0, 0});
        puzzle->tranCheckPoint = socket->GetTransform();
        Start(puzzle);
    }
    // Press, move and release get a frame each instead of one Drag call, so the enlarged scale can
    // be checked while the plug is held.
    void DropAt(engine::Vec3 to) {
        auto* cam = room->thisRoomCamera.Get();
        harness->Press(cam->WorldToScreenPoint(plug->GetTransform()->Position()));
        harness->Step();
        EXPECT_FLOAT_EQ(plug->GetTransform()->LocalScale().x, 1.1f) << "held plugs grow";
        harness->Move(cam->WorldToScreenPoint(to));
        harness->Step();
        harness->Release(cam->WorldToScreenPoint(to));
        harness->Step();
    }
    engine::Object* plug = nullptr;
    PuzzleElectric* puzzle = nullptr;
    MovingObjWithDrag* drag = nullptr;
};

TEST_F(PuzzleElectricTest, APlugDroppedShortStaysAndOneCloseEnoughSnapsIn) {
    DropAt({1.4f, 0, 0});
    EXPECT_FALSE(puzzle->UNLOCKED());
    EXPECT_NEAR(plug->GetTransform()->Position().x, 1.4f, 0.02f) << "0.6 away: left where dropped";
    EXPECT_FLOAT_EQ(plug->GetTransform()->LocalScale().x, 1.f);
    // The plug is released 0.3 to the right and 0.2 above, about 0.36 from the socket, and is
    // pulled exactly onto it. The first drop, 0.6 away, was not.
    DropAt({2.3f, 0.2f, 0});
    EXPECT_TRUE(puzzle->UNLOCKED());
    EXPECT_FLOAT_EQ(plug->GetTransform()->Position().x, 2.f);
    EXPECT_FLOAT_EQ(plug->GetTransform()->Position().y, 0.f);
}

/// A row of three points 0 - 1 - 2 (x -2, 0, 2): tiles A on 0, B on 1, the gap on 2.
/// Solved with B on 2 (A stays).
class Puzzle55Test : public PuzzleRoomFixture {
  protected:
    // Points come first, then their neighbour links, then the tiles, because a tile refers to its
    // points. Start comes last, when the board is complete.
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<Puzzle55>();
        puzzle->strPuzzleId = "P55";
        puzzle->auSliding = Clip("slide");
        for (int i = 0; i < 3; ++i) {
            engine::Object* p = World().CreateObject("Point" + std::to_string(i), o);
            p->GetTransform()->SetLocalPosition({-2.f + 2.f * static_cast<float>(i), 0, 0});
            World().CreateObject("Spot", p);
            points[i] = p->AddComponent<Puzzle55_Point>();
            puzzle->LIST_POINT.emplace_back(points[i]);
        }
        // The links are entered in both directions. The end points have one neighbour each and the
        // middle point has two, so with the gap on point 2 only the tile on point 1 may slide.
        points[0]->LIST_NEIGHBOR = {points[1]};
        points[1]->LIST_NEIGHBOR = {points[0], points[2]};
        points[2]->LIST_NEIGHBOR = {points[1]};
        a = Tile("A", 0, 0);
        b = Tile("B", 1, 2);
        // The gap is a card as well but stays out of LIST_CARD. Its correct point is 2, yet the
        // board is solved with the gap on point 1, so its place does not count.
        gap = Tile("Gap", 2, 2);
        puzzle->LIST_CARD = {a, b};
        puzzle->thisBlackCard = gap;
        Start(puzzle);
    }
    // Places a tile at point `at` and gives it `correct` as its goal. The position and
    // thisCurrentPoint both come from `at` and have to agree: index 1, for example, gives x 0,
    // which is where point 1 lies.
    Puzzle55_Card* Tile(const std::string& name, int at, int correct) {
        engine::Object* t = Piece(name, room->GetObject(), -2.f + 2.f * static_cast<float>(at), 0);
        auto* card = t->AddComponent<Puzzle55_Card>();
        card->thisPuzzle = puzzle;
        card->thisMoving.fSpeed = 4;
        card->thisCurrentPoint = points[at];
        card->thisCorrectPoint = points[correct];
        return card;
    }
    Puzzle55* puzzle = nullptr;
    Puzzle55_Point* points[3] = {};
    Puzzle55_Card* a = nullptr;
    Puzzle55_Card* b = nullptr;
    Puzzle55_Card* gap = nullptr;
};

TEST_F(Puzzle55Test, OnlyATileNextToTheGapSlidesAndNoneWhileOneIsSliding) {
    // A is on point 0, whose only neighbour is point 1, while the gap is on point 2.
    Tap(a->GetObject());
    EXPECT_FALSE(a->isMoving()) << "A is not next to the gap";
    EXPECT_EQ(Count("slide"), 0);

    Tap(b->GetObject());
    EXPECT_TRUE(b->isMoving());
    // The gap travels too: the two cards change places.
    EXPECT_TRUE(gap->isMoving());
    EXPECT_FALSE(puzzle->Slide(b)) << "no tile moves while another slides";
    EXPECT_FALSE(puzzle->UNLOCKED());

    // The slide takes 2 / 4 = 0.5 s, so 0.7 s leaves room for the arrival and the check that
    // follows it.
    harness->StepSeconds(0.7);  // 2 units at 4 a second
    EXPECT_FALSE(b->isMoving());
    EXPECT_EQ(b->thisCurrentPoint.Get(), points[2]);
    EXPECT_EQ(gap->thisCurrentPoint.Get(), points[1]);
    EXPECT_TRUE(puzzle->UNLOCKED()) << "checked when the tiles arrive";
    EXPECT_EQ(Count("slide"), 1);
}

/// Two jigsaw pieces at (-3, -2) and (3, -2); their places are (-1, 2) and (1, 2).
class Puzzle12Test : public PuzzleRoomFixture {
  protected:
    // The factor `side` is -1 for the first piece and 1 for the second, which gives start
    // positions x -3 and 3 and places x -1 and 1. The sorting order of 2 is the resting value that
    // a released piece must return to.
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<Puzzle12>();
        puzzle->strPuzzleId = "P12";
        puzzle->auMouseDown = Clip("down");
        puzzle->auMouseUp = Clip("up");
        for (int i = 0; i < 2; ++i) {
            const float side = i == 0 ? -1.f : 1.f;
            engine::Object* p = Piece("Piece" + std::to_string(i), o, 3 * side, -2);
            p->AddComponent<engine::SpriteRenderer>()->sortingOrder = 2;
            pieces[i] = p->AddComponent<Puzzle12_Piece>();
            engine::Object* place = World().CreateObject("Place" + std::to_string(i), o);
            place->GetTransform()->SetLocalPosition({side, 2, 0});
            pieces[i]->tranCorrectPos = place->GetTransform();
            puzzle->LIST_PIECES.emplace_back(pieces[i]);
        }
        engine::Object* uiObject = World().CreateObject("UI");
        uiObject->AddComponent<engine::Canvas>();
        ui = uiObject->AddComponent<TheUIManager>();
        // A plain Popup is listed under the rate_us id, which is enough to see whether solving
        // asks for it.
        game_test_support::AddPopup<Popup>(ui, TheUIManager::POP_UP::rate_us, "RateUs");
        Start(puzzle);
    }
    engine::Vec2 Screen(engine::Vec2 world) const {
        return room->thisRoomCamera->WorldToScreenPoint({world.x, world.y, 0});
    }
    /// Takes piece i by its centre plus `grab` and lets go at `to` (world).
    void Move(int i, engine::Vec2 to, engine::Vec2 grab = {}) {
        // The grab offset is added to the starting point only. A grab away from the centre
        // therefore leaves the centre short of `to` by that offset.
        harness->Drag(Screen(pieces[i]->vPOS() + grab), Screen(to));
        harness->Step();
    }
    int Angle(int i) const { return RotateObj::GetAngleZ360(pieces[i]->GetTransform()); }
    Puzzle12* puzzle = nullptr;
    Puzzle12_Piece* pieces[2] = {};
    TheUIManager* ui = nullptr;
};

TEST_F(Puzzle12Test, AReleaseCloserThanTheTapDistanceTurnsThePieceAFartherOneOnlyMovesIt) {
    struct Case {
        float apart;
        int angle;
    };
    int turns = 0;
    // The tap distance is 0.2 and is itself no tap: 0.19 turns the piece by 60 degrees, while 0.2
    // only moves it.
    for (const Case c : {Case{0.19f, 60}, Case{0.2f, 0}, Case{0.05f, 60}}) {
        // The angle is set back for each case; otherwise the last one would add its turn to the
        // first and end at 120.
        pieces[0]->GetTransform()->SetEulerAngles({0, 0, 0});
        // The position is not set back, so the start is read again and the expected x is counted
        // from there.
        const engine::Vec2 from = pieces[0]->vPOS();
        Move(0, from + engine::Vec2{c.apart, 0});
        harness->Step(60);  // the turn eases in
        EXPECT_EQ(Angle(0), c.angle) << c.apart << " apart";
        EXPECT_NEAR(pieces[0]->vPOS().x, from.x + c.apart, 0.01f) << "the piece follows the finger";
        if (c.angle) ++turns;
        EXPECT_EQ(Count("up"), turns) << "the release sound goes with a turn";
    }
    // Three presses give three press sounds, though only two of the releases turned the piece.
    EXPECT_EQ(Count("down"), 3);
}

TEST_F(Puzzle12Test, AHeldPieceDrawsOnTopAndKeepsItsGrabOffset) {
    const engine::Vec2 start = pieces[0]->vPOS();
    // The piece is gripped 0.3 right of and above its centre. With the finger at (0.3, 0.3) the
    // centre must then be at (0, 0).
    harness->Press(Screen(start + engine::Vec2{0.3f, 0.3f}));
    harness->Step();
    harness->Move(Screen({0.3f, 0.3f}));
    harness->Step();
    // A held piece is raised to 5 and goes back to the 2 from SetUp when it is let go.
    EXPECT_EQ(pieces[0]->iSortingLayer(), 5);
    EXPECT_NEAR(pieces[0]->vPOS().x, 0, 0.01f) << "the piece does not jump to the finger";
    EXPECT_NEAR(pieces[0]->vPOS().y, 0, 0.01f);
    EXPECT_EQ(pieces[0]->GetTransform()->Position().z, 0.f);
    harness->Release(Screen({0.3f, 0.3f}));
    harness->Step();
    EXPECT_EQ(pieces[0]->iSortingLayer(), 2);
    // The release must clear the held piece, or the puzzle would still refer to it with no finger
    // down.
    EXPECT_FALSE(puzzle->thisCurrentPiece);
}

TEST_F(Puzzle12Test, APressOnTheUiOverAPieceTakesNothing) {
    // The hook is static and is replaced to report UI at any point, so the press counts as being
    // on the UI although the piece lies under it.
    RaycastUIRemover::IsUIElementAt = [](engine::Vec2) { return true; };
    const engine::Vec2 start = pieces[0]->vPOS();
    Move(0, {0, 0});
    EXPECT_NEAR(pieces[0]->vPOS().x, start.x, 1e-4f);
    EXPECT_EQ(Count("down"), 0);
}

TEST_F(Puzzle12Test, PiecesOnTheWrongPlacesOrJustOutsideTheirOwnDoNotSolve) {
    Move(0, {1, 2});  // swapped
    Move(1, {-1, 2});
    EXPECT_FALSE(puzzle->UNLOCKED());
    // Piece 0 is first moved off piece 1's place, so the two do not lie on top of each other when
    // piece 1 is put there.
    Move(0, {5, 0});
    Move(1, {1, 2});
    // Piece 1 is placed by now, so only this piece, 0.32 above its place, keeps the puzzle
    // unsolved.
    Move(0, {-1.f, 2.32f});  // just over 0.3 off: not placed
    EXPECT_FALSE(puzzle->UNLOCKED());
    EXPECT_FALSE(ui->IsShowing(TheUIManager::POP_UP::rate_us));
}

TEST_F(Puzzle12Test, PlacedPiecesSolveAtAnyAngleAndTheSolvingTurnStillEasesIn) {
    Move(0, {0, 0});
    // Press and release at the same point have distance 0, which is a tap, so the piece turns by
    // 60 degrees.
    TapWorld(0, 0);  // turned on the way
    harness->Step(60);
    EXPECT_EQ(Angle(0), 60);
    // The piece lands 0.2 off on both axes, about 0.28 in all and under the limit of 0.3. It still
    // stands at 60 degrees, so being placed does not depend on the angle.
    Move(0, {-0.8f, 2.2f});
    EXPECT_TRUE(pieces[0]->isCorrectPos());
    // This drop is 0.35 off and just misses, which leaves the last piece close enough for the
    // nudge below.
    Move(1, {1.35f, 2});
    EXPECT_FALSE(pieces[1]->isCorrectPos());
    ASSERT_FALSE(puzzle->UNLOCKED());

    // A nudge shorter than a tap both places the last piece and turns it.
    Move(1, {1.2f, 2});
    EXPECT_TRUE(puzzle->UNLOCKED()) << "the angles do not count";
    EXPECT_FALSE(ui->IsShowing(TheUIManager::POP_UP::rate_us)) << "not over the solved moment";
    // The request comes after a delay counted from solving; the added 0.1 s steps past its end.
    harness->StepSeconds(RateUs::kAfterSolvedSeconds + 0.1);
    EXPECT_TRUE(ui->IsShowing(TheUIManager::POP_UP::rate_us)) << "solving asks for a rating";
    harness->Step(60);
    EXPECT_EQ(Angle(1), 60) << "a solved jigsaw still finishes the turn it started";

    const engine::Vec2 placed = pieces[1]->vPOS();
    Move(1, {3, -3});
    EXPECT_NEAR(pieces[1]->vPOS().x, placed.x, 1e-4f) << "a solved jigsaw takes no input";
}

/// A row of slots at x 0, 2, 4 (y 0) with the reference point at x -2: A, B, C start in them.
/// Solved as C, A, B.
template <class Row, class Object>
class SortingRowTest : public PuzzleRoomFixture {
  protected:
    // The slots go into the puzzle before the objects, because each object takes its goal from
    // that list. With the targets 1, 2, 0, A belongs in slot 1, B in slot 2 and C in slot 0, which
    // reads C, A, B from the left.
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        engine::Object* o = room->GetObject();
        puzzle = o->template AddComponent<Row>();
        puzzle->strPuzzleId = "Row";
        engine::Object* root = World().CreateObject("Root", o);
        root->GetTransform()->SetLocalPosition({-2, 0, 0});
        puzzle->tranRoot = root->GetTransform();
        for (int i = 0; i < 3; ++i) {
            engine::Object* slot = World().CreateObject("Slot" + std::to_string(i), o);
            slot->GetTransform()->SetLocalPosition({2.f * static_cast<float>(i), 0, 0});
            puzzle->LIST_CANDLESTICK_POS.emplace_back(slot->GetTransform());
        }
        const char* names[] = {"A", "B", "C"};
        const int target[] = {1, 2, 0};
        for (int i = 0; i < 3; ++i) {
            engine::Object* c = Piece(names[i], o, 2.f * static_cast<float>(i), 0);
            c->AddComponent<engine::SortingGroup>();
            auto* obj = c->template AddComponent<Object>();
            // At speed 20 the 2 units between neighbouring slots take 0.1 s, so the row is at rest
            // well before the puzzle judges it.
            obj->thisMovingObj.fSpeed = 20;
            obj->tranCorrectPos = puzzle->LIST_CANDLESTICK_POS[target[i]];
            obj->auMouseDown = Clip("down");
            obj->auMouseUp = Clip("up");
            auto* drag = c->AddComponent<MovingObjWithDrag>();
            // Dragging is limited to the stretch from the reference point at x -2 to the last slot
            // at x 4, so the drops in the tests stay inside it.
            drag->tranLimit_min = puzzle->tranRoot;
            drag->tranLimit_max = puzzle->LIST_CANDLESTICK_POS[2];
            objects[i] = obj;
            puzzle->LIST_CANDLESTICK.emplace_back(obj);
        }
        Start(puzzle);
    }
    engine::Vec2 Screen(float x) const {
        return room->thisRoomCamera->WorldToScreenPoint({x, 0, 0});
    }
    float X(int i) const { return objects[i]->vPOS().x; }
    /// Takes object i and drops it at x.
    void DropAt(int i, float x) { harness->Drag(Screen(X(i)), Screen(x)); }
    Row* puzzle = nullptr;
    Object* objects[3] = {};
};

using SortingRows =
    ::testing::Types<std::pair<Puzzle13, Puzzle13_Candlestick>, std::pair<Puzzle32, Puzzle32_Book>>;
// A typed test receives a single type, so puzzle and object class travel as a pair and are taken
// apart here. Both puzzles must offer the same member names for the shared fixture to compile.
template <class P>
class SortingRow : public SortingRowTest<typename P::first_type, typename P::second_type> {};
TYPED_TEST_SUITE(SortingRow, SortingRows);

TYPED_TEST(SortingRow, TheFarthestDroppedNearestTakesTheFirstSlotAndTheOthersMoveOut) {
    // The base class depends on a template parameter, so its members are not found by bare name;
    // going through `t` makes the lookup work.
    auto& t = *this;
    engine::Object* c = t.objects[2]->GetObject();
    t.harness->Press(t.Screen(t.X(2)));
    t.harness->Step();
    EXPECT_EQ(c->GetComponent<engine::SortingGroup>()->sortingOrder, 5) << "held: drawn on top";
    EXPECT_FLOAT_EQ(c->GetTransform()->LocalScale().x, 1.1f);
    // The order follows the distance from the reference point at x -2. C is dropped at distance 1,
    // A stands at 2 and B at 4, which gives C, A, B.
    t.harness->Move(t.Screen(-1));
    t.harness->Step();
    t.harness->Release(t.Screen(-1));
    t.harness->Step();
    EXPECT_EQ(c->GetComponent<engine::SortingGroup>()->sortingOrder, 0);
    EXPECT_FLOAT_EQ(c->GetTransform()->LocalScale().x, 1.f);
    EXPECT_EQ(t.Count("down"), 1);
    EXPECT_EQ(t.Count("up"), 1);

    // After 0.6 s the objects have reached their slots but the judgement at 0.7 s is still ahead;
    // the further 0.15 s goes past it.
    t.harness->StepSeconds(0.6);
    EXPECT_FLOAT_EQ(t.X(2), 0) << "C in slot 0";
    EXPECT_FLOAT_EQ(t.X(0), 2) << "A one slot out";
    EXPECT_FLOAT_EQ(t.X(1), 4) << "B one slot out";
    EXPECT_FALSE(t.puzzle->UNLOCKED()) << "judged 0.7 s after the drop";
    t.harness->StepSeconds(0.15);
    EXPECT_TRUE(t.puzzle->UNLOCKED());

    // Solved: the row stays as it is.
    t.DropAt(1, -2);
    t.harness->StepSeconds(1);
    EXPECT_FLOAT_EQ(t.X(1), 4);
}

TYPED_TEST(SortingRow, APressOnTheUiOverTheRowMovesNothing) {
    auto& t = *this;
    RaycastUIRemover::IsUIElementAt = [](engine::Vec2) { return true; };
    // This is the same drag that solves the row in the test above, so only the UI hook can be what
    // stops it.
    t.DropAt(2, -1);
    t.harness->StepSeconds(1);
    EXPECT_FLOAT_EQ(t.X(2), 4);
    EXPECT_FLOAT_EQ(t.X(0), 0);
    EXPECT_EQ(t.Count("down"), 0);
}

TYPED_TEST(SortingRow, AWrongOrderIsNotAcceptedAndADropBetweenSlotsSnapsIntoTheRow) {
    auto& t = *this;
    // Dropped at 3.1, A is 5.1 from the reference point, between B at 4 and C at 6. It is then
    // drawn back to slot 1 at x 2.
    t.DropAt(0, 3.1f);  // A past B: B, A, C
    t.harness->StepSeconds(1);
    EXPECT_FLOAT_EQ(t.X(1), 0);
    EXPECT_FLOAT_EQ(t.X(0), 2);
    EXPECT_FLOAT_EQ(t.X(2), 4);
    // A is in its own slot, but B and C are in each other's, so one right place is not enough.
    EXPECT_FALSE(t.puzzle->UNLOCKED());
}

}  // namespace
