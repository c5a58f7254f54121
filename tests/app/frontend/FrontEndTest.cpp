#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/frontend/DebugOverlay.h"
#include "engine/frontend/FrontEnd.h"
#include "engine/frontend/OverlayLines.h"
#include "engine/input/Harness.h"
#include "engine/services/App.h"

namespace engine {
namespace {

TEST(FrontEndTest, ScreenSizeText) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // Each side may run from 1 to 16384, with x in either case between them; a minus sign, a
    // leading space, a fraction or a third number makes the whole text invalid.
    const Case cases[] = {
        {"2340x1080", true, 2340, 1080},
        {"800X600", true, 800, 600},
        {"1x1", true, 1, 1},
        {"16384x16384", true, 16384, 16384},
        {"16385x10", false, 0, 0},
        {"0x10", false, 0, 0},
        {"10x", false, 0, 0},
        {"x10", false, 0, 0},
        {"10", false, 0, 0},
        {"-5x10", false, 0, 0},
        {"10x10x10", false, 0, 0},
        {" 10x10", false, 0, 0},
        {"10.5x10", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // -1 is a value no valid text gives, so it reveals a write on the failure path.
        int w = -1, h = -1;
        std::string error;
        EXPECT_EQ(FrontEnd::ParseScreenSize(c.text, w, h, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        } else {
            EXPECT_EQ(w, -1) << c.text;  // untouched on failure
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
}

TEST(FrontEndTest, WindowFitsTheDesktopKeepingTheShape) {
    struct Case {
        int w, h, dw, dh, ww, wh;
    };
    const Case cases[] = {
        {2340, 1080, 3840, 2160, 2340, 1080},  // fits: the screen itself
        {2340, 1080, 2400, 1200, 2340, 1080},  // fits with room for the frame: not scaled
        {2340, 1080, 2360, 1200, 2320, 1070},  // no room for the frame at the sides
        {2340, 1080, 1920, 1080, 1880, 867},   // limited by the width
        {1024, 768, 1920, 800, 960, 720},      // limited by the height
        {2340, 1080, 0, 0, 2340, 1080},        // desktop unknown
    };
    for (const Case& c : cases) {
        int ww = 0, wh = 0;
        FrontEnd::FitToDesktop(c.w, c.h, c.dw, c.dh, ww, wh);
        EXPECT_EQ(ww, c.ww) << c.dw << "x" << c.dh;
        EXPECT_EQ(wh, c.wh) << c.dw << "x" << c.dh;
    }
}

TEST(FrontEndTest, OverlayShowsRateSceneAndRegisteredLinesInOrder) {
    OverlayLines::Clear();
    Harness harness;
    SceneManager::RegisterBuilder("OverlayScene", [](World&, Scene&) { return true; });
    ASSERT_TRUE(harness.LoadScene("OverlayScene"));
    std::string room = "Kitchen";
    // The callback holds a reference to room, so it must be removed before room goes out of scope;
    // the key returned by Add is what Remove takes.
    const int roomKey = OverlayLines::Add("room", [&] { return room; });
    OverlayLines::Add("item", [] { return std::string(); });  // nothing to say: hidden
    OverlayLines::Add("popups", [] { return std::string("Note"); });

    DebugOverlay overlay;
    EXPECT_EQ(overlay.FramesPerSecond(), 0.0);
    for (int i = 0; i < 10; ++i) overlay.CountFrame(0.02);  // 0.2 s so far: from those frames
    EXPECT_NEAR(overlay.FramesPerSecond(), 50.0, 0.01);
    // Eight frames bring the running 0.2 s past 0.5 s; the other 22 last 0.88 s, long enough for a
    // window of 0.04 s frames alone, which gives 1 / 0.04 = 25.
    for (int i = 0; i < 30; ++i) overlay.CountFrame(0.04);  // past half a second: a new window
    EXPECT_NEAR(overlay.FramesPerSecond(), 25.0, 0.5);
    overlay.CountFrame(-1.0);  // a clock going backwards is not counted
    EXPECT_GT(overlay.FramesPerSecond(), 0.0);

    EXPECT_EQ(overlay.Lines(), (std::vector<std::string>{"fps: 25", "scene: OverlayScene",
                                                         "room: Kitchen", "popups: Note"}));
    room = "Hall";
    OverlayLines::Remove(roomKey);
    EXPECT_EQ(OverlayLines::Texts(), (std::vector<std::string>{"popups: Note"}));
    OverlayLines::Clear();
    SceneManager::UnregisterBuilder("OverlayScene");
}

// Opens a link in its first frame, as a popup's button would.
class LinkOpener : public Component {
  public:
    // Static, because Run returns only an exit code and gives the test no access to the component;
    // the flag is still readable after the run.
    static inline bool handedOver = false;
    void OnStart() override { handedOver = App::OpenLink("https://maker.example/help"); }
};

TEST(FrontEndTest, HeadlessRunRecordsLinksInsteadOfStartingAProgram) {
    App::Reset();
    // Were the opener spawned, this program does not exist and the link would not be handed over.
    App::SetLinkOpenerProgram("keyhole-test-no-such-opener");
    SceneManager::RegisterBuilder("LinkScene", [](World& world, Scene&) {
        world.CreateObject("Opener")->AddComponent<LinkOpener>();
        return true;
    });
    FrontEndOptions options;
    options.headless = true;
    options.frames = 3;
    options.scene = "LinkScene";
    options.screenWidth = 800;
    options.screenHeight = 600;
    EXPECT_EQ(FrontEnd::Run(options), FrontEnd::kExitOk);
    EXPECT_TRUE(LinkOpener::handedOver);
    EXPECT_EQ(App::OpenedLinks(), (std::vector<std::string>{"https://maker.example/help"}));
    EXPECT_EQ(App::ScreenWidth(), 800);  // the run's screen is App's
    EXPECT_EQ(App::ScreenHeight(), 600);

    // The other options stay as they were, so the failure comes from the scene name, which has no
    // builder.
    options.scene = "NoSuchScene";
    EXPECT_EQ(FrontEnd::Run(options), FrontEnd::kExitFailed);
    SceneManager::UnregisterBuilder("LinkScene");
    App::Reset();
}

}  // namespace
}  // namespace engine
