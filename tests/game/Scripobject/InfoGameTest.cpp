#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/services/App.h"
#include "game/Scripobject/InfoGame.h"

namespace {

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

    info.strPrivacyPolicyLink.clear();
    info.strFacebook = "https://social.example/maker";
    info.OpenPrivacypolicy();
    info.OpenFacebook();
    EXPECT_EQ(engine::App::OpenedLinks().size(), 5u);
    EXPECT_EQ(engine::App::OpenedLinks().back(), "https://social.example/maker");
}

TEST_F(InfoGameTest, OtherSchemesAreRefusedByTheOpener) {
    engine::LogCapture log;
    InfoGame info;
    for (const char* link :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", "-h https://x.example"}) {
        info.strWebsite = link;
        info.OpenVorlixWeb();
    }
    EXPECT_TRUE(engine::App::OpenedLinks().empty());
    EXPECT_GE(log.Count("file:///etc/passwd"), 1);
}

TEST_F(InfoGameTest, ContactMailEscapesSpacesAsPercentTwentyNeverPlus) {
    engine::App::SetPlatform(engine::Platform::Android);
    InfoGame info;
    info.NAME_GAME = "Mystery House + Key";
    info.strEmailReport = "support@maker.example";
    info.SentContactMail();
    ASSERT_EQ(engine::App::OpenedLinks().size(), 1u);
    const std::string& link = engine::App::OpenedLinks()[0];
    const std::string expected =
        "mailto:support@maker.example?subject=Android%20-%20Mystery%20"
        "House%20%2B%20Key%20-v" +
        InfoGame::MyEscapeURL(engine::App::Version()) + "&body=Hi%20Vorlix%2C%20%0A";
    EXPECT_EQ(link, expected);
    EXPECT_EQ(link.find('+'), std::string::npos);
    EXPECT_EQ(link.find(' '), std::string::npos);
}

TEST_F(InfoGameTest, EscapeEncodesAsAFormFieldAndLogsItsInput) {
    engine::LogCapture log;
    EXPECT_EQ(InfoGame::MyEscapeURL("a b+c&d=é/1.0_x-y*"), "a%20b%2Bc%26d%3D%C3%A9%2F1.0_x-y*");
    EXPECT_TRUE(log.Contains("a b+c&d=é/1.0_x-y*"));
    EXPECT_EQ(InfoGame::MyEscapeURL(""), "");
}

}  // namespace
