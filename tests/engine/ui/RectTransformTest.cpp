/*
 * Checks how anchors, pivot, position, size, canvas scale and local scale combine into an
 * element's screen rectangle. The fixture builds one canvas on a 1920x1080 screen, and the tests
 * hang elements under it, then compare computed rectangles with ones worked out by hand.
 * Rectangles are read on demand, so a test can change the screen, the canvas or a transform and
 * ask again without stepping a frame. Y grows upwards, with the origin at the bottom left.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Harness.h"
#include "engine/services/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

class RectTransformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // App holds global state such as the screen size, so it is reset both before and after a
        // test.
        App::Reset();
        App::SetScreenSize(1920, 1080);
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        // A reference equal to the screen gives scale 1, so canvas units and pixels agree until a
        // test changes one of them.
        canvas->referenceResolution = {1920, 1080};
    }
    void TearDown() override { App::Reset(); }

    RectTransform* AddRect(const char* name, Object* parent) {
        return world.CreateObject(name, parent)->AddComponent<RectTransform>();
    }

    Harness harness;
    // Must stay below the harness, since members are initialised in declaration order and this
    // refers into it.
    World& world = harness.GetWorld();
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

void ExpectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheElement) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        ScreenRect expected;
    };
    // The low edge is the point at the pivot's fraction of the anchor box, plus the position,
    // minus pivot times size. The size is the anchor box's size plus sizeDelta. For the stretched
    // case the width is 1920 - 40 = 1880 and x is 960 - 0.5 * 1880 = 20. For the top-right case x
    // is 1920 - 10 - 50 = 1860.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {860, 490, 200, 100}},
        {"offset from centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, -50},
         {200, 100},
         {960, 440, 200, 100}},
        {"pinned top-right, pivot at its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {50, 40},
         {1860, 1030, 50, 40}},
        {"pivot bottom-left at centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {10, 10},
         {960, 540, 10, 10}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {20, 10, 1880, 1060}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 100}, {0, 30, 1920, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = AddRect(c.name, canvasObject);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        ExpectRect(rt->GetScreenRect(), c.expected.x, c.expected.y, c.expected.width,
                   c.expected.height);
    }
}

TEST_F(RectTransformTest, ChildLaysOutInsideItsParentThroughPlainObjects) {
    RectTransform* panel = AddRect("Panel", canvasObject);
    panel->Pin({0, 0}, {400, 200}, {100, 100});                       // 100..500 x 100..300
    Object* group = world.CreateObject("Group", panel->GetObject());  // no RectTransform
    RectTransform* corner = AddRect("Close", group);
    // Pinning to a corner puts the pivot there too, so the element lies inside it: x = 500 - 40 =
    // 460 and y = 300 - 40 = 260. If the plain group broke the chain, the corner would be the
    // screen's instead.
    corner->Pin({1, 1}, {40, 40});
    ExpectRect(corner->GetScreenRect(), 460, 260, 40, 40);
    EXPECT_EQ(corner->GetCanvas(), canvas);
}

TEST_F(RectTransformTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    RectTransform* rt = AddRect("Box", canvasObject);
    rt->Pin({0, 0}, {100, 100}, {100, 100});

    App::SetScreenSize(960, 540);  // half the reference: everything halves
    EXPECT_FLOAT_EQ(canvas->Scale(), 0.5f);
    ExpectRect(rt->GetScreenRect(), 50, 50, 50, 50);
    // RectSize is in canvas units, so it keeps 100 while the screen rectangle shrinks to 50.
    EXPECT_FLOAT_EQ(rt->RectSize().x, 100.0f);

    // Twice as wide, same height: width-match doubles, height-match keeps, half-half blends in
    // log space to sqrt(2).
    App::SetScreenSize(3840, 1080);
    canvas->matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(canvas->Scale(), 2.0f);
    canvas->matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas->Scale(), 1.0f);
    canvas->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->Scale(), 1.41421f, 1e-4f);

    // The reference resolution no longer matters here: position and size are just multiplied by
    // the factor, 100 * 3 = 300.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 3.0f;
    ExpectRect(rt->GetScreenRect(), 300, 300, 300, 300);

    // A stretched element still fills the screen whatever the scale.
    RectTransform* full = AddRect("Full", canvasObject);
    // At scale 3 the canvas is 1280x360 units, which multiply back to the full 3840x1080 pixels.
    full->Stretch();
    ExpectRect(full->GetScreenRect(), 0, 0, 3840, 1080);
}

TEST_F(RectTransformTest, LocalScaleGrowsTheElementAndItsChildrenAboutThePivot) {
    RectTransform* popup = AddRect("Popup", canvasObject);
    popup->Pin({0.5f, 0.5f}, {400, 200});
    popup->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
    // The centre pivot stays at (960, 540) while 400x200 halves to 200x100, so x = 960 - 100 =
    // 860.
    ExpectRect(popup->GetScreenRect(), 860, 490, 200, 100);
    RectTransform* button = AddRect("Ok", popup->GetObject());
    button->Pin({1, 0}, {100, 50});  // bottom-right corner of the popup, scaled with it
    // The popup's scaled right edge is 860 + 200 = 1060 and the button's width halves to 50, so x
    // = 1010.
    ExpectRect(button->GetScreenRect(), 1010, 490, 50, 25);
    EXPECT_TRUE(button->ContainsScreenPoint({1030, 500}));
    // The hit test uses the scaled rectangle too: x 1070 is past its right edge at 1060.
    EXPECT_FALSE(button->ContainsScreenPoint({1070, 500}));
}

TEST_F(RectTransformTest, ActiveCanvasesSortByOrderThenCreation) {
    Object* second = world.CreateObject("Second");
    auto* top = second->AddComponent<Canvas>();
    // Created before the third canvas but sorted after it, which shows that the order value
    // outranks creation.
    top->sortingOrder = 5;
    Object* third = world.CreateObject("Third");
    auto* sameAsFirst = third->AddComponent<Canvas>();
    Object* hidden = world.CreateObject("Hidden");
    // The highest order of all would put this canvas last, so its absence shows that inactive ones
    // are left out.
    hidden->AddComponent<Canvas>()->sortingOrder = 9;
    hidden->SetActive(false);
    // The first and third canvases leave their order unset and tie, so the earlier one comes
    // first.
    EXPECT_EQ(Canvas::ActiveCanvases(world), (std::vector<Canvas*>{canvas, sameAsFirst, top}));
}

}  // namespace
}  // namespace engine
