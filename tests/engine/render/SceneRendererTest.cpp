/*
 * Builds small worlds, renders each to a picture and checks single pixels against positions worked
 * out by hand. The fixture sets up a world with one camera, and its Render helper goes through a
 * PNG file on disk and loads it back, so most tests cover drawing, saving and loading together.
 * The last test draws into a painter through a frame hook instead. Expected positions follow from
 * the fixture's scale of 30 pixels per world unit with world (0, 0) at pixel (200, 150), so
 * changing the screen size or the camera invalidates the numbers in the tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Harness.h"
#include "engine/input/Physics2D.h"
#include "engine/media/PixelBuffer.h"
#include "engine/media/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Painter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A 100 pixel block covers one world unit, hence 30 screen pixels here. Failure is reported with
// EXPECT because gtest's ASSERT macros work only in functions that return void.
std::shared_ptr<Sprite> Block(Rgba fill, int size = 100) {
    ShapeDescription shape;
    shape.width = size;
    shape.height = size;
    shape.fill = fill;
    SpriteResult r = Sprite::FromShape(shape, "block");
    EXPECT_TRUE(r.Ok()) << r.Error();
    return r.sprite;
}

bool Near(Rgba a, Rgba b, int tolerance = 4) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Screen pixel (origin bottom-left) of a captured picture (row 0 on top).
Rgba PixelAt(const PixelBuffer& picture, int x, int y) {
    // In a picture 300 high, screen y = 210 is row 300 - 1 - 210 = 89.
    return picture.At(x, picture.Height() - 1 - y);
}

// A 400x300 screen; the camera sees 10 world units high, so one unit is 30 pixels.
class SceneRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // App state is static and outlives a test, so it is reset on both sides of each one. The
        // screen size is set after the reset and matches the rendered picture, which keeps input
        // positions, canvas units and pixels in step.
        App::Reset();
        App::SetScreenSize(kWidth, kHeight);
        Object* cam = world.CreateObject("Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->isMain = true;
        camera->orthographicSize = 5;
        camera->backgroundColor = Color{0.1f, 0.1f, 0.1f, 1};
    }
    void TearDown() override { App::Reset(); }

    // The block is one unit wide and centred on the given position. Without a parent the object is
    // made at the top level of the world.
    SpriteRenderer* AddSprite(const char* name, Vec3 at, Rgba fill, int order = 0,
                              Object* parent = nullptr) {
        Object* o = world.CreateObject(name, parent);
        o->GetTransform()->SetPosition(at);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(Block(fill));
        r->sortingOrder = order;
        return r;
    }

    PixelBuffer Render() {
        const auto path = scratch.Path() / "frame.png";
        SaveResult saved = SceneRenderer::RenderToPng(world, kWidth, kHeight, path);
        EXPECT_TRUE(saved.Ok()) << saved.error;
        PixelBufferResult loaded = PixelBuffer::LoadFile(path);
        // The width check catches a failed load here, before a test reads pixels from the picture.
        EXPECT_TRUE(loaded.pixels.Width() == kWidth) << "no picture at " << path;
        // The explicit move is needed because a member of a local is not moved implicitly on
        // return; without it the pixels would be copied.
        return std::move(loaded.pixels);
    }

    testing_support::ScratchFolder scratch;
    Harness harness;
    // Bound from harness, so it must stay declared after it: members are initialised in
    // declaration order.
    World& world = harness.GetWorld();
    Camera* camera = nullptr;
};

// Puts a sprite, a world label and a canvas popup into one frame, far enough apart that each can
// be checked alone.
TEST_F(SceneRendererTest, SpriteLabelAndPopupPanelLandWhereExpected) {
    // A red sprite one unit wide at (-4, 2): 30x30 pixels centred on (80, 210).
    AddSprite("Key", {-4, 2, 0}, Rgba{255, 0, 0, 255});
    // A green label at (4, -3): centred on (320, 60).
    Object* labelObject = world.CreateObject("Label");
    labelObject->GetTransform()->SetPosition({4, -3, 0});
    auto* label = labelObject->AddComponent<TextLabel>();
    label->text = "HELLO";
    label->color = Color{0, 1, 0, 1};
    label->size = 1.0f;
    // A popup: a yellow panel of 160x80 canvas units in the middle of a 400x300 reference
    // canvas, with a white title text and a dimmer behind it.
    Object* canvasObject = world.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    // With the reference equal to the screen size, one canvas unit is one pixel: the 160x80 panel
    // covers x 120 to 280 and y 110 to 190.
    canvas->referenceResolution = {kWidth, kHeight};
    Object* panel = world.CreateObject("Panel", canvasObject);
    panel->AddComponent<RectTransform>()->Pin({0.5f, 0.5f}, {160, 80});
    panel->AddComponent<Image>()->color = Color{1, 1, 0, 1};
    Object* title = world.CreateObject("Title", panel);
    auto* titleRect = title->AddComponent<RectTransform>();
    // Fills the panel, so the text is laid out within the panel's area and drawn over it as its
    // child.
    titleRect->Stretch();
    auto* text = title->AddComponent<Text>();
    text->text = "MMMM";
    text->fontSize = 40;
    text->color = Color{0, 0, 1, 1};

    const PixelBuffer frame = Render();
    EXPECT_TRUE(Near(PixelAt(frame, 80, 210), Rgba{255, 0, 0, 255}));
    // The sprite covers x 65 to 95 and y 195 to 225, so this point is two pixels inside its
    // bottom-left corner, while x = 60 in the next check is five pixels outside.
    EXPECT_TRUE(Near(PixelAt(frame, 67, 197), Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(frame, 60, 210), Rgba{25, 25, 25, 255}));  // background
    EXPECT_TRUE(Near(PixelAt(frame, 125, 205), Rgba{25, 25, 25, 255}));
    EXPECT_TRUE(Near(PixelAt(frame, 205, 115), Rgba{255, 255, 0, 255}));  // panel corner area
    EXPECT_TRUE(Near(PixelAt(frame, 119, 150), Rgba{25, 25, 25, 255}));   // just left of it

    // Counts matching pixels in a half-open rectangle: x1 and y1 are excluded, so (0, 100, 400,
    // 300) reaches exactly to the picture's edges. Text is checked by count because the exact
    // pixels of a glyph depend on the font.
    auto countIn = [&](int x0, int y0, int x1, int y1, auto pred) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pred(PixelAt(frame, x, y))) ++n;
        return n;
    };
    // The limits on the other channels keep the yellow panel, with full red and green, from
    // counting as green, and leave room for blending at glyph edges.
    auto green = [](Rgba p) { return p.g > 150 && p.r < 80 && p.b < 80; };
    auto blue = [](Rgba p) { return p.b > 150 && p.r < 80 && p.g < 80; };
    EXPECT_GT(countIn(280, 40, 360, 80, green), 30);   // the label's strokes
    EXPECT_EQ(countIn(0, 100, 400, 300, green), 0);    // and nowhere else
    EXPECT_GT(countIn(120, 110, 280, 190, blue), 30);  // the title over the panel
}

// Each pair of blocks shares one place, so the colour at its centre tells which was drawn last.
// The four places are pixels (80, 150), (200, 150), (320, 150) and (200, 240).
TEST_F(SceneRendererTest, SortingOrderGroupsAndDepthDecideWhatIsOnTop) {
    const Rgba red{255, 0, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    const Rgba white{255, 255, 255, 255};
    // Same place: the higher order wins although it was made first and is farther away.
    AddSprite("Front", {-4, 0, 5}, red, 2);
    AddSprite("Back", {-4, 0, -5}, blue, 1);
    // Same order: nearer the viewer (higher z) wins, then the one made later.
    AddSprite("Near", {0, 0, 1}, red);
    AddSprite("Far", {0, 0, 0}, blue);
    AddSprite("Old", {4, 0, 0}, blue);
    AddSprite("New", {4, 0, 0}, red);
    // A group at order 5 lifts its children over a loose sprite at order 3, whatever their own
    // orders are.
    Object* group = world.CreateObject("Group");
    group->AddComponent<SortingGroup>()->sortingOrder = 5;
    AddSprite("Loose", {0, 3, 0}, white, 3);
    // Its own -10 would put it under Loose at 3; only the group's 5 brings it to the front.
    AddSprite("Grouped", {0, 3, 0}, blue, -10, group);

    const PixelBuffer frame = Render();
    EXPECT_TRUE(Near(PixelAt(frame, 80, 150), red));
    EXPECT_TRUE(Near(PixelAt(frame, 200, 150), red));
    EXPECT_TRUE(Near(PixelAt(frame, 320, 150), red));
    EXPECT_TRUE(Near(PixelAt(frame, 200, 240), blue));

    // The collider query sees the same orders.
    auto* grouped = world.FindObject("Group/Grouped");
    ASSERT_NE(grouped, nullptr);
    // The result is the group's order, not the sprite's own -10.
    EXPECT_EQ(SceneRenderer::SortingOrderOf(*grouped), 5);
    auto* looseCollider = world.FindObject("Loose")->AddComponent<BoxCollider2D>();
    auto* groupedCollider = grouped->AddComponent<BoxCollider2D>();
    (void)looseCollider;
    // Both colliders cover the point, so the answer depends on the sorting order: 5 beats 3. What
    // the player sees on top is also what a pointer hits.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), groupedCollider);
}

// Four 100x100 images stand side by side along the bottom edge, each in another state, so the
// pixel at x = 50, 150, 210 or 350 belongs to one known image.
TEST_F(SceneRendererTest, ButtonsTintTheirImageAndFillsCutImages) {
    Object* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
    auto addImage = [&](const char* name, Vec2 at) {
        Object* o = world.CreateObject(name, canvasObject);
        o->AddComponent<RectTransform>()->Pin({0, 0}, {100, 100}, at);
        return o->AddComponent<Image>();
    };
    Image* disabled = addImage("Disabled", {0, 0});
    disabled->GetObject()->AddComponent<Button>()->interactable = false;
    Image* pressed = addImage("Pressed", {100, 0});
    pressed->GetObject()->AddComponent<Button>();
    Image* bar = addImage("Bar", {200, 0});
    bar->color = Color{0, 1, 0, 1};
    bar->fillMethod = FillMethod::Horizontal;
    // A quarter of 100 pixels is 25, so the bar is drawn from x = 200 to 225: 210 is filled and
    // 240 shows background.
    bar->fillAmount = 0.25f;
    Image* hidden = addImage("Hidden", {300, 0});
    hidden->GetObject()->SetActive(false);

    // The press is never released, so the button is still held when the frame is drawn. The step
    // lets the UI take in the press before rendering.
    harness.Press({150, 50});
    harness.Step();
    const PixelBuffer frame = Render();
    // Disabled: white at 0.78 and half alpha over the 0.1 grey background.
    EXPECT_TRUE(Near(PixelAt(frame, 50, 50), Rgba{112, 112, 112, 255}, 6));
    EXPECT_TRUE(Near(PixelAt(frame, 150, 50), Rgba{199, 199, 199, 255}));
    EXPECT_TRUE(Near(PixelAt(frame, 210, 50), Rgba{0, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(frame, 240, 50), Rgba{25, 25, 25, 255}));
    EXPECT_TRUE(Near(PixelAt(frame, 350, 50), Rgba{25, 25, 25, 255}));
}

TEST_F(SceneRendererTest, LinesFollowTheirPointsInWorldOrLocalSpace) {
    Object* o = world.CreateObject("Rope");
    o->GetTransform()->SetPosition({0, 2, 0});
    auto* line = o->AddComponent<LineRenderer>();
    line->points = {{-5, 0, 0}, {5, 0, 0}};
    // 0.2 units are 6 pixels, so the line reaches about 3 pixels to each side of its centre and
    // the probed pixel lies well inside it.
    line->width = 0.2f;
    line->color = Color{1, 0, 1, 1};
    line->useWorldSpace = false;  // drawn at y = 2 (210 px)

    PixelBuffer frame = Render();
    EXPECT_TRUE(Near(PixelAt(frame, 200, 210), Rgba{255, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelAt(frame, 200, 150), Rgba{25, 25, 25, 255}));
    line->useWorldSpace = true;  // now at y = 0 (150 px)
    // The same points are rendered again with the object still at y = 2, so only the switch of
    // space can move the line.
    frame = Render();
    EXPECT_TRUE(Near(PixelAt(frame, 200, 150), Rgba{255, 0, 255, 255}));
}

TEST_F(SceneRendererTest, WithoutCameraOnlyTheUiIsDrawnAndBadTargetsAreErrors) {
    world.Destroy(camera->GetObject());
    harness.Step();
    AddSprite("Unseen", {0, 0, 0}, Rgba{255, 0, 0, 255});
    const PixelBuffer frame = Render();
    // Black rather than the camera's grey of 25: without a camera neither its background colour
    // nor the sprite at the centre is drawn.
    EXPECT_TRUE(Near(PixelAt(frame, 200, 150), Rgba{0, 0, 0, 255}));

    // Saving does not create missing folders, and a picture of zero size is refused even where the
    // folder exists.
    SaveResult bad = SceneRenderer::RenderToPng(world, kWidth, kHeight,
                                                scratch.Path() / "missing" / "dir" / "x.png");
    EXPECT_FALSE(bad.Ok());
    EXPECT_FALSE(SceneRenderer::RenderToPng(world, 0, 0, scratch.Path() / "y.png").Ok());
}

// Here nothing calls the renderer directly: each harness step runs the installed hook, which
// redraws the world.
TEST_F(SceneRendererTest, RenderHookDrawsEveryFrameIntoThePainter) {
    PainterResult made = Painter::CreateHeadless(kWidth, kHeight);
    ASSERT_TRUE(made.Ok()) << made.error;
    SpriteRenderer* key = AddSprite("Key", {0, 0, 0}, Rgba{255, 0, 0, 255});
    const int hook = SceneRenderer::Install(world, *made.painter);
    harness.Step();
    EXPECT_TRUE(Near(made.painter->ReadPixel(200, 150), Rgba{255, 0, 0, 255}));
    // Four units are 120 pixels, so the block now covers x 305 to 335 and the centre must have
    // been cleared.
    key->GetTransform()->SetPosition({4, 0, 0});  // moved away: the next frame shows background
    harness.Step();
    EXPECT_TRUE(Near(made.painter->ReadPixel(200, 150), Rgba{25, 25, 25, 255}));
    // The hook draws into a painter that dies with this test body, while the world belongs to the
    // fixture and lives longer, so the hook has to go first.
    world.RemoveFrameHook(hook);
}

}  // namespace
}  // namespace engine
