#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Harness.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiSystem.h"

// A component with an operation content can wire to a click.
class UiTestCounter : public engine::Component {
  public:
    int count = 0;
    void Bump() { ++count; }
};
KEYHOLE_REFLECT(UiTestCounter, engine::Component, OPERATION(Bump))

namespace engine {
namespace {

// A 1920x1080 canvas with an "Ok" button (image) at 100..300 x 100..200 and a label on it.
class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        App::Reset();
        App::SetScreenSize(1920, 1080);
        Input::Reset();
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        button = AddButton("Ok", {100, 100}, {200, 100});
        button->onClick.Add([this] { ++clicks; });
    }
    void TearDown() override { App::Reset(); }

    Button* AddButton(const char* name, Vec2 position, Vec2 size, Object* parent = nullptr) {
        Object* o = world.CreateObject(name, parent ? parent : canvasObject);
        o->AddComponent<RectTransform>()->Pin({0, 0}, size, position);
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }

    Harness harness;
    World& world = harness.GetWorld();
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

using ButtonTest = UiFixture;

TEST_F(ButtonTest, PressAndReleaseOverTheSameButtonClicks) {
    harness.Press({150, 150});
    harness.Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->CurrentTint(), button->pressedColor);
    EXPECT_EQ(clicks, 0);
    harness.Release({290, 190});
    harness.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->CurrentTint(), button->normalColor);
    harness.Tap({200, 150});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, NoClickWhenPressOrReleaseMissesTheButton) {
    Button* other = AddButton("Other", {400, 100}, {200, 100});
    int otherClicks = 0;
    other->onClick.Add([&] { ++otherClicks; });

    harness.Press({150, 150});  // pressed here, released on another button
    harness.Step();
    harness.Release({450, 150});
    harness.Step();
    harness.Press({450, 150});  // pressed on the other, released on this one
    harness.Step();
    harness.Release({150, 150});
    harness.Step();
    harness.Press({150, 150});  // dragged off into empty space
    harness.Step();
    harness.Release({1000, 700});
    harness.Step();
    harness.Tap({1000, 700});  // empty space
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(ButtonTest, NotInteractableInactiveOrCoveredButtonsDoNotClick) {
    int refused = 0;
    button->onRefused.Add([&refused] { ++refused; });
    button->interactable = false;
    harness.Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(refused, 1) << "a greyed button still hears the tap";
    EXPECT_EQ(button->CurrentTint(), button->disabledColor);
    EXPECT_FALSE(button->Click());

    // Becoming non-interactable while held drops the press.
    button->interactable = true;
    harness.Press({150, 150});
    harness.Step();
    button->interactable = false;
    harness.Step();
    button->interactable = true;
    harness.Release({150, 150});
    harness.Step();
    EXPECT_EQ(clicks, 0);

    // A panel drawn over the button catches the press.
    Object* cover = world.CreateObject("Cover", canvasObject);
    cover->AddComponent<RectTransform>()->Stretch();
    cover->AddComponent<Image>()->color = Color{0, 0, 0, 0.5f};
    harness.Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    cover->GetComponent<Image>()->raycastTarget = false;  // a dimmer that lets presses through
    harness.Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    canvasObject->SetActive(false);
    harness.Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ChildLabelPressesItsButtonAndHigherCanvasWins) {
    Object* label = world.CreateObject("Label", button->GetObject());
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->text = "OK";
    harness.Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    Object* popupCanvas = world.CreateObject("PopupCanvas");
    popupCanvas->AddComponent<Canvas>()->sortingOrder = 10;
    Button* popupButton = AddButton("Yes", {120, 120}, {50, 50}, popupCanvas);
    int popupClicks = 0;
    popupButton->onClick.Add([&] { ++popupClicks; });
    harness.Tap({130, 130});
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenersAreRemovedClearedAndEndWithTheirOwner) {
    Object* owner = world.CreateObject("Owner");
    int owned = 0;
    int removable = 0;
    button->onClick.Add([&] { ++owned; }, owner->Life());
    const int key = button->onClick.Add([&] { ++removable; });
    EXPECT_EQ(button->onClick.Count(), 3u);
    EXPECT_TRUE(button->Click());
    button->onClick.Remove(key);
    world.Destroy(owner);
    harness.Step();
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(removable, 1);
    EXPECT_EQ(button->onClick.Count(), 1u);

    // A listener removing the others during a click: the removed ones are not called.
    button->onClick.Clear();
    int later = 0;
    button->onClick.Add([&] { button->onClick.Clear(); });
    button->onClick.Add([&] { ++later; });
    button->Click();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(button->onClick.Count(), 0u);
}

TEST_F(ButtonTest, AuthoredClickCallsRunTheirOperationAfterTheListeners) {
    auto* counter = world.CreateObject("Counter")->AddComponent<UiTestCounter>();
    button->onClickCalls.push_back(ClickCall{counter, "Bump"});
    button->onClickCalls.push_back(ClickCall{counter, "NoSuchOperation"});
    LogCapture log;
    harness.Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->count, 1);
    EXPECT_TRUE(log.Contains("NoSuchOperation"));
    world.Destroy(counter->GetObject());
    harness.Step();
    harness.Tap({150, 150});  // a gone target is skipped with a warning
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(log.Contains("target is gone"));
}

TEST_F(ButtonTest, UiSystemInstallsOncePerWorld) {
    EXPECT_TRUE(UiSystem::IsInstalled(world));
    UiSystem::Install(world);
    UiSystem::Install(world);
    harness.Tap({150, 150});
    EXPECT_EQ(clicks, 1);  // one hook, one click
}

using PointerOverUiTest = UiFixture;

TEST_F(PointerOverUiTest, MouseAndFirstTouchOverUiElements) {
    Object* label = world.CreateObject("Caption", canvasObject);
    label->AddComponent<RectTransform>()->Pin({0, 0}, {100, 50}, {1000, 1000});
    Text* text = label->AddComponent<Text>();
    Object* dimmer = world.CreateObject("Dimmer", canvasObject);
    dimmer->AddComponent<RectTransform>()->Pin({0, 0}, {100, 100}, {1500, 100});
    dimmer->AddComponent<Image>()->raycastTarget = false;

    struct Case {
        const char* name;
        Vec2 at;
        bool over;
    };
    const Case cases[] = {
        {"on the button", {150, 150}, true},
        {"on a text", {1050, 1020}, true},
        {"on an image that is not a raycast target", {1550, 150}, false},
        {"on empty screen", {900, 500}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Move(c.at);
        harness.Step();
        EXPECT_EQ(UI::IsPointerOverUI(), c.over);
        EXPECT_EQ(UI::IsScreenPointOverUI(c.at), c.over);
    }

    // The first touch (a held pointer) counts too.
    harness.Press({150, 150});
    harness.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(UI::IsPointerOverUI(Input::GetTouch(0).fingerId));
    EXPECT_FALSE(UI::IsPointerOverUI(7));  // no such finger
    harness.Release({150, 150});
    harness.Step();
    harness.Step();  // past the release's frame, the UI is asked as it is now

    text->raycastTarget = false;
    EXPECT_FALSE(UI::IsScreenPointOverUI({1050, 1020}));
    button->GetObject()->SetActive(false);
    EXPECT_FALSE(UI::IsScreenPointOverUI({150, 150}));
}

// What the scene sees of a pointer: its colliders' hooks, and code that polls the release and
// asks the UI in its update (as puzzles and items do).
class SceneTapRecorder : public Component {
  public:
    std::string seen;
    void OnPress(const PointerEvent&) override { seen += "press "; }
    void OnRelease(const PointerEvent&) override { seen += "release "; }
    void OnTap(const PointerEvent&) override { seen += "tap "; }
    void OnUpdate() override {
        if (Input::GetPointerUp() && !UI::IsPointerOverUI()) seen += "polled ";
    }
};

// A scene collider lying under the "Ok" button, seen by a camera behind the canvas.
class SceneUnderUiTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Object* cam = world.CreateObject("Camera");
        cam->AddComponent<Camera>()->orthographicSize = 5;
        Object* exit = world.CreateObject("Exit");
        exit->GetTransform()->SetPosition(cam->GetComponent<Camera>()->ScreenToWorldPoint(okAt));
        exit->AddComponent<BoxCollider2D>()->size = {4, 4};
        scene = exit->AddComponent<SceneTapRecorder>();
    }
    std::string Seen() { return std::exchange(scene->seen, ""); }

    const Vec2 okAt{200, 150};  // the button's centre, the collider's too
    SceneTapRecorder* scene = nullptr;
};

TEST_F(SceneUnderUiTest, AButtonThatHidesItselfOnReleaseKeepsTheTapFromTheScene) {
    // The close-up's Back: its click hides it (and the view) in the release's own frame.
    button->onClick.Add([this] { button->GetObject()->SetActive(false); });
    harness.Tap(okAt);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Seen(), "");
    harness.Step();  // nor in the next frame
    EXPECT_EQ(Seen(), "");
    EXPECT_FALSE(UI::IsScreenPointOverUI(okAt));

    // With the button gone the scene is tappable there again.
    harness.Tap(okAt);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Seen(), "press release tap polled ");
}

TEST_F(SceneUnderUiTest, PressAndReleaseOnTheUiAreNotTheScenes) {
    Object* dimmer = world.CreateObject("Dimmer", canvasObject);
    dimmer->AddComponent<RectTransform>()->Pin({0, 0}, {100, 100}, {260, 60});
    dimmer->AddComponent<Image>()->color = Color{0, 0, 0, 0.5f};
    const Vec2 scenePoint{180, 260};  // the collider, no UI over it
    const Vec2 dimmerPoint{280, 80};  // the collider, under the dimmer only
    struct Case {
        const char* name;
        Vec2 press, release;
        const char* seen;
    };
    const Case cases[] = {
        {"on the scene", scenePoint, scenePoint, "press release tap polled "},
        {"pressed on the button, let go on the scene", okAt, scenePoint, ""},
        {"pressed on the scene, let go on the button", scenePoint, okAt, "press release "},
        {"on a popup's dimmer", dimmerPoint, dimmerPoint, ""},
        {"pressed on the scene, let go on the dimmer", scenePoint, dimmerPoint, "press release "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Press(c.press);
        harness.Step();
        harness.Release(c.release);
        harness.Step();
        EXPECT_EQ(Seen(), c.seen);
    }
    EXPECT_EQ(clicks, 0);
}

TEST(SafeAreaTest, ComesFromTheApp) {
    App::Reset();
    App::SetScreenSize(2340, 1080);
    EXPECT_EQ(UI::SafeArea(), (ScreenRect{0, 0, 2340, 1080}));
    App::SetSafeArea({80, 0, 2180, 1080});
    EXPECT_EQ(UI::SafeArea(), (ScreenRect{80, 0, 2180, 1080}));
    App::Reset();
}

}  // namespace
}  // namespace engine
