/*
 * Pins down the delivery rules of the static event channels: order, repeats, nesting, dead owners
 * and changes made during delivery. Handlers are subscribed either as a member function of a
 * Listener, which has a life token, or as a lambda under a key of null owner and name, by which it
 * can be removed. Each handler writes to a journal, and the journal's exact content is the result
 * checked. Since the channels outlive a test, the fixture empties them after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Module/TheEventManager.h"

namespace {

using GE = TheEventManager::GAME_EVENTS;

// A subscriber with a life of its own, as a scene component has.
struct Listener {
    // Only the pointer's life matters, not the number in it. It is the owner behind the token that
    // Life returns.
    std::shared_ptr<int> anchor = std::make_shared<int>(0);
    std::vector<std::string>* journal = nullptr;
    std::string name;

    engine::LifeToken Life() const { return anchor; }
    // Writes the name and the event's number, so OnAdClosed reaching listener a reads "a:5".
    void OnGame(GE e) { journal->push_back(name + ":" + std::to_string(static_cast<int>(e))); }
    // Expires the token while the Listener itself stays in memory, so a test can play a dead owner
    // without leaving a dangling pointer.
    void Die() { anchor.reset(); }
};

class TheEventManagerTest : public ::testing::Test {
  protected:
    // Handlers refer to locals of the test and to this journal; left in the static channels they
    // would be called after those are gone.
    void TearDown() override { TheEventManager::ClearAllForTests(); }
    std::vector<std::string> journal;
};

TEST_F(TheEventManagerTest, EnumValuesAreFixed) {
    // Inserting an enumerator ahead of one of these would shift its number and fail here.
    EXPECT_EQ(static_cast<int>(GE::OnPlayerGemChanged), 8);
    EXPECT_EQ(static_cast<int>(GE::OnIAPPurchaseChanged), 10);
    EXPECT_EQ(static_cast<int>(TheEventManager::COLLECTION_ITEM_EVENTS::use_item), 1);
    EXPECT_EQ(static_cast<int>(TheEventManager::PASSWORD_EVENTS::reseted), 2);
}

TEST_F(TheEventManagerTest, PostWithoutHandlersDoesNothing) {
    // The payloads are null on purpose: with nobody subscribed, posting must get by without them.
    TheEventManager::TriggerGameEvents(GE::OnSceneStarted);
    TheEventManager::TriggerRoomEvent(TheEventManager::ROOM_EVENT::RoomLoaded, nullptr);
    TheEventManager::PostOnPasswordEvent(TheEventManager::PASSWORD_EVENTS::unlocked, nullptr);
    TheEventManager::PostCollectionItemEvent(
        TheEventManager::COLLECTION_ITEM_EVENTS::collect_new_item, nullptr);
    TheEventManager::PostItemPartManagerEvent(nullptr);
    TheEventManager::PostItemEvent(nullptr, TheEventManager::ITEM_CAMERA_EVENT::zoom_in);
    EXPECT_EQ(TheEventManager::OnGameEvents.Count(), 0u);
}

TEST_F(TheEventManagerTest, DeliversInSubscriptionOrderAndRepeatsPerSubscription) {
    Listener a{.journal = &journal, .name = "a"};
    Listener b{.journal = &journal, .name = "b"};
    TheEventManager::OnGameEvents.Subscribe(&a, &Listener::OnGame);
    TheEventManager::OnGameEvents.Subscribe(&b, &Listener::OnGame);
    TheEventManager::OnGameEvents.Subscribe(&a, &Listener::OnGame);
    TheEventManager::TriggerGameEvents(GE::OnAdClosed);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:5", "b:5", "a:5"}));

    // One unsubscribe removes the latest subscription of that handler only.
    journal.clear();
    // The list is a, b, a. Dropping the latest a leaves a, b, whereas dropping the first would
    // leave b, a, which the next check would catch.
    TheEventManager::OnGameEvents.Unsubscribe(&a, &Listener::OnGame);
    TheEventManager::TriggerGameEvents(GE::OnAdClosed);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:5", "b:5"}));

    // Removing a handler that is not subscribed does nothing.
    Listener c{.journal = &journal, .name = "c"};
    TheEventManager::OnGameEvents.Unsubscribe(&c, &Listener::OnGame);
    EXPECT_EQ(TheEventManager::OnGameEvents.Count(), 2u);
}

TEST_F(TheEventManagerTest, NestedPostIsDeliveredInFullBeforeTheOuterContinues) {
    auto& channel = TheEventManager::OnGameEvents;
    channel.Subscribe({nullptr, "first"}, [&](GE e) {
        journal.push_back("first:" + std::to_string(static_cast<int>(e)));
        // The condition ends the recursion, because the nested event is a different one and posts
        // nothing further.
        if (e == GE::OnAdOpened) TheEventManager::TriggerGameEvents(GE::OnAdClosed);
    });
    channel.Subscribe({nullptr, "second"}, [&](GE e) {
        journal.push_back("second:" + std::to_string(static_cast<int>(e)));
    });
    TheEventManager::TriggerGameEvents(GE::OnAdOpened);
    // Event 4 reaches the first handler, which posts 5. Both handlers get 5 before the second one
    // gets the 4 still under way.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:4", "first:5", "second:5", "second:4"}));
}

TEST_F(TheEventManagerTest, DeadOwnerIsNeverCalled) {
    Listener a{.journal = &journal, .name = "a"};
    Listener b{.journal = &journal, .name = "b"};
    TheEventManager::OnGameEvents.Subscribe(&a, &Listener::OnGame);
    TheEventManager::OnGameEvents.Subscribe(&b, &Listener::OnGame);
    a.Die();
    TheEventManager::TriggerGameEvents(GE::OnGameReseted);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:3"}));
    // Two handlers were subscribed, so a count of 1 means the dead one's entry is gone, not merely
    // skipped.
    EXPECT_EQ(TheEventManager::OnGameEvents.Count(), 1u);
}

TEST_F(TheEventManagerTest, HandlerRemovedOrAddedDuringDelivery) {
    auto& channel = TheEventManager::OnGameEvents;
    // The first handler removes the second and adds a third: the second is skipped at once and
    // the third waits for the next post.
    channel.Subscribe({nullptr, "first"}, [&](GE) {
        journal.push_back("first");
        channel.Unsubscribe({nullptr, "second"});
        channel.Subscribe({nullptr, "third"}, [&](GE) { journal.push_back("third"); });
    });
    channel.Subscribe({nullptr, "second"}, [&](GE) { journal.push_back("second"); });
    TheEventManager::TriggerGameEvents(GE::OnPopupShowed);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    journal.clear();
    // The first handler adds another "third" each time it runs, so it is removed before the second
    // post to leave exactly one.
    channel.Unsubscribe({nullptr, "first"});
    TheEventManager::TriggerGameEvents(GE::OnPopupShowed);
    EXPECT_EQ(journal, (std::vector<std::string>{"third"}));
}

}  // namespace
