/*
 * Drives the spending popups through a running headless game: skipping a puzzle for gems, the coin
 * board that shows the balance, and the shop card that trades an advert for gems. Tests set the
 * mode, balance, price or advert failures first, then click real buttons and step frames, because
 * popups and adverts need frames to react. Results are read from the balance, the visible popups,
 * the label texts, the posted events and the log. Advert failures have to be set before Start(),
 * which already makes the first load.
 */
#include "EconomyFixture.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Module/CoinBoard.h"
#include "game/Module/Password.h"
#include "game/Popups/Note.h"
#include "game/Popups/SkipPuzzle.h"
#include "game/Popups/WatchAdForGold.h"
#include "game/Popups/WatchAdShopUI.h"

namespace economy_test {
namespace {

using MODE = TheDataManager::MODE;

class SpendingTest : public EconomyFixture {
  protected:
    // The creation hold lasts until the return, so strPuzzleId is already set when the hold is
    // released. Use a fresh id per puzzle, since unlocking is recorded by id.
    Password* MakePuzzle(const std::string& id) {
        engine::Object* o = harness->GetWorld().CreateObject(id);
        auto hold = harness->GetWorld().HoldCreation();
        auto* puzzle = o->AddComponent<Password>();
        puzzle->strPuzzleId = id;
        return puzzle;
    }
    // Opens the skip popup on `puzzle` as the gameplay screen's skip button does.
    void OpenSkip(Password* puzzle) {
        UI()->ShowPopup(POP_UP::skip_puzzle);
        // A failed ASSERT here leaves just this helper, not the calling test, which would carry on
        // without an initialised popup.
        ASSERT_EQ(SkipPuzzle::Instance.Get(), skip);
        skip->Init(puzzle);
        Step();
    }
};

TEST_F(SpendingTest, ASkipCostsThePriceOrIsRefusedWhenShort) {
    struct Case {
        MODE mode;
        int balance;
        bool skipped;
        int after;
    };
    // The price is 39 throughout, so the last row ends at 100 - 39 = 61.
    const Case cases[] = {
        {MODE::release, 39, true, 0},    // exactly the price
        {MODE::release, 38, false, 38},  // one short: the note, nothing charged
        {MODE::debug, 38, true, 38},     // debug goes ahead without charging
        {MODE::release, 100, true, 61},
    };
    Start();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "balance " << c.balance << " debug " << (c.mode == MODE::debug));
        // The rows share one running game, so a new id keeps a puzzle unlocked by an earlier row
        // from making this one look skipped.
        Password* puzzle = MakePuzzle("Puzzle" + std::to_string(n++));
        Data()->eMode = c.mode;
        Data()->iPLAYER_GEM(c.balance);
        OpenSkip(puzzle);
        EXPECT_EQ(skip->txtPrice->text, "39");
        Click(skip->buSkip.Get());
        Step();
        EXPECT_EQ(puzzle->UNLOCKED(), c.skipped);
        EXPECT_EQ(Gem(), c.after);
        EXPECT_EQ(Showing(POP_UP::skip_puzzle), !c.skipped) << "a refused skip stays open";
        EXPECT_EQ(Showing(POP_UP::note), !c.skipped);
        if (!c.skipped) {
            EXPECT_EQ(note->eCurrentNote, Note::NOTE::not_enought_gem);
            // The note's OK leads to the shop.
            Click(note->buOK.Get());
            Step();
            EXPECT_TRUE(Showing(POP_UP::shop));
            // A refused row leaves both the shop and the skip popup open. They are closed here so
            // that the next row's visibility checks start from a clean screen.
            UI()->HidePopup(POP_UP::shop, 0);
            UI()->HidePopup(POP_UP::skip_puzzle, 0);
            Step();
        }
    }
    // Three of the four rows skip, including the debug one that costs nothing; the refused row
    // adds no event.
    EXPECT_EQ(EventsNamed("puzzle_skip").size(), 3u);
}

TEST_F(SpendingTest, TheSkipPriceIsTakenWhenThePopupFirstStarts) {
    Start();
    Data()->GAME_CONFIG.iSkipPuzlzeCoinPrice(25);  // a remote apply before the popup started
    Password* puzzle = MakePuzzle("Puzzle");
    OpenSkip(puzzle);
    EXPECT_EQ(skip->txtPrice->text, "25");
    Data()->GAME_CONFIG.iSkipPuzlzeCoinPrice(30);  // too late for a popup that has started
    // 25 covers the old price but not 30, so the unlock and the balance of 0 below prove that 25
    // was charged.
    Data()->iPLAYER_GEM(25);
    Click(skip->buSkip.Get());
    EXPECT_TRUE(puzzle->UNLOCKED());
    EXPECT_EQ(Gem(), 0);
}

TEST_F(SpendingTest, TheCoinBoardFollowsTheBalanceAndOpensTheShop) {
    Start();
    engine::Object* o = harness->GetWorld().CreateObject("CoinBoard");
    // The board's button and text are linked while creation is held. The hold is released by hand
    // because the test goes on in the same scope and needs the board running.
    auto hold = harness->GetWorld().HoldCreation();
    auto* board = o->AddComponent<CoinBoard>();
    board->thisButton = o->AddComponent<engine::Button>();
    board->txtCoin = harness->GetWorld().CreateObject("Text", o)->AddComponent<engine::Text>();
    hold.Release();
    Step();
    EXPECT_EQ(board->txtCoin->text, "8");
    Data()->iPLAYER_GEM(0);
    // No frame is stepped after the balance changes, so this also checks that the label is updated
    // within the setter call.
    EXPECT_EQ(board->txtCoin->text, "0");
    Data()->iPLAYER_GEM(1234567);
    EXPECT_EQ(board->txtCoin->text, "1234567") << "no grouping";
    // Counted after the first 1234567, so that just a post from the repeated value could raise it.
    const int posted = Posted(GE::OnPlayerGemChanged);
    Data()->iPLAYER_GEM(1234567);
    EXPECT_EQ(Posted(GE::OnPlayerGemChanged), posted) << "the same balance posts nothing";
    Click(board->thisButton.Get());
    EXPECT_TRUE(Showing(POP_UP::shop));
    EXPECT_EQ(OneShots("ui_click"), 1);
}

TEST_F(SpendingTest, TheShopsAdvertCardOpensTheQuestionAndLocksWithoutAnAdvert) {
    primary.rewarded.loadFailures = 1;
    Start();
    UI()->ShowPopup(POP_UP::shop);
    Step(2);
    EXPECT_EQ(adCard->txtDes->text, "+4");
    EXPECT_TRUE(adCard->objLock->ActiveSelf()) << "the first load failed: nothing to watch";
    Ads()->WatchRewardedVideo(GIFT::free_gem);  // not ready: reloads
    // Gives the reload time to finish; the single planned failure is used up, so this one fills.
    StepSeconds(0.3);
    EXPECT_FALSE(adCard->objLock->ActiveSelf());

    Click(adCard->buWatchAd.Get());
    EXPECT_TRUE(Showing(POP_UP::free_golds));
    EXPECT_TRUE(freeGold->objScreenQuestion->ActiveSelf());
    Step();
    EXPECT_EQ(freeGold->txtValueToAdd->text, "+4");
    Click(freeGold->buWatchAd.Get());
    // Long enough for the advert to play through and pay out while the popup stays open.
    StepSeconds(1.3);
    EXPECT_TRUE(freeGold->objScreenSuccess->ActiveSelf()) << "the open popup switches screens";
}

// A rewarded load that does not fill (no network at start) leaves the card locked, and its lock
// takes the taps on Watch: the open card itself asks again, now and then, until one fills.
TEST_F(SpendingTest, ALockedAdvertCardAsksForAnAdvertUntilOneFills) {
    // The three failures go to the load at start, the ask on opening and the ask five seconds
    // later. The ask after about ten seconds is the first to fill.
    primary.rewarded.loadFailures = 3;
    Start();
    const int atStart = log->Count("Loading the rewarded ad.");
    StepSeconds(20);
    EXPECT_EQ(log->Count("Loading the rewarded ad."), atStart) << "nothing asks while closed";

    UI()->ShowPopup(POP_UP::shop);
    Step(2);
    EXPECT_TRUE(adCard->objLock->ActiveSelf());
    // Stays under the five-second gap, so just the opening ask is counted. The next wait brings
    // the total to about 11 seconds, past the asks at 5 and 10.
    StepSeconds(4);
    EXPECT_EQ(log->Count("Loading the rewarded ad."), atStart + 1) << "asked on opening";
    StepSeconds(7);
    EXPECT_EQ(log->Count("Loading the rewarded ad."), atStart + 3) << "then every five seconds";
    EXPECT_FALSE(adCard->objLock->ActiveSelf()) << "the network fills again";
    const int filled = log->Count("Loading the rewarded ad.");
    // Spans two more five-second gaps, enough to catch a card that keeps asking once it is ready.
    StepSeconds(12);
    EXPECT_EQ(log->Count("Loading the rewarded ad."), filled) << "a ready card asks no more";

    Click(adCard->buWatchAd.Get());
    Step();
    Click(freeGold->buWatchAd.Get());
    StepSeconds(1.5);
    EXPECT_TRUE(freeGold->objScreenSuccess->ActiveSelf());
}

}  // namespace
}  // namespace economy_test
