/*
 * Checks TheGeneric, a list without duplicates that carries a cursor, iCurrentIndex. Lookups come
 * in two forms: by index or cursor, which move the cursor, and by element, which start from that
 * element's place in the list. Most tests start from the fixture's list a, b, c, with x as the
 * outsider.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "game/Module/Base/TheGeneric.h"

namespace {

using Element = std::shared_ptr<const std::string>;

class TheGenericTest : public ::testing::Test {
  protected:
    // Comparing two Elements compares pointers, not text, and a null Element stands for "nothing
    // found". The tests therefore keep these handles and look up the very same ones.
    Element a = std::make_shared<const std::string>("A");
    Element b = std::make_shared<const std::string>("B");
    Element c = std::make_shared<const std::string>("C");
    Element x = std::make_shared<const std::string>("X");
    TheGeneric<Element> list;

    void SetUp() override {
        list.AddItem(a);
        list.AddItem(b);
        list.AddItem(c);
    }
};

// A negative index becomes 0 and moves the cursor there. Index 3 in a list of three gives null and
// leaves the cursor at 1.
TEST_F(TheGenericTest, GetClampsNegativeAndRefusesPastTheEnd) {
    list.iCurrentIndex = 2;
    EXPECT_EQ(list.Get(-5), a);
    EXPECT_EQ(list.iCurrentIndex, 0);
    list.iCurrentIndex = 1;
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.iCurrentIndex, 1);
}

TEST_F(TheGenericTest, WalkingAroundCurrentWraps) {
    EXPECT_EQ(list.GetNext(c), a);
    EXPECT_EQ(list.GetPrevious(a), c);
    EXPECT_EQ(list.GetNext(b), c);
    EXPECT_EQ(list.GetPrevious(c), b);
    // An element that is not in the list yields the first one, both ways.
    EXPECT_EQ(list.GetNext(x), a);
    EXPECT_EQ(list.GetPrevious(x), a);
}

TEST_F(TheGenericTest, CursorWalkingWraps) {
    list.iCurrentIndex = 0;
    // From cursor 0 the step back wraps to 2, the step forward wraps to 0 again, and the next one
    // reaches 1.
    EXPECT_EQ(list.GetPrevious(), c);
    EXPECT_EQ(list.iCurrentIndex, 2);
    EXPECT_EQ(list.GetNext(), a);
    EXPECT_EQ(list.iCurrentIndex, 0);
    EXPECT_EQ(list.GetNext(), b);
    EXPECT_EQ(list.iCurrentIndex, 1);
}

TEST(TheGenericEmptyTest, EveryWalkReturnsNothing) {
    TheGeneric<Element> empty;
    auto x = std::make_shared<const std::string>("X");
    EXPECT_EQ(empty.Get(0), nullptr);
    EXPECT_EQ(empty.GetNext(), nullptr);
    EXPECT_EQ(empty.GetPrevious(), nullptr);
    EXPECT_EQ(empty.GetNext(x), nullptr);
    EXPECT_EQ(empty.GetPrevious(x), nullptr);
    // Starts away from 0 so that the check below proves GetRandom wrote the cursor.
    empty.iCurrentIndex = 4;
    EXPECT_EQ(empty.GetRandom(), nullptr);
    EXPECT_EQ(empty.iCurrentIndex, 0);  // a random draw from nothing is index 0
    empty.Set(0, x);                    // nothing to replace
    EXPECT_EQ(empty.iTotalItem(), 0);
}

TEST_F(TheGenericTest, AddAndRemoveKeepTheListFreeOfDuplicates) {
    list.AddItem(b);
    EXPECT_EQ(list.iTotalItem(), 3);
    list.RemoveItem(x);
    EXPECT_EQ(list.iTotalItem(), 3);
    list.iCurrentIndex = 2;
    list.RemoveItem(a);
    EXPECT_EQ(list.iTotalItem(), 2);
    // Removing a leaves b, c, so c moves from index 2 to 1 while the cursor stays at 2, now one
    // past the last element.
    EXPECT_EQ(list.iCurrentIndex, 2);  // the cursor is left alone
    EXPECT_EQ(list.GetIndex(c), 1);
    EXPECT_EQ(list.GetIndex(a), -1);
    EXPECT_TRUE(list.isContains(b));
    EXPECT_FALSE(list.isContains(a));
}

TEST_F(TheGenericTest, ClearListInstallsANewListAndOldViewsKeepTheirContents) {
    // This handle shares the list object itself. It still holds three elements after ClearList
    // because the clearing swaps in another list and does not empty this one.
    auto before = list.MAIN_LIST();
    list.ClearList();
    EXPECT_EQ(list.iTotalItem(), 0);
    EXPECT_EQ(before->size(), 3u);
    // The view is live until then: direct additions are not checked for duplicates.
    list.MAIN_LIST()->push_back(a);
    list.MAIN_LIST()->push_back(a);
    EXPECT_EQ(list.iTotalItem(), 2);
}

TEST_F(TheGenericTest, SetClampsTheIndex) {
    // With three elements, 10 lands on index 2 and -1 on index 0. Get differs: it refuses an index
    // past the end.
    list.Set(10, x);
    EXPECT_EQ(list.Get(2), x);
    list.Set(-1, x);
    EXPECT_EQ(list.Get(0), x);
}

TEST_F(TheGenericTest, RandomCoversEveryElementAndSetsTheCursor) {
    // A fixed seed makes the draws repeatable, and 200 draws leave ample room for all three
    // elements to turn up.
    engine::Random::Seed(1234);
    std::set<const std::string*> seen;
    for (int i = 0; i < 200; ++i) {
        const Element e = list.GetRandom();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(list.GetIndex(e), list.iCurrentIndex);
        seen.insert(e.get());
    }
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
