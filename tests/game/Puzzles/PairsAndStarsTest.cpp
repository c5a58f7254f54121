/*
 * Plays two puzzles through simulated taps and drags and checks what a player would notice: cards
 * turning, lines appearing, sounds, and the solved flag with its stored record. The room fixtures
 * fill in the puzzle's fields while object creation is held back, then Start releases the hold and
 * enters the room, so wiring has to come before Start. Delays pass by stepping the harness, in
 * simulated time. The last test uses a scene switcher instead of a room and checks when a tap on a
 * cabinet leads to another scene.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/Module/Closet.h"
#include "game/Module/DrawLine.h"
#include "game/Module/Puzzles/Puzzle59.h"
#include "game/Module/Puzzles/Puzzle59_Card.h"
#include "game/Module/Puzzles/PuzzleScorpio.h"
#include "tests/game/Manager/GameUiFixture.h"
#include "tests/game/Puzzles/PuzzleRoomFixture.h"

namespace {

using gameplay_test::PuzzleRoomFixture;

/// Four cards in a row, values 1 1 2 2; each card shows its face or its back through its closet.
class Puzzle59Test : public PuzzleRoomFixture {
  protected:
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<Puzzle59>();
        puzzle->strPuzzleId = "P59";
        puzzle->auOpenCard = Clip("open");
        puzzle->auCloseCard = Clip("close");
        puzzle->auCorrectCards = Clip("pair");
        const int values[4] = {1, 1, 2, 2};
        for (int i = 0; i < 4; ++i) {
            // Cards sit at x -3, -1, 1 and 3; with colliders 0.9 wide and centres 2 apart, a tap
            // on one card's centre cannot hit its neighbour.
            engine::Object* c = Piece("Card" + std::to_string(i), o, -3.f + 2.f * i, 0);
            auto* closet = c->AddComponent<Closet>();
            closet->thisOpenStatus.objObjectStatus = World().CreateObject("Face", c);
            closet->thisClosetatus.objObjectStatus = World().CreateObject("Back", c);
            auto* card = c->AddComponent<Puzzle59_Card>();
            card->iValue = values[i];
            card->IS_OPEN(true);  // the puzzle turns every card down before its first frame
            cards[i] = card;
            puzzle->ListCards.emplace_back(card);
        }
        Start(puzzle);
    }
    void Turn(int i) { Tap(cards[i]->GetObject()); }
    bool Open(int i) const { return cards[i]->IS_OPEN(); }

    Puzzle59* puzzle = nullptr;
    Puzzle59_Card* cards[4] = {};
};

TEST_F(Puzzle59Test, ADifferentPairTurnsBackAfterHalfASecondAndNoThirdCardTurnsMeanwhile) {
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Open(i)) << "card " << i << " starts face down";

    // Cards 0 and 2 carry the values 1 and 2, so this pair must be turned back.
    Turn(0);
    Turn(2);
    EXPECT_TRUE(Open(0));
    EXPECT_TRUE(Open(2));
    EXPECT_TRUE(puzzle->isProcessing);
    Turn(1);
    EXPECT_FALSE(Open(1)) << "a third card during the judgement";
    // The frames spent on the taps count towards the delay as well, which is why 0.3 s here reads
    // as about 0.4 s and a further 0.2 s is enough to pass the half second.
    harness->StepSeconds(0.3);
    EXPECT_TRUE(Open(0) && Open(2)) << "still judging at about 0.4 s";
    EXPECT_EQ(Count("close"), 0);
    harness->StepSeconds(0.2);
    EXPECT_FALSE(Open(0));
    EXPECT_FALSE(Open(2));
    EXPECT_EQ(Count("close"), 1);
    EXPECT_FALSE(puzzle->isProcessing);

    // Once judged, the same card that was refused turns.
    Turn(1);
    EXPECT_TRUE(Open(1));
    Turn(1);  // face up already: not the second card
    EXPECT_FALSE(puzzle->isProcessing);
    Turn(0);
    harness->StepSeconds(0.6);
    EXPECT_TRUE(Open(0) && Open(1)) << "a pair stays face up";
    EXPECT_EQ(Count("pair"), 1);
    // Four successful turns: 0, 2, 1 and 0 again. The refused tap on card 1 and the tap on it
    // while face up add no sound.
    EXPECT_EQ(Count("open"), 4);
    EXPECT_FALSE(puzzle->UNLOCKED());

    Turn(3);
    Turn(2);
    EXPECT_FALSE(puzzle->UNLOCKED()) << "judged only after the delay";
    harness->StepSeconds(0.6);
    EXPECT_TRUE(puzzle->UNLOCKED());
    EXPECT_TRUE(Record().thisTheStatusOfPuzzles.GetUnlocked("P59"));
}

TEST_F(Puzzle59Test, TheLastPairCountsWhenThePlayerLeavesBeforeItIsJudged) {
    Turn(0);
    Turn(1);
    harness->StepSeconds(0.6);
    Turn(2);
    Turn(3);
    // The delay has to keep running while the room is inactive; a judgement tied to the room's own
    // updates would stop here and the finished puzzle would stay locked.
    room->GetObject()->SetActive(false);  // the room is hidden while the pair is judged
    harness->StepSeconds(0.6);
    EXPECT_TRUE(puzzle->UNLOCKED());
}

/// Stars under the puzzle: A(-3, 2), B(0, 2), C(0, -1), D(4, -1). AB and BC are 3 long, CD 4,
/// BD 5, AC about 4.24. The answer is AB, CD and BD.
class PuzzleScorpioTest : public PuzzleRoomFixture {
  protected:
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        brush = MakeItem("PaintAndBrush");
        rag = MakeItem("Rag");
        Record().ListPlayerCollectionItem = {"PaintAndBrush", "Rag"};
        BuildGameplay({brush, rag});
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<PuzzleScorpio>();
        puzzle->strPuzzleId = "Scorpio";
        puzzle->dataPaintAndBrush = brush;
        puzzle->auTouchNote = Clip("note");
        const float at[4][2] = {{-3, 2}, {0, 2}, {0, -1}, {4, -1}};
        for (int i = 0; i < 4; ++i)
            stars[i] = Piece(std::string(1, static_cast<char>('A' + i)), o, at[i][0], at[i][1]);

        // The template stays inactive and in local space; the tests then expect a drawn line to be
        // active and under the room, with its points read back in world space.
        engine::Object* line = World().CreateObject("LineTemplate", o);
        MakeLine(line)->useWorldSpace = false;
        line->SetActive(false);
        puzzle->thisObjDrawLine = line;
        engine::Object* player = World().CreateObject("PlayerLine");
        MakeLine(player);
        puzzle->thisPlayerLine = player->GetComponent<DrawLine>();
        for (auto [a, b] : {std::pair{0, 1}, std::pair{2, 3}, std::pair{1, 3}}) {
            PuzzleScorpio::ConfigCorrectLines config;
            config.POINTS = {stars[a]->GetTransform(), stars[b]->GetTransform()};
            puzzle->CONFIG_CORRECT_LINES.push_back(config);
        }
        // Keeps just the use_item events, so a test can tell which item was reported as used and
        // how often. The handler writes into this fixture and must not run after it is gone.
        TheEventManager::OnCollectionItem.Subscribe(
            engine::HandlerKey{this, "used"},
            [this](TheEventManager::COLLECTION_ITEM_EVENTS a, CollectionItemData* item) {
                if (a == TheEventManager::COLLECTION_ITEM_EVENTS::use_item) used.push_back(item);
            },
            life);
        Start(puzzle);
        harness->StepSeconds(0.6);  // the bar fills
    }
    engine::LineRenderer* MakeLine(engine::Object* o) {
        auto* renderer = o->AddComponent<engine::LineRenderer>();
        o->AddComponent<DrawLine>()->thisLineRenderder = renderer;
        return renderer;
    }
    // Presses the item's button in the collection UI unless it is chosen already, so a repeated
    // call does not click it again. The step gives the choice a frame to take effect before a
    // drag.
    void Select(const std::shared_ptr<CollectionItemData>& item) {
        for (const auto& ref : gameplay->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON)
            if (ref && ref->DATA() == item && !ref->IS_CHOOSING()) ref->ClickMe();
        harness->Step();
    }
    engine::Vec2 Screen(int star) const {
        return room->thisRoomCamera->WorldToScreenPoint(stars[star]->GetTransform()->Position());
    }
    // The straight path between two stars joined here does not cross a third one: A to C, for
    // example, runs from (-3, 2) to (0, -1), well clear of B.
    void Join(int from, int to) { harness->Drag(Screen(from), Screen(to), 8); }
    std::size_t Lines() const { return puzzle->LIST_LINES.size(); }
    std::size_t PlayerPoints() const {
        return puzzle->thisPlayerLine->thisLineRenderder->PositionCount();
    }

    std::shared_ptr<CollectionItemData> brush, rag;
    PuzzleScorpio* puzzle = nullptr;
    engine::Object* stars[4] = {};
    std::vector<CollectionItemData*> used;
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

TEST_F(PuzzleScorpioTest, OnlyThePaintAndBrushDraws) {
    Join(0, 1);
    EXPECT_EQ(Lines(), 0u) << "nothing selected";
    Select(rag);
    Join(0, 1);
    EXPECT_EQ(Lines(), 0u) << "another item selected";
    EXPECT_EQ(PlayerPoints(), 0u) << "the player line did not follow either";

    Select(brush);
    Join(0, 1);
    ASSERT_EQ(Lines(), 1u);
    const DrawLine* line = puzzle->LIST_LINES[0].Get();
    EXPECT_NEAR(line->fDis, 3.f, 1e-5);
    EXPECT_EQ(line->tran1.Get(), stars[0]->GetTransform());
    EXPECT_EQ(line->tran2.Get(), stars[1]->GetTransform());
    const engine::LineRenderer* drawn = line->thisLineRenderder.Get();
    ASSERT_EQ(drawn->PositionCount(), 2u);
    EXPECT_FLOAT_EQ(drawn->WorldPoint(0).x, stars[0]->GetTransform()->Position().x);
    EXPECT_FLOAT_EQ(drawn->WorldPoint(1).y, stars[1]->GetTransform()->Position().y);
    EXPECT_TRUE(line->GetObject()->ActiveInHierarchy());
    EXPECT_EQ(line->GetObject()->GetTransform()->Parent(), room->GetObject()->GetTransform());
    EXPECT_EQ(PlayerPoints(), 1u) << "the player line shrinks to one point";
    EXPECT_EQ(Count("note"), 1);
}

TEST_F(PuzzleScorpioTest, ALineAsLongAsOneDrawnIsRefusedAndDrawingPausesUntilTheRelease) {
    Select(brush);
    Join(0, 1);
    engine::LogCapture log;
    // B to C is as long as A to B; still held, the finger goes on to D.
    harness->Press(Screen(1));
    // Press and moves are issued by hand instead of through Join, because the pointer must stay
    // down across both stretches.
    harness->Step();
    for (int i = 1; i <= 6; ++i) {
        // Six moves of half a unit each; the last, at i = 6, lands exactly on C, so the pointer is
        // sure to reach the star.
        harness->Move(engine::Vec2::Lerp(Screen(1), Screen(2), i / 6.f));
        harness->Step();
    }
    EXPECT_EQ(Lines(), 1u);
    EXPECT_EQ(log.Count("co ton tai line nay!"), 1);
    for (int i = 1; i <= 6; ++i) {
        harness->Move(engine::Vec2::Lerp(Screen(2), Screen(3), i / 6.f));
        harness->Step();
    }
    EXPECT_EQ(Lines(), 1u) << "C to D is new, but the drawing waits for the release";
    EXPECT_EQ(PlayerPoints(), 2u) << "the refused line still shows";
    harness->Release(Screen(3));
    harness->Step();
    EXPECT_EQ(PlayerPoints(), 1u);

    Join(2, 3);
    EXPECT_EQ(Lines(), 2u) << "after the release a new line draws";
    // One note for A to B and one for C to D; the refused line plays none.
    EXPECT_EQ(Count("note"), 2);
}

TEST_F(PuzzleScorpioTest, SolvedWhenTheCountAndEveryLengthMatchWhicheverStarsWereJoined) {
    Select(brush);
    Join(0, 1);
    Join(2, 3);
    Join(0, 2);  // 4.24 long: three lines, one of no answer's length
    EXPECT_EQ(Lines(), 3u);
    EXPECT_FALSE(puzzle->UNLOCKED());

    // Without the reset the next join would be refused, as B to C has the length of the A to B
    // line already drawn.
    puzzle->ResetPuzzle();
    harness->Step();
    EXPECT_EQ(Lines(), 0u);
    // Finished lines are parented to the room, so any that survived the reset would push this
    // count above six.
    EXPECT_EQ(room->GetObject()->GetTransform()->ChildCount(), 6u)
        << "the finished lines are gone; stars and template stay";

    Join(1, 2);  // B to C is as long as the answer's A to B
    Join(3, 2);
    EXPECT_FALSE(puzzle->UNLOCKED());
    Join(1, 3);
    EXPECT_TRUE(puzzle->UNLOCKED());
    // The brush is reported as used once, on solving, and not for each line drawn or for the
    // reset.
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0], brush.get());
}

/// With the game's scene switcher: the pairs puzzle's last cabinet leads to the outro.
class Puzzle59OutroTest : public game_test::GameUiFixture {};

TEST_F(Puzzle59OutroTest, AnOpenLastCabinetOpensTheOutroAndAClosedOneDoesNot) {
    Start();
    engine::World& world = harness->GetWorld();
    auto* camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    engine::Object* cabinetObject = world.CreateObject("Cabinet");
    cabinetObject->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    auto* cabinet = cabinetObject->AddComponent<Closet>();
    cabinet->thisOpenStatus.objObjectStatus = world.CreateObject("Open", cabinetObject);
    cabinet->thisClosetatus.objObjectStatus = world.CreateObject("Shut", cabinetObject);
    cabinet->Open(false);
    auto* puzzle = world.CreateObject("Pairs")->AddComponent<Puzzle59>();
    puzzle->thisRoomCamera = camera;
    puzzle->thisLastCabinet = cabinet;
    Step();
    // The cabinet keeps the default position at the origin, where its 2 x 2 collider surrounds the
    // tapped point.
    const engine::Vec2 at = camera->WorldToScreenPoint({0, 0, 0});

    harness->Tap(at);
    // Waits as long as the successful case below, so an empty list means no scene was requested
    // rather than one still on its way.
    StepSeconds(3);
    EXPECT_TRUE(scenesStarted.empty()) << "a shut cabinet leads nowhere";

    // Opened directly instead of by solving the puzzle, so the cabinet's state is the one thing
    // that changes between the two taps.
    cabinet->Open(true);
    harness->Tap(at);
    StepSeconds(3);
    EXPECT_EQ(scenesStarted, (std::vector<std::string>{"Outro"}));
}

}  // namespace
