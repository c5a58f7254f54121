/*
 * Tests the promotion panel from the JSON a manager parses to the cards a player sees. A fixture
 * builds a small world with a manager, an inactive panel and one template card, wired by hand.
 * Each test feeds the manager a list, activates the panel and runs frames, then inspects the cards
 * built, their links, scale and icons. Paths, reachability, the app service and the manager's list
 * event are shared outside the fixture, so set-up pins what the tests depend on and tear-down
 * clears it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/LogCapture.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/Reachability.h"
#include "engine/services/App.h"
#include "engine/storage/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/VorlixPromotion/TheVorlixPromotionManager.h"
#include "game/VorlixPromotion/TheVorlixPromotionUI.h"
#include "game/VorlixPromotion/TrackUI.h"
#include "support/ScratchFolder.h"

namespace {

using Manager = TheVorlixPromotionManager;

class PromotionPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Paths::SetRoot(folder.Path());
        // A fixed answer keeps the result independent of the machine's own connection.
        engine::Reachability::SetOverride(false);
        engine::App::Reset();
        engine::App::InterceptLinks();
        engine::Object* managerObject = world.CreateObject("Promotion");
        manager = managerObject->AddComponent<Manager>();

        // A panel with a card template, as the popup template lays it out.
        panelObject = world.CreateObject("Panel");
        // Inactive while it is wired: the template, group and scale below are all assigned before
        // a test activates the panel.
        panelObject->SetActive(false);
        engine::Object* group = world.CreateObject("Group", panelObject);
        sample = world.CreateObject("Card", group);
        // Deliberately different from the panel's scale of 1 set below, so a card's scale tells
        // which of the two a build used: 1 on the first, 0.5 on the next.
        sample->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
        auto* track = sample->AddComponent<TrackUI>();
        track->txtName = world.CreateObject("Name", sample)->AddComponent<engine::Text>();
        track->txtDes = world.CreateObject("Des", sample)->AddComponent<engine::Text>();
        track->imaIcon = world.CreateObject("Icon", sample)->AddComponent<engine::Image>();
        track->buButtonDownload =
            world.CreateObject("Download", sample)->AddComponent<engine::Button>();
        panel = panelObject->AddComponent<TheVorlixPromotionUI>();
        panel->objTrackUISample = sample;
        panel->tranGroup = group->GetTransform();
        panel->fTracklocalScale = {1, 1, 1};
    }
    // Runs while the world still exists, since members are destroyed only afterwards. The list
    // event is static, so a handler left in it would outlive this test's panel and be called in
    // the next test.
    void TearDown() override {
        engine::MainThread::Clear();
        Manager::OnUpdateGameinfoList.Clear();
        engine::Reachability::ClearOverride();
        engine::App::Reset();
        engine::Paths::SetRoot({});
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame();
    }

    // Declared before the world, so it is destroyed after it and the folder is still there while
    // objects go.
    testing_support::ScratchFolder folder;
    engine::World world;
    Manager* manager = nullptr;
    engine::Object* panelObject = nullptr;
    engine::Object* sample = nullptr;
    TheVorlixPromotionUI* panel = nullptr;
};

TEST_F(PromotionPanelTest, CardsFollowTheListAndTheirButtonsOpenTheirOwnLinks) {
    RunFrames(1);
    manager->GetDataFromJson(R"({"android": [
        {"name": "Dark House", "des": "first", "download": "market://details?id=one"},
        {"name": "Night Watch", "des": "second", "download": ""}]})");
    panelObject->SetActive(true);
    RunFrames(2);
    ASSERT_EQ(panel->ListTrackUI.size(), 2u);
    EXPECT_FALSE(sample->ActiveSelf()) << "the template is hidden after the build";
    EXPECT_EQ(panel->fTracklocalScale.x, 0.5f) << "later builds use the template's scale";
    TrackUI* first = panel->ListTrackUI[0].Get();
    TrackUI* second = panel->ListTrackUI[1].Get();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetTransform()->LocalScale().x, 1.0f) << "the first build's authored scale";
    EXPECT_EQ(first->txtName->text, "Dark House");
    EXPECT_EQ(second->txtDes->text, "second");
    EXPECT_NE(first->txtName.Get(), second->txtName.Get()) << "each card writes its own labels";

    // The card with the empty link is clicked first, while the record of opened links is still
    // empty; the later comparison then proves that exactly one link was opened, and that it was
    // the first card's.
    second->buButtonDownload->Click();
    EXPECT_TRUE(engine::App::OpenedLinks().empty()) << "an empty link does nothing";
    first->buButtonDownload->Click();
    EXPECT_EQ(engine::App::OpenedLinks(), std::vector<std::string>{"market://details?id=one"});

    // A new list rebuilds the cards, and the old ones load nothing on their way out.
    engine::Object* firstObject = first->GetObject();
    // Capture starts here so that only errors logged during the rebuild count. The new entry also
    // has no description or download key, so leaving them out must not log an error either.
    engine::LogCapture log;
    manager->GetDataFromJson(R"({"android": [{"name": "Locked Room"}]})");
    RunFrames(1);
    ASSERT_EQ(panel->ListTrackUI.size(), 1u);
    EXPECT_EQ(panel->ListTrackUI[0]->txtName->text, "Locked Room");
    EXPECT_NE(panel->ListTrackUI[0]->GetObject(), firstObject);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
    EXPECT_EQ(panel->ListTrackUI[0]->GetTransform()->LocalScale().x, 0.5f);
}

TEST_F(PromotionPanelTest, ACardLoadsItsIconOnceAfterItIsShown) {
    const std::filesystem::path png =
        std::filesystem::path(KEYHOLE_SOURCE_DIR) / "tests/engine/media/fixtures/pictures/good.png";
    std::filesystem::create_directories(Manager::CacheFolder());
    // The cache name is the game's name in lower case without its space: "Dark House" is looked up
    // as darkhouse.png. The entry gives no icon address, so this file is what the card has to
    // show.
    std::filesystem::copy_file(png, Manager::CacheFolder() / "darkhouse.png");
    RunFrames(1);
    manager->GetDataFromJson(R"({"android": [{"name": "Dark House"}]})");
    panelObject->SetActive(true);
    RunFrames(2);
    ASSERT_EQ(panel->ListTrackUI.size(), 1u);
    TrackUI* card = panel->ListTrackUI[0].Get();
    EXPECT_EQ(card->imaIcon->GetSprite(), nullptr) << "not before 0.2 s";
    RunFrames(15);
    // Decoded on a worker: it shows at a drain soon after.
    for (int i = 0; i < 2000 && !card->imaIcon->GetSprite(); ++i) {
        // The sleep gives the worker real time, and the frame after it lets the finished picture
        // reach the card. After 2000 rounds the loop gives up, so a missing icon fails the
        // assertion below instead of hanging.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        RunFrames(1);
    }
    ASSERT_NE(card->imaIcon->GetSprite(), nullptr) << "from the icon cache";
    EXPECT_EQ(card->imaIcon->GetSprite()->Width(), 4);
}

TEST_F(PromotionPanelTest, AnEmptyOrMissingListShowsNoCards) {
    panelObject->SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(panel->ListTrackUI.empty());
    EXPECT_FALSE(sample->ActiveSelf());
    // The two platforms' lists differ in length, one entry against none, so a panel that read the
    // Android list on an iPhone would show a card here.
    manager->GetDataFromJson(R"({"android": [{"name": "A"}], "ios": []})");
    engine::App::SetPlatform(engine::Platform::IPhone);
    panel->UpdateTrackUI();
    EXPECT_TRUE(panel->ListTrackUI.empty()) << "an empty iPhone list";
}

}  // namespace
