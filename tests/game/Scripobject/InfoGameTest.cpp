/*
 * Checks how a game's info entry turns its text fields into opened links, and how it builds the
 * link for a support mail. Links pass through the application's link opener, which is intercepted
 * here, so a test reads what would have been opened from one growing list. An empty field, a
 * refused scheme or an unsuitable mail address adds nothing to that list. One further test loads a
 * fully filled entry through the asset library.
 */
#include <gtest/gtest.h>

#include "engine/content/AssetLibrary.h"
#include "engine/core/LogCapture.h"
#include "engine/media/SpriteAsset.h"
#include "engine/services/App.h"
#include "game/Scripobject/InfoGame.h"
#include "support/ScratchFolder.h"

namespace {

// The application state is global, so it is reset before and after each test. Interception is
// switched on after the reset, and OpenedLinks then starts empty for each test.
class InfoGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::App::Reset();
        engine::App::InterceptLinks();
    }
    void TearDown() override { engine::App::Reset(); }
};

TEST_F(InfoGameTest, EachLinkOpensItsFieldAndAnEmptyFieldNothing) {
    InfoGame info;
    info.strLinkMoreGame = "https://store.example/dev";
    info.strLinkLike = "https://store.example/game";
    info.strWebsite = "http://maker.example";
    info.strPrivacyPolicyLink = "https://maker.example/privacy";
    info.OpenFacebook();  // empty: nothing reaches the opener
    info.OpenStoreLink();
    info.OpenGameLink();
    info.OpenVorlixWeb();
    info.OpenPrivacypolicy();
    EXPECT_EQ(engine::App::OpenedLinks(),
              (std::vector<std::string>{"https://store.example/dev", "https://store.example/game",
                                        "http://maker.example", "https://maker.example/privacy"}));

    // The field is read at the time of the call: the cleared policy link adds nothing and the
    // newly set one adds a fifth entry, 4 + 0 + 1.
    info.strPrivacyPolicyLink.clear();
    info.strFacebook = "https://social.example/maker";
    info.OpenPrivacypolicy();
    info.OpenFacebook();
    EXPECT_EQ(engine::App::OpenedLinks().size(), 5u);
    EXPECT_EQ(engine::App::OpenedLinks().back(), "https://social.example/maker");
}

TEST_F(InfoGameTest, AStoreEntryWithEveryAuthoredFieldLoads) {
    testing_support::ScratchFolder folder;
    folder.Write("assets/sprites/Logo.json", R"({"shape": "ellipse", "size": [4, 4]})");
    // Asset paths inside the entry are relative to the assets folder, so sprites/Logo.json is the
    // file written just before.
    folder.Write("assets/info/Amazon.json", R"({"type": "InfoGame", "ePlatform": "amazon",
        "strBudleId": "com.maker.keyhole", "NAME_GAME": "Key Hole",
        "strLinkMoreGame": "https://store.example/dev", "strLinkLike": "https://store.example/game",
        "strFacebook": "https://social.example/maker", "strWebsite": "https://maker.example",
        "strPrivacyPolicyLink": "https://maker.example/privacy", "sprLogoPNG": "sprites/Logo.json",
        "strEmailReport": "help@maker.example", "strEmailUser": "user@maker.example",
        "strAdmob_IdPublisher": "pub", "strAdmob_Id_Banner": "banner",
        "strAdmob_Id_Interstitital": "inter", "strAdmob_Id_VideoReward": "reward",
        "strAdmob_Id_Native": "native", "strAdmob_Open": "open", "ListTestDevicesId": ["d1"],
        "strSecondaryAdsId": "second"})");
    engine::AssetLibrary assets(folder.Path() / "assets");
    std::vector<engine::ContentProblem> problems;
    // The library returns a base pointer. The cast gives null for a failed load or another type,
    // and the ASSERT below stops the test before it is dereferenced.
    const auto info = std::dynamic_pointer_cast<const InfoGame>(
        assets.Load(typeid(InfoGame), "info/Amazon.json", problems));
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << engine::ProblemLines(problems).front();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ePlatform, TheEnumManager::PLATFORM::amazon);
    EXPECT_NE(info->sprLogoPNG, nullptr);
    EXPECT_EQ(info->strEmailReport, "help@maker.example");
    EXPECT_EQ(info->strSecondaryAdsId, "second");
}

TEST_F(InfoGameTest, OtherSchemesAreRefusedByTheOpener) {
    engine::LogCapture log;
    InfoGame info;
    // The last entry contains an https address but does not begin with one; a permitted scheme
    // later in the text is not enough.
    for (const char* link :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", "-h https://x.example"}) {
        info.strWebsite = link;
        info.OpenVorlixWeb();
    }
    EXPECT_TRUE(engine::App::OpenedLinks().empty());
    // A lower bound, since the refused link may appear in more than one log line.
    EXPECT_GE(log.Count("file:///etc/passwd"), 1);
}

TEST_F(InfoGameTest, ContactMailEscapesSpacesAsPercentTwentyNeverPlus) {
    // The platform name opens the mail subject, so it is fixed to make the expected text
    // predictable.
    engine::App::SetPlatform(engine::Platform::Android);
    InfoGame info;
    // The name holds spaces and a real plus sign, which must stay distinguishable: a space becomes
    // %20 and the plus becomes %2B.
    info.NAME_GAME = "Mystery House + Key";
    info.strEmailReport = "support@maker.example";
    info.SentContactMail();
    ASSERT_EQ(engine::App::OpenedLinks().size(), 1u);
    const std::string& link = engine::App::OpenedLinks()[0];
    // The version goes through the same escape function, so the expected text holds for whatever
    // version the application reports. The body ends in an escaped comma, space and line feed:
    // %2C, %20, %0A.
    const std::string expected =
        "mailto:support@maker.example?subject=Android%20-%20Mystery%20"
        "House%20%2B%20Key%20-v" +
        InfoGame::MyEscapeURL(engine::App::Version()) + "&body=Hi%20Vorlix%2C%20%0A";
    EXPECT_EQ(link, expected);
    EXPECT_EQ(link.find('+'), std::string::npos);
    EXPECT_EQ(link.find(' '), std::string::npos);
}

// The address is not escaped into the link, so only a plain address may go in.
TEST_F(InfoGameTest, ContactMailOpensOnlyForAPlainAddress) {
    InfoGame info;
    engine::LogCapture log;
    // Each entry breaks the plain form in its own way: added mail fields, a line break, a percent
    // escape, angle brackets, a second address, a second at sign, a domain without a dot, a space,
    // a fragment and a letter outside ASCII.
    const char* refused[] = {"a@b.com?bcc=x@y.z&subject=spoof",
                             "a@b.com&bcc=x@y.z",
                             "a@b.com\r\nBcc: x@y.z",
                             "a%40b.com",
                             "<a@b.com>",
                             "a@b.com,c@d.com",
                             "a@b@c.com",
                             "a@localhost",
                             "a b@c.com",
                             "a@b.com#x",
                             "ä@b.com"};
    for (const char* address : refused) {
        info.strEmailReport = address;
        info.SentContactMail();
        // The list is not cleared between addresses, so it has to stay empty through the whole
        // loop.
        EXPECT_TRUE(engine::App::OpenedLinks().empty()) << address;
    }
    // One message for each refused address, 11 in total.
    EXPECT_EQ(log.Count("the support address is not a plain e-mail address"),
              static_cast<int>(std::size(refused)));
    // Dots and a plus before the at sign, and hyphens and several labels after it, are accepted.
    // The plus appears unchanged in the link because the address is inserted as it stands.
    info.strEmailReport = "Help.Desk+keyhole@mail.maker-games.example";
    info.SentContactMail();
    ASSERT_EQ(engine::App::OpenedLinks().size(), 1u);
    EXPECT_TRUE(engine::App::OpenedLinks()[0].starts_with(
        "mailto:Help.Desk+keyhole@mail.maker-games.example?subject="));
}

TEST_F(InfoGameTest, EscapeEncodesAsAFormFieldAndLogsItsInput) {
    engine::LogCapture log;
    // Letters, digits and the marks . _ - * pass through. The other characters are escaped byte by
    // byte in UTF-8, so é becomes the two groups %C3%A9.
    EXPECT_EQ(InfoGame::MyEscapeURL("a b+c&d=é/1.0_x-y*"), "a%20b%2Bc%26d%3D%C3%A9%2F1.0_x-y*");
    EXPECT_TRUE(log.Contains("a b+c&d=é/1.0_x-y*"));
    EXPECT_EQ(InfoGame::MyEscapeURL(""), "");
}

}  // namespace
