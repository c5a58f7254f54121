/*
 * Tests the connection check on its own and then behind the offline popup, with the network state
 * forced through Reachability::SetOverride. The check looks at 0, 1 and 2 s and gives up at 3 s,
 * and the popup test times its waits around that limit. The popup has no way out until a check
 * succeeds, and a later failure takes the way out away again.
 */
#include <gtest/gtest.h>

#include "../Manager/GameUiFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Popups/Internet.h"
#include "game/Popups/NoInternet.h"

namespace game_test {
namespace {

// The trailing space belongs to the text, since the tests compare whole strings.
constexpr const char* kBlocking =
    "This game requires the internet to function. Please connect to the internet! ";

/// Runs one checker as a routine of a bare component.
class CheckerHost : public engine::Component {};

using InternetTest = GameUiFixture;

TEST_F(InternetTest, CheckLooksThreeTimesOneRealSecondApart) {
    struct Case {
        const char* name;
        double returnsAt;  // seconds into the check the network comes back (< 0: never)
        Internet::STATUS expected;
        double endsAt;
    };
    const Case cases[] = {
        {"online at once", 0.0, Internet::STATUS::ready, 0.0},
        {"back at 1.5 s, seen at the look at 2 s", 1.5, Internet::STATUS::ready, 2.0},
        {"never back", -1.0, Internet::STATUS::no_internet, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old harness is destroyed before the new one is built, so the two never exist
        // together.
        harness.reset();
        harness = std::make_unique<engine::Harness>();
        engine::Time::SetTimeScale(0.0f);  // a paused game clock does not hold the check
        auto* host = harness->GetWorld().CreateObject("Host")->AddComponent<CheckerHost>();
        Internet internet;
        // Only the first case starts online; the other two begin without a network.
        engine::Reachability::SetOverride(c.returnsAt == 0.0);
        host->StartRoutine(internet.IeChecking());
        double t = 0.0;
        const double step = 1.0 / 60.0;
        // The 5 s cap keeps a check that never finishes from hanging the test; the longest case
        // needs 3 s.
        while (internet.eSTATUS == Internet::STATUS::checking && t < 5.0) {
            if (c.returnsAt > 0.0 && t >= c.returnsAt) engine::Reachability::SetOverride(true);
            Step();
            t += step;
        }
        EXPECT_EQ(internet.eSTATUS, c.expected);
        // The tolerance of two and a half frames, about 0.04 s, allows for looks that fall on
        // frame boundaries.
        EXPECT_NEAR(t, c.endsAt, 2.5 * step);
        // The time scale is a static setting, so it is put back for whatever runs next.
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(InternetTest, OfflinePopupTextsFollowTheManualCheck) {
    engine::Reachability::SetOverride(false);
    Start();
    UI()->ShowPopup(POP_UP::no_internet);
    auto* popup = PopupAs<NoInternet>(POP_UP::no_internet);
    ASSERT_NE(popup, nullptr);
    Step();
    EXPECT_EQ(popup->txtContent->text, kBlocking);
    EXPECT_FALSE(popup->buBack->GetObject()->ActiveSelf());

    Click(popup->buCheck.Get());
    EXPECT_EQ(OneShots("ui_click"), 1);
    EXPECT_EQ(popup->txtContent->text, "Please wait! Checking your internet connection.");
    // At 2.9 s the check is still waiting; at 3.1 s it has given up and the blocking text returns.
    StepSeconds(2.9);
    EXPECT_EQ(popup->txtContent->text, "Please wait! Checking your internet connection.");
    StepSeconds(0.2);
    EXPECT_EQ(popup->txtContent->text, kBlocking);
    EXPECT_FALSE(popup->buBack->GetObject()->ActiveSelf());

    // With the network back, the check restores the close button, which closes the popup.
    engine::Reachability::SetOverride(true);
    Click(popup->buCheck.Get());
    // One step is enough here because the check's first look already finds the network.
    Step();
    EXPECT_EQ(popup->txtContent->text,
              "Your internet has been restored. Please continue with your game!");
    ASSERT_TRUE(popup->buBack->GetObject()->ActiveSelf());

    // Gone again before the player closes it: the failed check takes the way out away again.
    engine::Reachability::SetOverride(false);
    Click(popup->buCheck.Get());
    StepSeconds(3.1);
    EXPECT_EQ(popup->txtContent->text, kBlocking);
    EXPECT_FALSE(popup->buBack->GetObject()->ActiveSelf());
    engine::Reachability::SetOverride(true);
    Click(popup->buCheck.Get());
    Step();
    ASSERT_TRUE(popup->buBack->GetObject()->ActiveSelf());
    Click(popup->buBack.Get());
    Step();
    EXPECT_FALSE(Showing(POP_UP::no_internet));

    // Shown again, it starts blocking.
    UI()->ShowPopup(POP_UP::no_internet);
    // The override still reports a network at this point, so the blocking text comes from showing
    // the popup, not from a new check.
    EXPECT_EQ(popup->txtContent->text, kBlocking);
    EXPECT_FALSE(popup->buBack->GetObject()->ActiveSelf());
}

}  // namespace
}  // namespace game_test
