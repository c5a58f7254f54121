/*
 * Checks the sounds and motions that answer refused and solved actions, and that a motion leaves
 * its object where it belongs. SetUp puts one ActionFeedback with test clips into the world; the
 * tests then reach it through a machine, through its static calls and through puzzles being
 * unlocked. Results are read as sound counts and as IsRunning per motion kind, so time has to be
 * stepped between an action and the check that its motion has ended.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/ItemPartManager.h"
#include "game/Module/Password.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;
using Kind = FeedbackEffect::KIND;

class ActionFeedbackTest : public GameplayFixture {
  protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        engine::Object* o = World().CreateObject("Feedback");
        feedback = o->AddComponent<ActionFeedback>();
        feedback->auRefused = Clip("Locked");
        feedback->auSolved = Clip("Chime");
        // One frame is run before a test uses the static functions, which are given no instance.
        harness->Step();
    }
    void Select(const std::shared_ptr<CollectionItemData>& item) {
        // A button already marked as choosing is skipped, so a selected item is not clicked a
        // second time.
        for (const auto& ref : gameplay->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON)
            if (ref && ref->DATA() == item && !ref->IS_CHOOSING()) ref->ClickMe();
    }
    ItemPartManager* MakeMachine(const std::shared_ptr<CollectionItemData>& needs) {
        engine::Object* o = World().CreateObject("Machine");
        o->GetTransform()->SetLocalPosition({2, 1, 0});
        auto* m = o->AddComponent<ItemPartManager>();
        // The two arrays are filled side by side: one needed item and one part entry, null here
        // because the test has no part object.
        m->thisPartManager.ARRAY_COLLECTION_ITEM_DATA.push_back(needs);
        m->thisPartManager.ARRAY_OBJ_PART_OF_ITEM.emplace_back(nullptr);
        return m;
    }
    ActionFeedback* feedback = nullptr;
};

TEST_F(ActionFeedbackTest, AWrongItemShakesSoundsLockedAndGoesBackUnselected) {
    auto gear = MakeItem("gear");
    auto spoon = MakeItem("spoon");
    Record().ListPlayerCollectionItem = {"gear", "spoon"};
    BuildGameplay({gear, spoon});
    ItemPartManager* machine = MakeMachine(gear);
    harness->StepSeconds(0.6);

    Select(spoon);
    machine->TouchMe();
    EXPECT_TRUE(ActionFeedback::IsRunning(Kind::shake));
    EXPECT_EQ(Count("Locked"), 1);
    // A refusal clears the selection but does not use the spoon up, so both slots stay visible.
    EXPECT_EQ(TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE(), nullptr);
    EXPECT_EQ(VisibleSlots(), (std::vector<std::string>{"gear", "spoon"}));
    EXPECT_FALSE(machine->isComplete());

    // Nothing selected on an incomplete machine: refused as well.
    harness->StepSeconds(0.5);
    machine->TouchMe();
    EXPECT_EQ(Count("Locked"), 2);

    // The right item is taken without a refusal.
    harness->StepSeconds(0.5);
    Select(gear);
    machine->TouchMe();
    EXPECT_TRUE(machine->isComplete());
    EXPECT_EQ(Count("Locked"), 2);
    harness->StepSeconds(0.5);
    EXPECT_FALSE(ActionFeedback::IsRunning(Kind::shake));
}

TEST_F(ActionFeedbackTest, MotionsTakeBackOnlyWhatTheyAdded) {
    engine::Object* piece = World().CreateObject("Piece");
    piece->GetTransform()->SetLocalPosition({1, 2, 0});
    piece->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
    harness->Step();

    // Shake and settle overlap on one object, so each must undo its own change without disturbing
    // the other.
    ActionFeedback::Refuse(piece);
    ActionFeedback::Solved(piece, false);
    harness->StepSeconds(0.1);
    EXPECT_TRUE(ActionFeedback::IsRunning(Kind::shake));
    EXPECT_TRUE(ActionFeedback::IsRunning(Kind::settle));
    // The puzzle moves its piece meanwhile: that move stays.
    piece->GetTransform()->SetLocalPosition(piece->GetTransform()->LocalPosition() +
                                            engine::Vec3{0, 1, 0});
    // Refused again while shaking: it starts over, from where the piece is.
    ActionFeedback::Refuse(piece);
    harness->StepSeconds(1.0);
    EXPECT_FALSE(ActionFeedback::IsRunning(Kind::shake));
    EXPECT_FALSE(ActionFeedback::IsRunning(Kind::settle));
    const engine::Vec3 at = piece->GetTransform()->LocalPosition();
    // The start was (1, 2) and the puzzle added 1 to y, so (1, 3) shows that no shake offset was
    // left behind.
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    EXPECT_FLOAT_EQ(at.y, 3.0f);
    EXPECT_FLOAT_EQ(piece->GetTransform()->LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(piece->GetTransform()->LocalScale().y, 0.5f);
    // The second refusal restarts the running shake and still sounds.
    EXPECT_EQ(Count("Locked"), 2);
    EXPECT_EQ(Count("Chime"), 1);
}

TEST_F(ActionFeedbackTest, ASolvedPuzzleSettlesAndChimesOnce) {
    BuildGameplay({});
    engine::Object* board = World().CreateObject("Board");
    auto* own = board->AddComponent<Password>();
    own->strPuzzleId = "own";
    own->auUnlock = Clip("Bell");
    engine::Object* plainBoard = World().CreateObject("Plain");
    auto* plain = plainBoard->AddComponent<Password>();
    plain->strPuzzleId = "plain";
    harness->Step();

    own->UNLOCKED(true);
    // Unlocking a puzzle that is already solved must add no second sound.
    own->UNLOCKED(true);
    plain->UNLOCKED(true);
    EXPECT_TRUE(ActionFeedback::IsRunning(Kind::settle));
    // A puzzle's own chime stands in for the shared one.
    EXPECT_EQ(Count("Bell"), 1);
    // This one chime comes from the plain puzzle, which has no auUnlock clip.
    EXPECT_EQ(Count("Chime"), 1);
}

}  // namespace
