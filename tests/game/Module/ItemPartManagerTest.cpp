/*
 * Checks a machine that is completed by putting in the items it needs, each with a piece object
 * that appears once its item is in. MakeMachine pairs needs and pieces by index and counts two
 * finishing events, while the fixture notes the id of each item announced as used. Items arrive
 * either through TouchMe, which takes the one selected in the bar, or directly through
 * AddCollectionData, which needs no selection.
 */
#include <gtest/gtest.h>

#include "game/Module/ItemPartManager.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;
using Action = TheEventManager::COLLECTION_ITEM_EVENTS;

// Replaces the final action by a counter, so a test can tell how many taps reached an already
// complete machine.
class CountingPartManager : public ItemPartManager {
  public:
    int finishCalls = 0;
    void FinishCollection() override { ++finishCalls; }
};

class ItemPartManagerTest : public GameplayFixture {
  protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        gear = MakeItem("gear");
        wheel = MakeItem("wheel");
        // Other inventory events are filtered out. The handler captures this, so it must not
        // outlive the fixture; the token life is handed over with it for that reason.
        TheEventManager::OnCollectionItem.Subscribe(
            engine::HandlerKey{this, "uses"},
            [this](Action a, CollectionItemData* item) {
                if (a == Action::use_item) announced.push_back(item->strId);
            },
            life);
    }
    /// A machine needing `needs`, one piece object per need, prepared in its first frame.
    CountingPartManager* MakeMachine(std::vector<std::shared_ptr<CollectionItemData>> needs) {
        engine::Object* o = World().CreateObject("Machine");
        // Pieces and needs are added after the component, so its creation step is held back until
        // this function returns and sees complete lists.
        auto hold = World().HoldCreation();
        auto* m = o->AddComponent<CountingPartManager>();
        for (std::size_t i = 0; i < needs.size(); ++i) {
            m->thisPartManager.ARRAY_COLLECTION_ITEM_DATA.push_back(needs[i]);
            engine::Object* piece = World().CreateObject("Piece" + std::to_string(i), o);
            // Piece i belongs to need i. The two lists must keep the same length and order, since
            // Shown and the checks address pieces by the index of the need.
            m->thisPartManager.ARRAY_OBJ_PART_OF_ITEM.emplace_back(piece);
        }
        // Two separate events are counted: one from the inner part list and one from the machine
        // around it. Completing the machine must raise both exactly once.
        m->thisPartManager.OnFinished.Subscribe(
            engine::HandlerKey{this, "finished"}, [this] { ++finished; }, life);
        m->OnCollectFinished.Subscribe(
            engine::HandlerKey{this, "collect"}, [this] { ++collectFinished; }, life);
        return m;
    }
    bool Shown(ItemPartManager* m, std::size_t i) {
        return m->thisPartManager.ARRAY_OBJ_PART_OF_ITEM[i]->ActiveSelf();
    }
    /// Selects the slot showing `item` in the bar.
    void Select(const std::shared_ptr<CollectionItemData>& item) {
        // Clicks only a slot that is not yet chosen, because clicking a chosen one would clear the
        // selection again.
        for (const auto& ref : gameplay->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON)
            if (ref && ref->DATA() == item && !ref->IS_CHOOSING()) ref->ClickMe();
    }

    std::shared_ptr<CollectionItemData> gear, wheel;
    std::vector<std::string> announced;
    int finished = 0;
    int collectFinished = 0;
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

TEST_F(ItemPartManagerTest, TwoPartsCompleteOnceAndLaterTapsFinish) {
    Record().ListPlayerCollectionItem = {"gear", "wheel"};
    BuildGameplay({gear, wheel});
    CountingPartManager* m = MakeMachine({gear, wheel});
    // Long enough for the bar to have been filled, which Select relies on.
    harness->StepSeconds(0.6);
    EXPECT_FALSE(Shown(m, 0));
    EXPECT_FALSE(Shown(m, 1));

    // Nothing selected: nothing happens.
    m->TouchMe();
    EXPECT_TRUE(announced.empty());

    Select(gear);
    m->TouchMe();
    EXPECT_EQ(announced, (std::vector<std::string>{"gear"}));
    EXPECT_TRUE(Shown(m, 0));
    EXPECT_FALSE(m->isComplete());
    EXPECT_EQ(finished, 0);
    // Putting a part in uses the item, so the gear leaves the bar and wheel is the only slot left
    // to select.
    EXPECT_EQ(VisibleSlots(), (std::vector<std::string>{"wheel"}));

    Select(wheel);
    m->TouchMe();
    EXPECT_TRUE(m->isComplete());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(collectFinished, 1);

    m->TouchMe();
    m->TouchMe();
    EXPECT_EQ(finished, 1);
    // Four taps had an effect: two put parts in and two came later. Only the later two call
    // FinishCollection, so the completing tap is not one of them.
    EXPECT_EQ(m->finishCalls, 2);
    EXPECT_EQ(Record().ListPlayerUsedItem, (std::vector<std::string>{"gear", "wheel"}));
}

TEST_F(ItemPartManagerTest, EmptyListIsCompleteAndDoesNothing) {
    BuildGameplay({gear});
    CountingPartManager* m = MakeMachine({});
    harness->Step();
    // With nothing to wait for the machine is complete at once, yet no finishing event is raised
    // for it. Code that relies on the event alone would never hear of such a machine.
    EXPECT_TRUE(m->isComplete());
    m->thisPartManager.AddCollectionData(gear);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(finished, 0);
}

TEST_F(ItemPartManagerTest, AnItemListedTwiceIsAnnouncedTwiceAndShowsBothPieces) {
    BuildGameplay({gear, wheel});
    // Gear fills places 0 and 1 and wheel place 2, so one call for gear must serve two places and
    // leave the third alone.
    CountingPartManager* m = MakeMachine({gear, gear, wheel});
    harness->Step();
    m->thisPartManager.AddCollectionData(gear);
    EXPECT_EQ(announced, (std::vector<std::string>{"gear", "gear"}));
    EXPECT_TRUE(Shown(m, 0));
    EXPECT_TRUE(Shown(m, 1));
    EXPECT_FALSE(Shown(m, 2));
    // An item that is not needed is ignored.
    m->thisPartManager.AddCollectionData(MakeItem("spoon"));
    // Still the two entries from gear: an unneeded item is not announced as used and so is not
    // lost to the player.
    EXPECT_EQ(announced.size(), 2u);
}

TEST_F(ItemPartManagerTest, PiecesPutInBeforeARestartShowAgain) {
    // Only the second need was used earlier. Its piece has to return in place 1 while place 0
    // stays empty, which shows that pieces are restored one by one.
    Record().ListPlayerUsedItem = {"wheel"};
    BuildGameplay({gear, wheel});
    CountingPartManager* m = MakeMachine({gear, wheel});
    harness->Step();
    EXPECT_FALSE(Shown(m, 0));
    EXPECT_TRUE(Shown(m, 1));
    EXPECT_FALSE(m->isComplete());
}

}  // namespace
