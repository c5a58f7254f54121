// A window drawing at the game's screen size: pointer positions and read-back pixels are in that
// size whatever the window's. SDL's dummy video driver gives a window with a software renderer
// without a display (and, unlike the offscreen one, loads no GL driver).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Painter.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

class WindowLogicalSizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        WindowOptions options;
        options.width = 400;
        options.height = 200;
        options.vsync = false;
        WindowResult opened = Window::Open(options);
        if (!opened) GTEST_SKIP() << "no dummy video driver: " << opened.error;
        window = std::move(opened.window);
        ASSERT_TRUE(window->SetLogicalSize(800, 600));
        window->PollEvents();  // the window's own start-up events
        for (Uint32 id = 1; id < 1000 && !sdlWindow; ++id) sdlWindow = SDL_GetWindowFromID(id);
        ASSERT_NE(sdlWindow, nullptr);
    }
    void TearDown() override {
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    // A left button press at window coordinates (top-left origin).
    void PushPress(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(sdlWindow);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window;
    SDL_Window* sdlWindow = nullptr;
};

TEST_F(WindowLogicalSizeTest, PointerAndDrawingUseTheLogicalSize) {
    EXPECT_EQ(window->Width(), 800);
    EXPECT_EQ(window->Height(), 600);
    Painter& painter = window->GetPainter();
    painter.BeginFrame();
    EXPECT_EQ(painter.Width(), 800);
    EXPECT_EQ(painter.Height(), 600);

    // 800x600 in 400x200: scaled by 1/3 to 267x200, bars of 67 pixels left and right. The
    // centre of the window is the centre of the screen; the picture's top-left corner is (0, 600).
    PushPress(200, 100);
    PushPress(67, 0);
    std::vector<WindowEvent> events = window->PollEvents();
    std::erase_if(events,
                  [](const WindowEvent& e) { return e.kind != WindowEvent::Kind::MouseDown; });
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NEAR(events[0].x, 400, 4);
    EXPECT_NEAR(events[0].y, 300, 4);
    EXPECT_NEAR(events[1].x, 0, 4);
    EXPECT_NEAR(events[1].y, 600, 4);

    // Reading back gives the screen's size and pixels: left half red, right half blue.
    painter.Clear(Rgba{0, 0, 0, 255});
    painter.FillRect(ScreenRect{0, 0, 400, 600}, Rgba{255, 0, 0, 255});
    painter.FillRect(ScreenRect{400, 0, 400, 600}, Rgba{0, 0, 255, 255});
    const PixelBuffer shot = painter.Capture();
    ASSERT_EQ(shot.Width(), 800);
    ASSERT_EQ(shot.Height(), 600);
    EXPECT_EQ(shot.At(100, 300).r, 255);
    EXPECT_EQ(shot.At(700, 300).b, 255);
    EXPECT_EQ(painter.ReadPixel(100, 100).r, 255);
    EXPECT_EQ(painter.ReadPixel(700, 500).b, 255);
    painter.EndFrame();
}

TEST_F(WindowLogicalSizeTest, KeysTheGameReadsArriveEscapeIsTheBackKey) {
    struct Case {
        SDL_Keycode sym;
        Uint32 type;
        WindowEvent::Kind kind;
        KeyCode key;
    };
    using Kind = WindowEvent::Kind;
    const Case cases[] = {
        {SDLK_SPACE, SDL_KEYDOWN, Kind::KeyDown, KeyCode::Space},
        {SDLK_SPACE, SDL_KEYUP, Kind::KeyUp, KeyCode::Space},
        {SDLK_h, SDL_KEYDOWN, Kind::KeyDown, static_cast<KeyCode>('h')},
        {SDLK_7, SDL_KEYDOWN, Kind::KeyDown, static_cast<KeyCode>('7')},
        {SDLK_KP_ENTER, SDL_KEYDOWN, Kind::KeyDown, KeyCode::Return},
        {SDLK_LEFT, SDL_KEYDOWN, Kind::KeyDown, KeyCode::Left},
        {SDLK_ESCAPE, SDL_KEYDOWN, Kind::Back, KeyCode::None},
        {SDLK_AC_BACK, SDL_KEYDOWN, Kind::Back, KeyCode::None},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        e.key.windowID = SDL_GetWindowID(sdlWindow);
        e.key.keysym.sym = c.sym;
        SDL_PushEvent(&e);
        const std::vector<WindowEvent> events = window->PollEvents();
        ASSERT_EQ(events.size(), 1u) << c.sym;
        EXPECT_EQ(events[0].kind, c.kind) << c.sym;
        EXPECT_EQ(events[0].key, c.key) << c.sym;
    }
    // Dropped: repeats, Escape's release, keys the game does not read.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&repeat);
    SDL_Event escapeUp{};
    escapeUp.type = SDL_KEYUP;
    escapeUp.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escapeUp);
    SDL_Event f5{};
    f5.type = SDL_KEYDOWN;
    f5.key.keysym.sym = SDLK_F5;
    SDL_PushEvent(&f5);
    EXPECT_TRUE(window->PollEvents().empty());
}

}  // namespace
}  // namespace engine
