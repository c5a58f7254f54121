/*
 * Checks the inventory from collecting to using an item, through posted events, slot clicks and
 * taps on pick-up objects. A posted event changes the item manager's collected and used lists, the
 * bar redraws its slots from them, and the selected slot decides which item is ready to use. Tests
 * that need a history fill the record before StartGameplay, since the lists are loaded from it.
 * The record is also what carries the state over a restart.
 */
#include <gtest/gtest.h>

#include "engine/input/BoxCollider2D.h"
#include "game/Module/CollectionItem.h"
#include "game/Module/CollectionItemObjTracking.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;
using Action = TheEventManager::COLLECTION_ITEM_EVENTS;

// Holds three items: key and lamp leave the bar once used, while rope can be used again and again.
class InventoryTest : public GameplayFixture {
  protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        key = MakeItem("key");
        lamp = MakeItem("lamp");
        // The false makes the rope reusable, in contrast to the other two items.
        rope = MakeItem("rope", false);
    }
    /// The gameplay scene up to the bar's first refresh (0.5 s).
    void StartGameplay() {
        // All three items are made known to the scene here, whether or not the record says they
        // are held.
        BuildGameplay({key, lamp, rope});
        harness->StepSeconds(0.6);
    }
    /// A pick-up object for `item` at world (x, 0), seen by a main camera at the origin.
    CollectionItem* MakePickUp(const std::shared_ptr<CollectionItemData>& item, float x) {
        // The camera is made with the first pick-up and shared by later ones, so a test may place
        // several without ending up with two main cameras.
        if (!engine::Camera::Main()) {
            auto* cam = World().CreateObject("MainCamera")->AddComponent<engine::Camera>();
            cam->isMain = true;
        }
        engine::Object* o = World().CreateObject("PickUp-" + item->strId);
        o->GetTransform()->SetPosition({x, 0, 0});
        // The creation step removes a pick-up whose item was already taken, so it must not run
        // before _data is set. It runs when this function returns.
        auto hold = World().HoldCreation();
        o->AddComponent<engine::BoxCollider2D>();
        auto* pick = o->AddComponent<CollectionItem>();
        pick->_data = item;
        return pick;
    }
    // Screen point of world (x, 0) for that camera at 100 pixels a unit: x 0 gives (500, 500) and
    // x 3 gives (800, 500).
    static engine::Vec2 Px(float x) { return {500 + 100 * x, 500}; }

    std::shared_ptr<CollectionItemData> key, lamp, rope;
};

TEST_F(InventoryTest, CollectingTwiceAddsOnceWithOneSound) {
    StartGameplay();
    Post(Action::collect_new_item, key);
    // The repeated event must change nothing at all: no second entry, no second sound and no
    // second slot.
    Post(Action::collect_new_item, key);
    EXPECT_EQ(itemManager->thisThePlayerCollectionItem.iTotalItem(), 1);
    EXPECT_EQ(Count("key-collect"), 1);
    EXPECT_EQ(VisibleSlots(), (std::vector<std::string>{"key"}));
    EXPECT_TRUE(key->IS_COLLECTED());
    EXPECT_FALSE(key->IS_USED());
}

TEST_F(InventoryTest, UsingOneTimeAndReusableItemsAndTheBarAfterARestart) {
    StartGameplay();
    Post(Action::collect_new_item, key);
    Post(Action::collect_new_item, rope);
    Post(Action::use_item, key);
    Post(Action::use_item, rope);
    Post(Action::use_item, rope);
    EXPECT_EQ(VisibleSlots(), (std::vector<std::string>{"rope"}));
    // Three use events were posted but only two items are in the list, so using the rope again
    // does not add it a second time.
    EXPECT_EQ(itemManager->thisTheCollectionItemUsed.iTotalItem(), 2);
    // The using sound plays on the first use only.
    EXPECT_EQ(Count("rope-use"), 1);
    EXPECT_TRUE(rope->IS_USED());
    // Used and collected do not exclude each other within a session. A reusable item is both until
    // the restart below.
    EXPECT_TRUE(rope->IS_COLLECTED());

    // The record drops every used item from its collected list: after a restart the reusable
    // rope is gone from the bar.
    Restart();
    StartGameplay();
    EXPECT_EQ(VisibleSlots(), (std::vector<std::string>{}));
    EXPECT_EQ(itemManager->thisTheCollectionItemUsed.iTotalItem(), 2);
    // Pick-up objects of taken items are removed when they are created.
    MakePickUp(rope, 0);
    // The lamp was never taken. It is the counterpart showing that removal depends on the item and
    // does not hit every pick-up.
    MakePickUp(lamp, 3);
    harness->Step();
    EXPECT_EQ(World().FindObject("PickUp-rope"), nullptr);
    EXPECT_NE(World().FindObject("PickUp-lamp"), nullptr);
}

TEST_F(InventoryTest, StoredIdWithoutAnItemLeavesNoSlotAndNoGap) {
    Record().ListPlayerCollectionItem = {"key", "ghost", "lamp"};
    StartGameplay();
    // The manager counts stored ids, known or not, so "ghost" is part of the 3. The bar draws only
    // ids that have an item, and lamp moves up beside key.
    EXPECT_EQ(itemManager->thisThePlayerCollectionItem.iTotalItem(), 3);
    EXPECT_EQ(VisibleSlots(), (std::vector<std::string>{"key", "lamp"}));
}

TEST_F(InventoryTest, SlotSelectionRules) {
    Record().ListPlayerCollectionItem = {"key", "lamp"};
    StartGameplay();
    EXPECT_EQ(TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE(), nullptr);
    CollectionItemButton* a = Slot(0);
    CollectionItemButton* b = Slot(1);

    a->buThis->Click();  // the slot's button routes to ClickMe
    EXPECT_EQ(TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE(), key);
    EXPECT_EQ(Note(), "The key");
    // The chosen slot is shown by tinting its button grey. Giving up the choice has to bring back
    // full white, as checked below.
    EXPECT_EQ(a->buThis->TargetImage()->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(a->imaICON()->sprite, key->_sprIcon);
    // A second click on the chosen slot clears the choice.
    a->ClickMe();
    EXPECT_EQ(TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE(), nullptr);
    EXPECT_EQ(a->buThis->TargetImage()->color, engine::Color(1, 1, 1, 1));

    a->ClickMe();
    b->ClickMe();
    // Choosing b releases a without a click on it, so at most one of the two is chosen.
    EXPECT_FALSE(a->IS_CHOOSING());
    EXPECT_EQ(TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE(), lamp);

    // Any change of the inventory clears the selection.
    Post(Action::collect_new_item, rope);
    EXPECT_EQ(TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE(), nullptr);

    // An empty fixed slot stays visible, transparent, and only sounds.
    Post(Action::use_item, key);
    Post(Action::use_item, lamp);
    // With key and lamp used up only the rope is left for the bar, so the third slot has no item
    // to show.
    CollectionItemButton* last = Slot(2);
    last->isDontDestroy = true;
    last->Active(true);
    // The flag was set by hand after the last redraw, so the bar is refreshed once more for the
    // slot to be treated as a fixed one.
    gameplay->thisCollectionItemUI.UpdateUI();
    EXPECT_TRUE(last->GetObject()->ActiveSelf());
    EXPECT_EQ(last->imaICON()->color, engine::Color(0, 0, 0, 0));
    // Earlier steps of this test have already made sounds, so the counts are compared with this
    // starting point and not with zero.
    const int backs = Count("ui_back");
    const int clicks = Count("ui_click");
    ASSERT_TRUE(last->buThis);
    // More than one listener would run ClickMe several times for one click. That would double the
    // sound, and on a filled slot a second run would undo the selection.
    EXPECT_EQ(last->buThis->onClick.Count(), 1u);
    EXPECT_TRUE(last->buThis->Click());
    EXPECT_EQ(Count("ui_back"), backs + 1);
    EXPECT_EQ(Count("ui_click"), clicks);
    EXPECT_EQ(TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE(), nullptr);
}

// A fixed slot whose creation step first runs inside DATA(item), as the slot template copied for
// a new item or an authored fixed slot that starts hidden, shows the item.
TEST_F(InventoryTest, FixedSlotFirstWokenByItsItemShowsIt) {
    Record().ListPlayerCollectionItem = {"key", "lamp"};
    BuildGameplay({key, lamp, rope});
    // The flag is set on the sample, so slots copied from it for new items are fixed ones too.
    gameplay->thisCollectionItemUI.objTrackButtonSample->GetComponent<CollectionItemButton>()
        ->isDontDestroy = true;
    engine::Object* authored = World().CreateObject(
        "AuthoredSlot", gameplay->thisCollectionItemUI.tranTrackButtonParent->GetObject());
    // Switched off before the components are added, which puts off the slot's creation step until
    // the bar gives it an item and shows it.
    authored->SetActive(false);
    authored->AddComponent<engine::Image>();
    authored->AddComponent<engine::Button>();
    auto* fixed = authored->AddComponent<CollectionItemButton>();
    fixed->isDontDestroy = true;
    World().CreateObject("Icon", authored)->AddComponent<engine::Image>();
    gameplay->thisCollectionItemUI.LIST_COLLECTION_ITEM_BUTTON.emplace_back(fixed);

    harness->StepSeconds(0.6);
    EXPECT_EQ(VisibleSlots(), (std::vector<std::string>{"key", "lamp"}));
    EXPECT_EQ(Slot(0)->imaICON()->sprite, key->_sprIcon);
    EXPECT_EQ(Slot(1)->imaICON()->sprite, lamp->_sprIcon);
    // An empty fixed slot has a fully transparent icon. White here shows that a creation step
    // running late did not blank the icon that the item had just set.
    EXPECT_EQ(Slot(1)->imaICON()->color, engine::Color(1, 1, 1, 1));
}

TEST_F(InventoryTest, TappingAPickUpCollectsItUnlessTheTapIsOnTheUI) {
    StartGameplay();
    MakePickUp(key, 0);
    MakePickUp(lamp, 3);
    // Puts UI over the left part of the screen only: the key at 500 pixels is covered, the lamp at
    // 800 is not.
    RaycastUIRemover::IsUIElementAt = [](engine::Vec2 p) { return p.x < 600; };
    harness->Tap(Px(0));
    EXPECT_NE(World().FindObject("PickUp-key"), nullptr);
    EXPECT_FALSE(key->IS_COLLECTED());

    harness->Tap(Px(3));
    // Gives the object one more frame to disappear after it was collected.
    harness->Step();
    EXPECT_EQ(World().FindObject("PickUp-lamp"), nullptr);
    EXPECT_TRUE(lamp->IS_COLLECTED());
    EXPECT_EQ(Note(), "The lamp");
    EXPECT_EQ(VisibleSlots(), (std::vector<std::string>{"lamp"}));

    // Collecting without a tap (an item handed over by the game) names it in the note line too.
    CollectionItem* ropePickUp = MakePickUp(rope, 6);
    // Lets the pick-up go through its first frame before it is collected from code.
    harness->Step();
    ropePickUp->Collect();
    EXPECT_EQ(Note(), "The rope");
    EXPECT_EQ(VisibleSlots(), (std::vector<std::string>{"lamp", "rope"}));
}

TEST_F(InventoryTest, UsedItemObjectsFollowTheTrackedItem) {
    // The key counts as used from the start, so the tracker must show its object without having
    // seen a use event.
    Record().ListPlayerUsedItem = {"key"};
    StartGameplay();
    engine::Object* shown = World().CreateObject("KeyInLock");
    engine::Object* tracker = World().CreateObject("Tracker");
    // Both tracker fields have to be in place before its creation step runs. The empty entry in
    // the object list must be tolerated.
    auto hold = World().HoldCreation();
    auto* tracking = tracker->AddComponent<CollectionItemObjTracking>();
    tracking->objCollectionItem = {shown, nullptr};
    tracking->thisCollectionItemTrackingData = key;
    hold.Release();
    harness->Step();
    EXPECT_TRUE(shown->ActiveSelf());
    // Collecting the key again takes it out of the used state, and the object in the lock vanishes
    // with the event, without a frame in between.
    Post(Action::collect_new_item, key);
    EXPECT_FALSE(shown->ActiveSelf());
    Post(Action::use_item, lamp);
    // Another item was used. The tracker must react to its own item only.
    EXPECT_FALSE(shown->ActiveSelf());
    Post(Action::use_item, key);
    EXPECT_TRUE(shown->ActiveSelf());
}

TEST_F(InventoryTest, ResetEmptiesBothLists) {
    Record().ListPlayerCollectionItem = {"key"};
    Record().ListPlayerUsedItem = {"lamp"};
    StartGameplay();
    // One item sits in each list, so the check fails if the reset forgets either of them. The
    // lists are read right after the event, without a step.
    TheEventManager::TriggerGameEvents(TheEventManager::GAME_EVENTS::OnGameReseted);
    EXPECT_EQ(itemManager->thisThePlayerCollectionItem.iTotalItem(), 0);
    EXPECT_EQ(itemManager->thisTheCollectionItemUsed.iTotalItem(), 0);
}

}  // namespace
