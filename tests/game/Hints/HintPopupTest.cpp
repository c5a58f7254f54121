/*
 * Drives the hint popup through its buttons and checks what the player sees, what is paid and what
 * is recorded. Build puts the UI manager, the popup, one room and the hint managers into one
 * world; Open and Close go through the UI manager and then step once before anything is inspected.
 * Buying takes the price from the gem balance, shows the picture of the current hint and moves the
 * hint manager on, while paging revisits hints already shown. A test that needs another balance or
 * price sets it after Build and before the first step.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "game/Manager/HintManager/TheHintManager.h"
#include "game/Manager/HintManager/TheRoomHintManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Popups/Hint.h"
#include "game/Scripobject/Hints/FindingItemHintData.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;
using POP_UP = TheUIManager::POP_UP;

/// Room A with two finding hints (lamp, then rope); a UI manager with the hint popup and a shop.
class HintPopupTest : public GameplayFixture {
  protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        for (const char* id : {"lamp", "rope"}) {
            auto hint = std::make_shared<FindingItemHintData>();
            hint->thisItemData = MakeItem(id);
            // The sprites are made from nullptr because the tests look only at their addresses.
            hint->srpHint = engine::SpriteAsset::Of(nullptr);
            roomHints.push_back(hint);
        }
        empty = engine::SpriteAsset::Of(nullptr);
    }
    // With roomHasHints false the room hint manager is still created and registered, but its list
    // stays empty.
    void Build(bool roomHasHints = true) {
        BuildGameplay({});
        engine::Object* uiObject = World().CreateObject("UI");
        engine::Object* holder = World().CreateObject("Rooms");
        // Held until Build returns, so the popup's buttons, labels and pictures are assigned while
        // the hold is in force.
        auto hold = World().HoldCreation();
        uiObject->AddComponent<engine::Canvas>();
        ui = uiObject->AddComponent<TheUIManager>();
        engine::Object* popupObject = World().CreateObject("Hint", uiObject);
        popup = popupObject->AddComponent<Hint>();
        popup->ePopup = POP_UP::hint;
        auto button = [&](const char* name) {
            engine::Object* o = World().CreateObject(name, popupObject);
            o->AddComponent<engine::Image>();
            return o->AddComponent<engine::Button>();
        };
        popup->buWatchHint = button("Watch");
        popup->buNextHint = button("Next");
        popup->buPreHint = button("Previous");
        popup->objBuWatchHintBlack = World().CreateObject("Cover", popupObject);
        popup->objNoMoreHints = World().CreateObject("NoMore", popupObject);
        popup->imaShowingHint =
            World().CreateObject("Picture", popupObject)->AddComponent<engine::Image>();
        popup->txtPrice = World().CreateObject("Price", popupObject)->AddComponent<engine::Text>();
        popup->sprEmptyHint = empty;
        // Hidden after it is wired, so that it shows only once a test opens it; the shop below is
        // treated the same way.
        popupObject->SetActive(false);
        engine::Object* shopObject = World().CreateObject("Shop", uiObject);
        shopObject->AddComponent<Popup>()->ePopup = POP_UP::shop;
        shopObject->SetActive(false);
        // The shop has to be registered too, because trying to buy with too few gems opens it.
        ui->LIST_POP_UP = {popup, shopObject->GetComponent<Popup>()};

        a = MakeRoom("A", holder);
        MakeRoomManager(holder, {a});
        hints = holder->AddComponent<TheHintManager>();
        auto* room = holder->AddComponent<TheRoomHintManager>();
        room->thisOwnerRoom = a;
        if (roomHasHints) room->ListFindingItemData = roomHints;
        hints->LIST_ROOM_HINT.emplace_back(room);
    }
    void Open() {
        ui->ShowPopup(POP_UP::hint);
        harness->Step();
    }
    void Close() {
        ui->HidePopup(POP_UP::hint, 0);
        harness->Step();
    }
    // Entries of the showing list may be null, so each is tested before its id is read.
    bool Showing(POP_UP id) const {
        for (const auto& p : ui->LIST_SHOWING_POPUP)
            if (p && p->ePopup == id) return true;
        return false;
    }
    // Two signs must agree before buying counts as offered: the button reacts and its dark cover
    // is hidden.
    bool BuyOffered() const {
        return popup->buWatchHint->interactable && !popup->objBuWatchHintBlack->ActiveSelf();
    }
    bool NoMoreShown() const { return popup->objNoMoreHints->ActiveSelf(); }
    const engine::SpriteAsset* Picture() const { return popup->imaShowingHint->sprite.get(); }

    std::vector<std::shared_ptr<const FindingItemHintData>> roomHints;
    // The picture the popup falls back to while no hint is being viewed.
    std::shared_ptr<const engine::SpriteAsset> empty;
    TheUIManager* ui = nullptr;
    Hint* popup = nullptr;
    TheHintManager* hints = nullptr;
    Room* a = nullptr;
};

TEST_F(HintPopupTest, ARoomWithoutHintsOffersNothingButPagingStillWorks) {
    Build(false);
    harness->Step();
    Open();
    EXPECT_EQ(Picture(), empty.get());
    EXPECT_TRUE(NoMoreShown());
    EXPECT_FALSE(BuyOffered());
    EXPECT_FALSE(popup->buWatchHint->Click()) << "the buy button is not tappable";

    popup->buNextHint->Click();
    EXPECT_EQ(Picture(), empty.get()) << "nothing shown yet to page to";
    EXPECT_FALSE(NoMoreShown());
    // The refused tap on the buy button made no sound, so the single click comes from the next
    // button. The balance is still the starting 8: paging is free.
    EXPECT_EQ(Count("ui_click"), 1);
    EXPECT_EQ(data->iPLAYER_GEM(), 8);
}

// The balance equal to the price is enough; the last hint's picture stays after it is bought.
TEST_F(HintPopupTest, BuyingTheLastHintsOfARoom) {
    Build();
    // The starting balance of 8 at a price of 4 pays for exactly two hints: 8 to 4, then 4 to 0,
    // the second with nothing to spare.
    data->GAME_CONFIG.iHintCoinPrice(4);
    harness->Step();
    Open();
    EXPECT_TRUE(BuyOffered());
    EXPECT_FALSE(NoMoreShown());
    EXPECT_EQ(popup->txtPrice->text, "4");

    popup->buWatchHint->Click();
    EXPECT_EQ(data->iPLAYER_GEM(), 4);
    EXPECT_EQ(Picture(), roomHints[0]->srpHint.get());
    // The manager already points at rope while the picture still shows lamp, the hint just paid
    // for.
    EXPECT_EQ(hints->CURRENT_HINT(), roomHints[1]);
    popup->buWatchHint->Click();
    EXPECT_EQ(data->iPLAYER_GEM(), 0);
    EXPECT_EQ(Picture(), roomHints[1]->srpHint.get());
    EXPECT_FALSE(BuyOffered());
    EXPECT_FALSE(NoMoreShown()) << "until the popup opens again";
    EXPECT_EQ(Record().thisTheShowedHint.LIST_FINDING_HINT_SHOWED,
              (std::vector<std::string>{"lamp", "rope"}));

    // Opening again resets the view: the picture is empty and the sign appears, although both
    // hints were bought.
    Close();
    Open();
    EXPECT_TRUE(NoMoreShown());
    EXPECT_EQ(Picture(), empty.get());
    // The first step back after reopening lands on the most recent hint, rope, and hides the sign
    // again.
    popup->buPreHint->Click();
    EXPECT_EQ(Picture(), roomHints[1]->srpHint.get());
    EXPECT_FALSE(NoMoreShown());
}

TEST_F(HintPopupTest, TooFewCoinsOpenTheShopAndSellNothing) {
    Build();
    // The price keeps its default here, which has to be above 3 for this case to arise.
    data->iPLAYER_GEM(3);
    harness->Step();
    Open();
    popup->buWatchHint->Click();
    EXPECT_TRUE(Showing(POP_UP::shop));
    // The shop opens in addition to the hint popup, which stays open beneath the checks that
    // follow: no gems taken, no hint recorded, no picture changed.
    EXPECT_TRUE(Showing(POP_UP::hint));
    EXPECT_EQ(data->iPLAYER_GEM(), 3);
    EXPECT_EQ(hints->CURRENT_HINT(), roomHints[0]);
    EXPECT_TRUE(Record().thisTheShowedHint.LIST_FINDING_HINT_SHOWED.empty());
    EXPECT_EQ(Picture(), empty.get());
}

// The label is written at the first opening; a later price change is charged but not shown.
TEST_F(HintPopupTest, ThePriceLabelIsFixedAtFirstOpenWhileTheChargeFollowsThePrice) {
    Build();
    data->iPLAYER_GEM(20);
    data->GAME_CONFIG.iHintCoinPrice(4);
    harness->Step();
    Open();
    Close();
    data->GAME_CONFIG.iHintCoinPrice(6);
    Open();
    EXPECT_EQ(popup->txtPrice->text, "4");
    popup->buWatchHint->Click();
    // 20 - 6 = 14. Charging the 4 still printed on the label would leave 16.
    EXPECT_EQ(data->iPLAYER_GEM(), 14);
}

}  // namespace
