/*
 * Opens windows through SDL without a real screen, to check the errors when no display exists and
 * the translation of system events. Environment variables choose the SDL driver and are restored
 * after each test. The fixture uses SDL's dummy driver, and its event test pushes raw events into
 * SDL's queue and compares what PollEvents returns.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // A null value removes the variable instead of setting it. The name is kept as a bare pointer,
    // so it must outlive this object; string literals do.
    ScopedEnv(const char* name, const char* value) : name(name) {
        // Copied before the change, because setenv may invalidate the text getenv returned. An
        // unset variable leaves saved empty, so the destructor removes it again rather than
        // setting it to nothing.
        if (const char* old = std::getenv(name)) saved = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

  private:
    const char* name;
    std::optional<std::string> saved;
};

TEST(WindowTest, NoDisplayIsAClearErrorNotACrash) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    // A known driver that lacks a display and an unknown driver must end in the same message.
    for (const char* driver : {"x11", "no-such-driver"}) {
        ScopedEnv video("SDL_VIDEODRIVER", driver);
        WindowResult r = Window::Open(WindowOptions{.width = 320, .height = 200});
        EXPECT_FALSE(r.Ok()) << driver;
        EXPECT_NE(r.error.find("no display available"), std::string::npos) << r.error;
    }
    // A window without width is refused as well; here only the failure counts, not its text.
    WindowResult tiny = Window::Open(WindowOptions{.width = 0, .height = 200});
    EXPECT_FALSE(tiny.Ok());
}

// The dummy driver gives a real SDL window without a display, enough to check event translation.
class DummyWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetPlatformSinkEnabled(false);  // the software fallback warns
        WindowResult r = Window::Open(WindowOptions{.width = 320, .height = 200, .vsync = false});
        // Switched back on before the assertion, which would otherwise leave logging off for later
        // tests when opening fails.
        Log::SetPlatformSinkEnabled(true);
        ASSERT_TRUE(r.Ok()) << r.error;
        window = std::move(r.window);
        window->PollEvents();  // drop start-up events
    }
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // Must stay declared before window: the driver is then set before SetUp opens the window and
    // restored only after the window is gone.
    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    std::unique_ptr<Window> window;
};

TEST_F(DummyWindowTest, OpensWithADrawablePainter) {
    EXPECT_EQ(window->DriverName(), "dummy");
    EXPECT_EQ(window->Width(), 320);
    EXPECT_EQ(window->Height(), 200);
    Painter& painter = window->GetPainter();
    EXPECT_FALSE(painter.IsHeadless());
    painter.BeginFrame();
    painter.Clear(Rgba{0, 0, 0, 255});
    painter.FillRect(ScreenRect{10, 10, 20, 20}, Rgba{255, 0, 0, 255});
    EXPECT_EQ(painter.ReadPixel(15, 15), (Rgba{255, 0, 0, 255}));
    painter.EndFrame();
}

// Twelve events go in and eleven come out, in the same order, because the mouse copy of a touch is
// dropped.
TEST_F(DummyWindowTest, SystemEventsBecomeNeutralEventsWithOriginBottomLeft) {
    using Kind = WindowEvent::Kind;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    Push(e);
    e.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch: dropped
    Push(e);
    // The event is a union, so it is cleared before each new type; otherwise leftovers of the
    // previous event would show up in the new fields.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 50;
    Push(e);
    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 4;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Push(e);
    // Escape and the system's back key both become Back, and an ordinary key stays KeyDown.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_a, SDLK_AC_BACK}) {
        e = SDL_Event{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        Push(e);
    }
    for (Uint8 we : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                     SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        e = SDL_Event{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = we;
        Push(e);
    }
    e = SDL_Event{};
    e.type = SDL_QUIT;
    Push(e);

    const std::vector<WindowEvent> events = window->PollEvents();
    std::vector<Kind> kinds;
    for (const WindowEvent& ev : events) kinds.push_back(ev.kind);
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::MouseDown, Kind::MouseMove, Kind::TouchDown, Kind::Back,
                                 Kind::KeyDown, Kind::Back, Kind::FocusLost, Kind::Minimised,
                                 Kind::Restored, Kind::FocusGained, Kind::Quit}));
    // Stops here if the count is wrong, since the checks below index into the list.
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events[4].key, static_cast<KeyCode>('a'));
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].button, 1);
    EXPECT_FLOAT_EQ(events[0].x, 10.0f);
    // y is flipped against the height of 200: 200 - 20 = 180, and 200 - 50 = 150 for the motion.
    EXPECT_FLOAT_EQ(events[0].y, 180.0f);
    EXPECT_FLOAT_EQ(events[1].y, 150.0f);
    EXPECT_EQ(events[2].finger, 4);
    // SDL gives touches as fractions of the window: 0.5 * 320 = 160, and (1 - 0.25) * 200 = 150
    // once y is flipped.
    EXPECT_FLOAT_EQ(events[2].x, 160.0f);
    EXPECT_FLOAT_EQ(events[2].y, 150.0f);
}

}  // namespace
}  // namespace engine
