/*
 * Feeds hand-made window events to WindowInput and checks what the game sees through Input, App
 * and World. Frame hands over a batch of events and then steps the harness once, so edge states
 * such as pointer down hold for the frame being checked. The tests follow the mouse and touch
 * sharing one pointer, the back key and other keys, and pausing by focus loss or minimising. App
 * is reset around each test since its state is shared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/frontend/WindowInput.h"
#include "engine/input/Harness.h"
#include "engine/input/Input.h"
#include "engine/services/App.h"

namespace engine {
namespace {

using Kind = WindowEvent::Kind;

// Button 1, the default, is the left one and 3 the right; touch events in the tests pass 0 and use
// finger to tell touches apart.
WindowEvent At(Kind kind, float x, float y, int button = 1, std::int64_t finger = 0) {
    WindowEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.finger = finger;
    return e;
}

WindowEvent Plain(Kind kind) {
    WindowEvent e;
    e.kind = kind;
    return e;
}

// Records what OnAppPause delivered.
class PauseRecorder : public Component {
  public:
    std::vector<bool> calls;
    void OnAppPause(bool paused) override { calls.push_back(paused); }
};

class WindowInputTest : public ::testing::Test {
  protected:
    void SetUp() override { App::Reset(); }
    void TearDown() override { App::Reset(); }

    // Feeds the events, then runs the frame that takes them.
    void Frame(const std::vector<WindowEvent>& events) {
        input.Handle(events);
        harness.Step(1);
    }

    // Declared before input, whose initialiser takes the harness's world; members are built in
    // this order and destroyed in reverse.
    Harness harness;
    WindowInput input{harness.GetWorld()};
};

TEST_F(WindowInputTest, LeftMouseButtonDrivesThePointerOthersDoNot) {
    Frame({At(Kind::MouseMove, 10, 20)});
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{10, 20}));  // hovering moves the position

    Frame({At(Kind::MouseDown, 30, 40, 3), At(Kind::MouseUp, 30, 40, 3)});
    EXPECT_FALSE(Input::GetPointerDown());  // right button

    Frame({At(Kind::MouseDown, 100, 200)});
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{100, 200}));
    Frame({At(Kind::MouseMove, 120, 210)});
    EXPECT_TRUE(Input::GetPointer());
    // From (100, 200) to (120, 210), the move since the frame before.
    EXPECT_EQ(Input::PointerDelta(), (Vec2{20, 10}));
    Frame({At(Kind::MouseUp, 125, 215)});
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{125, 215}));
}

TEST_F(WindowInputTest, FirstFingerOwnsThePointerUntilItLifts) {
    Frame({At(Kind::TouchDown, 50, 60, 0, 7)});
    EXPECT_TRUE(Input::GetPointerDown());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // A second finger and the mouse are ignored while finger 7 is down.
    Frame({At(Kind::TouchDown, 300, 300, 0, 8), At(Kind::TouchMove, 310, 310, 0, 8),
           At(Kind::MouseDown, 400, 400), At(Kind::MouseMove, 410, 410)});
    // Finger 7 went down in an earlier frame, so there is no new press here and the position stays
    // at its (50, 60).
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{50, 60}));

    Frame({At(Kind::TouchMove, 55, 65, 0, 7)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Frame({At(Kind::TouchUp, 300, 300, 0, 8)});  // the other finger lifting changes nothing
    EXPECT_TRUE(Input::GetPointer());
    Frame({At(Kind::TouchUp, 56, 66, 0, 7)});
    EXPECT_TRUE(Input::GetPointerUp());

    // Free again: the next finger (or the mouse) takes it.
    Frame({At(Kind::TouchDown, 5, 6, 0, 8)});
    // Finger 8 was ignored before, but a fresh touch with the same id is accepted now.
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{5, 6}));
}

TEST_F(WindowInputTest, BackEventPressesTheBackKeyForOneFrame) {
    Frame({Plain(Kind::Back)});
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));  // not left held down
    // The empty frame shows that the press ends by itself, with no release event.
    Frame({});
    EXPECT_FALSE(Input::BackPressed());
}

TEST_F(WindowInputTest, OtherKeysGoDownAndUpAsTheyDo) {
    WindowEvent down = Plain(Kind::KeyDown);
    down.key = KeyCode::Space;
    WindowEvent up = Plain(Kind::KeyUp);
    up.key = KeyCode::Space;
    Frame({down});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::BackPressed());
    // No event arrives, yet the key stays held until its release.
    Frame({});
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Frame({up});
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(WindowInputTest, FocusLossAndMinimisingPauseUntilBothAreUndone) {
    Object* o = harness.GetWorld().CreateObject("Listener");
    auto* recorder = o->AddComponent<PauseRecorder>();
    std::vector<bool> notified;
    App::AddPauseObserver([&](bool paused) { notified.push_back(paused); });

    // Two causes in one frame give one pause: the recorder and the observer each get a single
    // true.
    Frame({Plain(Kind::FocusLost), Plain(Kind::Minimised)});
    EXPECT_TRUE(input.IsPaused());
    EXPECT_TRUE(harness.GetWorld().IsAppPaused());
    EXPECT_TRUE(App::IsPaused());
    Frame({Plain(Kind::FocusGained)});  // still minimised
    EXPECT_TRUE(harness.GetWorld().IsAppPaused());
    Frame({Plain(Kind::Restored)});
    EXPECT_FALSE(harness.GetWorld().IsAppPaused());
    EXPECT_FALSE(App::IsPaused());
    // Both notifications are delivered even though the state at the end of the frame equals that
    // at its start; these are the last true and false in the lists below.
    Frame({Plain(Kind::Minimised), Plain(Kind::Restored)});  // pause and resume within a frame

    EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(notified, (std::vector<bool>{true, false, true, false}));
}

TEST_F(WindowInputTest, PausingWhileHeldReleasesThePointer) {
    Frame({At(Kind::MouseDown, 10, 10), At(Kind::MouseMove, 20, 20)});
    ASSERT_TRUE(Input::GetPointer());
    Frame({Plain(Kind::FocusLost)});
    EXPECT_TRUE(Input::GetPointerUp());
    // The forced release uses the last position known, (20, 20) from the move; the focus event
    // carries none of its own.
    EXPECT_EQ(Input::PointerPosition(), (Vec2{20, 20}));
    // The release that happened elsewhere does not arrive twice.
    Frame({Plain(Kind::FocusGained), At(Kind::MouseUp, 30, 30)});
    EXPECT_FALSE(Input::GetPointerUp());
}

TEST_F(WindowInputTest, CloseRequestIsKeptAndResizeChangesNothing) {
    WindowEvent resize = Plain(Kind::Resized);
    resize.width = 640;
    resize.height = 480;
    Frame({resize});
    EXPECT_FALSE(input.IsQuitRequested());
    EXPECT_FALSE(input.IsPaused());
    Frame({Plain(Kind::Quit)});
    EXPECT_TRUE(input.IsQuitRequested());
}

}  // namespace
}  // namespace engine
