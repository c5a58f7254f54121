/*
 * Loads the TestPopups scene with the real content folder and checks that its managers and popups
 * are wired up, that popups open and close, and that start-up logs its messages in order. The
 * static services are set first, then a log capture and a harness live in an inner block, and the
 * static state is put back after that block. Audio has no backend and the network is forced
 * offline, so the result does not depend on the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/content/Content.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/input/Harness.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/AudioSource.h"
#include "engine/net/Reachability.h"
#include "engine/services/App.h"
#include "engine/storage/Paths.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/TheEventManager.h"
#include "game/Popups/Popup.h"
#include "support/ScratchFolder.h"
#include "support/ServicesOnGameClock.h"

namespace {

// The popup test scene as content: the surviving managers with one popup of each id.
TEST(TestPopupsSceneTest, LoadsWithEveryPopupAndRunsWithoutProblems) {
    testing_support::ScratchFolder data;
    engine::Paths::SetRoot(data.Path());
    engine::Content::Install(std::filesystem::path(KEYHOLE_SOURCE_DIR) / "content");
    engine::App::Reset();
    engine::App::InterceptLinks();
    engine::AudioBackend::Install(nullptr);
    engine::Reachability::SetOverride(false);
    {
        // Declared before the harness, so it already captures when the scene loads and still does
        // while the harness is torn down.
        engine::LogCapture log;
        engine::Harness harness;
        testing_support::ServicesOnGameClock services(harness.GetWorld());
        ASSERT_TRUE(harness.LoadScene("TestPopups"));
        harness.Step();
        TheUIManager* ui = TheUIManager::GetInstance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(TheAudioManager::GetInstance(), nullptr);
        ASSERT_NE(TheDataManager::GetInstance(), nullptr);
        EXPECT_TRUE(TheAudioManager::GetInstance()->SOUND._audioSource);
        EXPECT_TRUE(TheAudioManager::GetInstance()->MUSIC._audioSource);

        // A set drops duplicates, so two popups that share an id would leave fewer than the 15
        // expected.
        std::set<int> ids;
        for (const auto& popup : ui->LIST_POP_UP) {
            ASSERT_TRUE(popup);
            EXPECT_FALSE(popup->GetObject()->ActiveSelf());
            EXPECT_TRUE(popup->buBack);
            ids.insert(static_cast<int>(popup->ePopup));
        }
        EXPECT_EQ(ids.size(), 15u);

        // Every popup opens and closes; offline, the check opens no_internet at 5 s.
        for (int id = 0; id < 15; ++id) {
            ui->ShowPopup(static_cast<TheUIManager::POP_UP>(id));
            harness.Step();
            ui->HidePopup(static_cast<TheUIManager::POP_UP>(id), 0.0f);
            harness.Step();
        }
        harness.Step(600);
        EXPECT_EQ(log.Count("Internet is checking!"), 1);
        EXPECT_EQ(log.Count("no internet"), 1);
        EXPECT_TRUE(ui->IsShowing(TheUIManager::POP_UP::no_internet));
        // The analytics and remote-configuration start-up ran through, in its order.
        const std::vector<std::string> texts = log.Texts();
        const std::vector<std::string> startUp = {
            "Firebase initialized successfully.", "Fetch completed",  "Fetch thành công!",
            "Đã kích hoạt cấu hình mới!",         "isEnableAds true", "iSkipPuzlzeCoinPrice 39"};
        // The search for a line begins where the one before it was found, which is what checks the
        // order; other messages may stand between. Once a line is missing, the iterator stays at
        // the end and the lines after it are reported too.
        auto at = texts.begin();
        for (const std::string& line : startUp) {
            at = std::find(at, texts.end(), line);
            EXPECT_NE(at, texts.end()) << "missing or out of order: " << line;
        }
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0);
    }
    // Runs after the block has destroyed the harness and its world, so nothing in the scene sees
    // the overrides change.
    engine::Reachability::ClearOverride();
    engine::App::Reset();
    engine::Paths::SetRoot({});
    TheEventManager::ClearAllForTests();
}

}  // namespace
