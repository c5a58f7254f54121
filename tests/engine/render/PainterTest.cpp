/*
 * Checks drawing by painting on a headless surface and reading the pixels back. The fixture opens
 * a frame on a black surface of 200x100, so a test can draw at once; tests of the caches and of
 * fingerprints then go through further frames or passes of their own. Screen positions count from
 * the bottom-left corner, as ReadPixel does, while Capture returns a picture with its top row
 * first, so a captured row is the height minus 1 minus y. Probes are mostly placed a little inside
 * or outside an expected edge, which leaves room for how a renderer rounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "engine/core/LogCapture.h"
#include "engine/media/Sprite.h"
#include "engine/render/Painter.h"

namespace engine {
namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// Sets no shape kind, so it relies on the default being a rectangle. Without an outline or label
// the whole sprite has one colour, and the pivot is its centre unless given, as a share of the
// width and height.
std::shared_ptr<Sprite> Block(int w, int h, Rgba fill, float pivotX = 0.5f, float pivotY = 0.5f) {
    ShapeDescription shape;
    shape.width = w;
    shape.height = h;
    shape.fill = fill;
    SpriteResult r = Sprite::FromShape(shape, "block", 100.0f, pivotX, pivotY);
    EXPECT_TRUE(r.Ok()) << r.Error();
    return r.sprite;
}

// Channels within a small tolerance (renderers round blends differently).
bool Near(Rgba a, Rgba b, int tolerance = 3) {
    // Alpha is left out: two colours that differ only there count as near.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Each test gets a painter of its own, so no texture or pixel of one test reaches another.
class PainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PainterResult r = Painter::CreateHeadless(200, 100);
        ASSERT_TRUE(r.Ok()) << r.error;
        painter = std::move(r.painter);
        // The frame is left open for the test; only tests that need the end of a frame call
        // EndFrame themselves.
        painter->BeginFrame();
        painter->Clear(kBlack);
    }
    std::unique_ptr<Painter> painter;
};

TEST_F(PainterTest, SpritePivotLandsOnThePositionWithOriginBottomLeft) {
    // With the pivot at its bottom-left corner and drawn at (50,30), the block covers x 50 to 69
    // and y 30 to 39; the probes lie just inside and outside that.
    auto sprite = Block(20, 10, kRed, 0.0f, 0.0f);
    ASSERT_TRUE(painter->DrawSprite(*sprite, SpriteDraw{.position = {50, 30}}));
    EXPECT_EQ(painter->ReadPixel(55, 35), kRed);
    EXPECT_EQ(painter->ReadPixel(69, 39), kRed);
    EXPECT_EQ(painter->ReadPixel(45, 35), kBlack);
    EXPECT_EQ(painter->ReadPixel(55, 41), kBlack);  // above the top edge at y 40
    EXPECT_EQ(painter->ReadPixel(55, 28), kBlack);  // below the pivot
    // Capture is in image order: row 0 is the top of the screen.
    EXPECT_EQ(painter->Capture().At(55, 100 - 1 - 35), kRed);
}

TEST_F(PainterTest, ScaleRotationAndMirroringMoveThePixels) {
    // The bar is 40x10 around its centre. Turned by 90 degrees at (100,50) it covers y 30 to 69
    // but only x 95 to 104, so 66 is now inside upwards and 116 is outside sideways.
    auto bar = Block(40, 10, kRed);
    painter->DrawSprite(*bar, SpriteDraw{.position = {100, 50}, .rotation = 90.0f});
    EXPECT_EQ(painter->ReadPixel(100, 66), kRed);    // now standing upright
    EXPECT_EQ(painter->ReadPixel(116, 50), kBlack);  // no longer lying flat
    painter->Clear(kBlack);
    // Now 80 wide and 5 high: x runs from 60 to 139, and y 54 is above the top edge at 52.5.
    painter->DrawSprite(*bar, SpriteDraw{.position = {100, 50}, .scaleX = 2.0f, .scaleY = 0.5f});
    EXPECT_EQ(painter->ReadPixel(138, 50), kRed);
    EXPECT_EQ(painter->ReadPixel(100, 54), kBlack);

    // Left half red, right half blue; a negative scale mirrors about the pivot.
    PixelBuffer halves(20, 10, kRed);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) halves.Set(x, y, kBlue);
    // The pivot is not given, and the mirroring below shows that it lies in the middle: the
    // picture stays in place and only its halves change sides.
    auto sprite = Sprite::FromPixels(halves, "halves").sprite;
    painter->Clear(kBlack);
    painter->DrawSprite(*sprite, SpriteDraw{.position = {100, 50}, .scaleX = -1.0f});
    EXPECT_EQ(painter->ReadPixel(95, 50), kBlue);
    EXPECT_EQ(painter->ReadPixel(105, 50), kRed);
}

TEST_F(PainterTest, OneSpriteAtManySizesKeepsEachSizeExact) {
    auto sprite = Block(10, 10, kRed, 0.0f, 0.0f);
    // More sizes than the painter keeps pre-scaled copies of, and back to the first ones.
    for (float scale : {1.0f, 2.0f, 3.0f, 4.5f, 5.0f, 6.0f, 2.0f, 1.5f}) {
        painter->Clear(kBlack);
        painter->DrawSprite(*sprite,
                            SpriteDraw{.position = {10, 10}, .scaleX = scale, .scaleY = scale});
        // The first pixel past the block on both axes. At scale 4.5 the side is 45 pixels, so the
        // edge is 55: 54 is still red and 55 is black.
        const int edge = 10 + static_cast<int>(10 * scale);
        EXPECT_EQ(painter->ReadPixel(edge - 1, edge - 1), kRed) << scale;
        EXPECT_EQ(painter->ReadPixel(edge, 12), kBlack) << scale;
        EXPECT_EQ(painter->ReadPixel(12, edge), kBlack) << scale;
        painter->EndFrame();
    }
}

// A big picture turned and scaled far past its size (a room's outer ring on a large screen)
// must land whole: every point shows the part of the picture that belongs there, with no
// crack where the picture was cut to be drawn.
TEST(PainterBigSpriteTest, ATurnedPictureFarLargerThanItsSizeLandsWhole) {
    // The test below runs without the fixture, since it needs surfaces much larger than 200x100.
    constexpr int kSide = 562;
    // Indexed by row and then column with row 0 on top, as in the picture. For a pixel, y * 2 /
    // kSide is 0 up to 280 and 1 from 281 on, so each quarter has its own colour.
    const Rgba quarters[2][2] = {{kRed, kBlue}, {Rgba{0, 255, 0, 255}, kWhite}};
    PixelBuffer pixels(kSide, kSide, kBlack);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels.Set(x, y, quarters[y * 2 / kSide][x * 2 / kSide]);
    auto sprite = Sprite::FromPixels(pixels, "quarters").sprite;
    ASSERT_TRUE(sprite);

    for (const float scale : {1.25f, 1.9f, 2.6f}) {
        // The diagonal of a square is about 1.42 times its side, so a factor of 1.45 and a few
        // pixels more keep the turned picture inside the surface. At scale 1.25 the surface is
        // 1026 on a side.
        const int side = static_cast<int>(kSide * scale * 1.45f) + 8;
        PainterResult r = Painter::CreateHeadless(side, side);
        ASSERT_TRUE(r.Ok()) << r.error;
        r.painter->BeginFrame();
        r.painter->Clear(kBlack);
        const ScreenPoint centre{side / 2.0f, side / 2.0f};
        constexpr float kTurn = 40.0f;
        ASSERT_TRUE(r.painter->DrawSprite(
            *sprite,
            SpriteDraw{.position = centre, .scaleX = scale, .scaleY = scale, .rotation = kTurn}));
        const PixelBuffer shot = r.painter->Capture();
        // The angle that undoes the turn. With y upwards, a positive rotation turns the picture
        // anticlockwise, so going back is clockwise.
        const float a = -kTurn * std::numbers::pi_v<float> / 180.0f;
        // Both are counted and judged at the end, so a failure tells how much of the picture is
        // wrong instead of printing a line for each point.
        int wrong = 0, checked = 0;
        for (int sy = 0; sy < side; sy += 2) {
            for (int sx = 0; sx < side; sx += 2) {
                // Back to the picture's own pixels (row 0 on top).
                const float dx = sx + 0.5f - centre.x, dy = sy + 0.5f - centre.y;
                // Undoes the drawing in reverse: the centre has been taken off above, the turn is
                // undone here and the scale is divided out last.
                const float lx = (dx * std::cos(a) - dy * std::sin(a)) / scale;
                const float ly = (dx * std::sin(a) + dy * std::cos(a)) / scale;
                // Moves the origin from the centre to the picture's top-left corner; y changes
                // sign because screen rows go up and picture rows go down. The centre of the
                // screen comes out as (281,281).
                const float tx = lx + kSide / 2.0f, ty = kSide / 2.0f - ly;
                // True within 3 picture pixels of an outer side or of the line between two
                // quarters, where colours blend and a pixel either way changes the answer.
                auto nearEdge = [](float t) {
                    return t < 3 || t > kSide - 3 || std::fabs(t - kSide / 2.0f) < 3;
                };
                if (tx < -3 || ty < -3 || tx > kSide + 3 || ty > kSide + 3) continue;
                // What passes lies between 3 and 559, so the index into the quarters below can
                // only be 0 or 1.
                if (nearEdge(tx) || nearEdge(ty)) continue;
                ++checked;
                const Rgba want =
                    quarters[static_cast<int>(ty) * 2 / kSide][static_cast<int>(tx) * 2 / kSide];
                if (!Near(shot.At(sx, side - 1 - sy), want)) ++wrong;
            }
        }
        // Without this, a mapping that skipped all the points would pass with nothing wrong.
        EXPECT_GT(checked, 1000) << scale;
        EXPECT_EQ(wrong, 0) << "scale " << scale << ": " << wrong << " of " << checked
                            << " points show the wrong part of the picture";
    }
}

TEST_F(PainterTest, TintMultipliesAndAlphaBlends) {
    auto sprite = Block(20, 20, kWhite);
    // A white sprite times the tint is the tint itself, so the colour read back is the one passed
    // in.
    painter->DrawSprite(*sprite, SpriteDraw{.position = {50, 50}, .tint = Rgba{0, 255, 0, 255}});
    EXPECT_EQ(painter->ReadPixel(50, 50), (Rgba{0, 255, 0, 255}));
    painter->DrawSprite(*sprite,
                        SpriteDraw{.position = {150, 50}, .tint = Rgba{255, 255, 255, 128}});
    // White at alpha 128 over black gives 255 * 128 / 255 = 128 in each channel.
    EXPECT_TRUE(Near(painter->ReadPixel(150, 50), Rgba{128, 128, 128, 255}))
        << ::testing::PrintToString(painter->ReadPixel(150, 50).r);
    // Tint and rotation together go through the other drawing path.
    painter->DrawSprite(*sprite,
                        SpriteDraw{.position = {100, 50}, .rotation = 30.0f, .tint = kBlue});
    EXPECT_EQ(painter->ReadPixel(100, 50), kBlue);
}

TEST_F(PainterTest, FillAmountShowsOnlyTheFilledPart) {
    // Drawn around (100,50), the block covers offsets of about -20 to 20 both ways, so each probe
    // lies on the sprite and only the fill decides whether it shows.
    auto sprite = Block(40, 40, kRed);
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        bool clockwise;
        std::vector<std::pair<ScreenPoint, bool>> probes;  // offset from the centre, drawn?
    };
    // A quarter filled from the right is 10 of 40 pixels, offsets 10 to 20, so 15 is drawn and 5
    // is not. Clockwise from the bottom goes left first: three quarters cover the bottom-left,
    // top-left and top-right and leave out the bottom-right. The last two cases are the ends of
    // the range, nothing drawn and all drawn.
    const Case cases[] = {
        {FillMethod::Horizontal,
         FillOrigin::Left,
         0.5f,
         true,
         {{{-10, 0}, true}, {{10, 0}, false}}},
        {FillMethod::Horizontal,
         FillOrigin::Right,
         0.25f,
         true,
         {{{15, 0}, true}, {{5, 0}, false}, {{-10, 0}, false}}},
        {FillMethod::Vertical,
         FillOrigin::Bottom,
         0.5f,
         true,
         {{{0, -10}, true}, {{0, 10}, false}}},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, true, {{{0, 10}, true}, {{0, -10}, false}}},
        // A quarter turn clockwise from the top is the top-right quadrant.
        {FillMethod::Radial,
         FillOrigin::Top,
         0.25f,
         true,
         {{{10, 10}, true}, {{-10, 10}, false}, {{10, -10}, false}, {{-10, -10}, false}}},
        {FillMethod::Radial, FillOrigin::Top, 0.25f, false, {{{-10, 10}, true}, {{10, 10}, false}}},
        {FillMethod::Radial,
         FillOrigin::Bottom,
         0.75f,
         true,
         {{{-10, -10}, true}, {{-10, 10}, true}, {{10, 10}, true}, {{10, -10}, false}}},
        {FillMethod::Horizontal, FillOrigin::Left, 0.0f, true, {{{-15, 0}, false}}},
        {FillMethod::Radial,
         FillOrigin::Bottom,
         1.0f,
         true,
         {{{10, -10}, true}, {{-15, 15}, true}}},
    };
    for (const Case& c : cases) {
        // Removes the previous case's red, which would otherwise pass for a drawn probe.
        painter->Clear(kBlack);
        painter->DrawSprite(*sprite, SpriteDraw{.position = {100, 50},
                                                .fill = c.method,
                                                .fillAmount = c.amount,
                                                .fillOrigin = c.origin,
                                                .fillClockwise = c.clockwise});
        for (const auto& [offset, drawn] : c.probes) {
            const Rgba got = painter->ReadPixel(static_cast<int>(100 + offset.x),
                                                static_cast<int>(50 + offset.y));
            EXPECT_EQ(got, drawn ? kRed : kBlack)
                << "method " << static_cast<int>(c.method) << " amount " << c.amount << " probe "
                << offset.x << "," << offset.y;
        }
    }
}

TEST_F(PainterTest, SpriteInRectStretchesOverTheRect) {
    // The pivot is in a corner on purpose: the rectangle alone decides where the sprite goes. The
    // 10x10 block is stretched to x 20 to 79 and y 20 to 49.
    auto sprite = Block(10, 10, kRed, 0.0f, 1.0f);
    painter->DrawSpriteInRect(*sprite, ScreenRect{20, 20, 60, 30}, SpriteDraw{});
    EXPECT_EQ(painter->ReadPixel(21, 21), kRed);
    EXPECT_EQ(painter->ReadPixel(78, 48), kRed);
    EXPECT_EQ(painter->ReadPixel(82, 48), kBlack);
    EXPECT_EQ(painter->ReadPixel(50, 52), kBlack);
}

TEST_F(PainterTest, RectanglesAndLines) {
    // The outline grows inwards from the rectangle, which covers x 10 to 89 and y 10 to 69: its
    // band is x 10 to 12 on the left and y 67 to 69 at the top, and the inside stays empty.
    painter->OutlineRect(ScreenRect{10, 10, 80, 60}, kRed, 3.0f);
    EXPECT_EQ(painter->ReadPixel(11, 40), kRed);
    EXPECT_EQ(painter->ReadPixel(50, 68), kRed);
    EXPECT_EQ(painter->ReadPixel(50, 40), kBlack);
    painter->FillRect(ScreenRect{120, 10, 20, 20}, Rgba{0, 0, 255, 128});
    EXPECT_TRUE(Near(painter->ReadPixel(130, 20), Rgba{0, 0, 128, 255}));

    painter->Clear(kBlack);
    const ScreenPoint path[] = {{20, 20}, {180, 20}, {180, 90}};
    // A width of 6 reaches 3 to each side of the path, so along y 20 the pixel at 22 is covered
    // and the one at 26 is not.
    painter->DrawLine(path, 6.0f, kBlue);
    EXPECT_EQ(painter->ReadPixel(100, 20), kBlue);
    EXPECT_EQ(painter->ReadPixel(100, 22), kBlue);
    EXPECT_EQ(painter->ReadPixel(100, 26), kBlack);
    EXPECT_EQ(painter->ReadPixel(180, 60), kBlue);
    EXPECT_EQ(painter->ReadPixel(100, 60), kBlack);  // open path: no closing segment
    // The same path, closed. Halfway along the added segment, at x 100, its height is (90 + 20) /
    // 2 = 55.
    painter->DrawLine(path, 4.0f, kRed, true);
    EXPECT_EQ(painter->ReadPixel(100, 55), kRed);  // the closing diagonal from (180,90) to (20,20)
}

TEST_F(PainterTest, TextDrawsInkOnTheAnchoredSide) {
    // Counts clearly lit pixels in the columns from x0 up to but not including x1, over the full
    // height. It looks only at red, which serves for white text on black.
    auto inked = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = x0; x < x1; ++x)
                if (painter->ReadPixel(x, y).r > 128) ++n;
        return n;
    };
    TextStyle style{.size = 20, .color = kWhite, .align = TextAlign::Left};
    ASSERT_TRUE(painter->DrawText("Keyhole", ScreenPoint{100, 50}, style));
    // The anchor is at x 100, so text aligned left must leave the left half of the surface empty
    // and text aligned right the right half.
    EXPECT_GT(inked(100, 200), 40);
    EXPECT_EQ(inked(0, 100), 0);

    painter->Clear(kBlack);
    style.align = TextAlign::Right;
    painter->DrawText("Keyhole", ScreenPoint{100, 50}, style);
    EXPECT_GT(inked(0, 100), 40);
    EXPECT_EQ(inked(100, 200), 0);

    // Coloured by the style, top-aligned below the anchor.
    painter->Clear(kBlack);
    style =
        TextStyle{.size = 20, .color = kRed, .align = TextAlign::Center, .vAlign = TextVAlign::Top};
    painter->DrawText("Keyhole", ScreenPoint{100, 90}, style);
    const PixelBuffer frame = painter->Capture();
    EXPECT_GT(frame.CountIf([](Rgba c) { return c.r > 200 && c.g < 50; }), 40);
    // On a black ground even the soft edges of red glyphs are shades of red, so green or blue
    // would mean that the style's colour was not the only one used.
    EXPECT_EQ(frame.CountIf([](Rgba c) { return c.g > 50 || c.b > 50; }), 0);
    int topInk = 0;
    // Captured rows 0 to 9 are screen heights 99 to 90, the strip above the anchor.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 200; ++x) topInk += frame.At(x, y).r > 0;
    EXPECT_EQ(topInk, 0);  // nothing above the anchor line at y 90

    const TextExtent size = painter->MeasureText("Keyhole", TextStyle{.size = 20});
    EXPECT_GT(size.width, 40);
    EXPECT_GT(size.height, 15);
    // The two words do not fit side by side in 90 and go on two lines, which must be more than one
    // and a half times as high as a single one.
    EXPECT_GT(
        painter->MeasureText("Keyhole Keyhole", TextStyle{.size = 20, .wrapWidth = 90}).height,
        size.height * 3 / 2);
}

// An ellipse, because a plain rectangle is drawn without a texture and would leave nothing in the
// cache to count.
std::shared_ptr<Sprite> Disc(int side, Rgba fill) {
    ShapeDescription shape;
    shape.shape = SpriteShape::Ellipse;
    shape.width = shape.height = side;
    shape.fill = fill;
    return Sprite::FromShape(shape, "disc").sprite;
}

TEST_F(PainterTest, CachesKeepTexturesWhileUsedAndDropThemAfter) {
    auto sprite = Disc(10, kRed);
    painter->DrawSprite(*sprite, SpriteDraw{.position = {20, 20}});
    painter->DrawSprite(*sprite, SpriteDraw{.position = {40, 20}});
    painter->DrawText("7", {50, 50}, TextStyle{});
    painter->DrawText("7", {80, 50}, TextStyle{.color = kRed});  // color is no new texture
    // Two draws of one sprite at different places share one texture.
    EXPECT_EQ(painter->CachedSpriteTextures(), 1u);
    EXPECT_EQ(painter->CachedTextTextures(), 1u);
    painter->EndFrame();
    EXPECT_EQ(painter->CachedSpriteTextures(), 1u);

    // With the sprite gone and the text no longer drawn, empty frames must be enough to let both
    // textures go.
    sprite.reset();
    for (int i = 0; i < 200; ++i) {
        painter->BeginFrame();
        painter->EndFrame();
    }
    EXPECT_EQ(painter->CachedSpriteTextures(), 0u);
    EXPECT_EQ(painter->CachedTextTextures(), 0u);
}

// A plain rectangle is drawn as boxes; the picture it stands for, drawn as a texture, must look
// the same in every way a sprite is drawn.
TEST_F(PainterTest, PlainRectanglesDrawAsTheirPictureWithoutOne) {
    // One way of drawing one shape. The two results may differ in as many pixels as the slack
    // says, which is 0 unless a label is turned.
    struct Case {
        const char* name;
        ShapeDescription shape;
        SpriteDraw draw;
        int slack;  // pixels allowed to differ
    };
    // Builds a shape of the default kind, a rectangle. Outline and label are optional, so a short
    // call gives a plain filled one.
    auto shape = [](int w, int h, Rgba fill, float outlineWidth = 0, Rgba outline = {},
                    std::optional<SpriteLabel> label = std::nullopt) {
        ShapeDescription s;
        s.width = w;
        s.height = h;
        s.fill = fill;
        s.outlineWidth = outlineWidth;
        s.outline = outline;
        s.label = std::move(label);
        return s;
    };
    // Partly transparent, so it shows whether the fill and the outline blend in the same order in
    // both ways of drawing.
    const Rgba glass{40, 200, 90, 120};
    const Case cases[] = {
        {"plain", shape(60, 30, kRed), {.position = {100, 50}}, 0},
        {"outlined", shape(60, 30, kRed, 4, kBlue), {.position = {100, 50}}, 0},
        {"glass over its outline", shape(60, 30, glass, 5, kWhite), {.position = {100, 50}}, 0},
        {"scaled and mirrored",
         shape(30, 20, kRed, 3, kBlue),
         {.position = {100, 50}, .scaleX = -2.0f, .scaleY = 1.5f},
         0},
        {"tinted and faded",
         shape(60, 30, kWhite, 2, kBlue),
         {.position = {100, 50}, .tint = Rgba{255, 128, 0, 160}},
         0},
        {"labelled",
         shape(120, 60, kWhite, 2, kBlack, SpriteLabel{"Door", kBlue, 24}),
         {.position = {100, 50}},
         0},
        {"label wider than the box",
         shape(40, 20, kWhite, 0, {}, SpriteLabel{"Wide label", kBlack, 24}),
         {.position = {100, 50}, .scaleY = -1.0f},
         0},
        {"turned", shape(60, 30, kRed, 4, kBlue), {.position = {100, 50}, .rotation = 30}, 0},
        {"turned label",
         shape(120, 60, kWhite, 2, kBlack, SpriteLabel{"Door", kBlue, 24}),
         {.position = {100, 50}, .rotation = 90},
         200},  // the glyphs' soft edges sampled from another texture
        {"radial fill",
         shape(60, 60, kRed, 6, kBlue),
         {.position = {100, 50}, .fill = FillMethod::Radial, .fillAmount = 0.6f},
         0},
        {"horizontal fill",
         shape(60, 30, glass, 6, kBlue),
         {.position = {100, 50}, .fill = FillMethod::Horizontal, .fillAmount = 0.3f},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto boxes = Sprite::FromShape(c.shape, "boxes").sprite;
        // Makes sure that the shape really takes the path without a texture; otherwise two
        // textures would be compared and the test would prove nothing.
        ASSERT_TRUE(boxes && boxes->IsPlainRectangle());
        // The same shape turned into pixels first. The painter sees an ordinary picture and has to
        // draw it as a texture.
        auto picture = Sprite::FromPixels(Sprite::Rasterise(c.shape), "picture").sprite;
        painter->Clear(kBlack);
        ASSERT_TRUE(painter->DrawSprite(*picture, c.draw));
        const PixelBuffer expected = painter->Capture();
        // Cleared again, since a transparent shape drawn over the first result would come out
        // denser.
        painter->Clear(kBlack);
        ASSERT_TRUE(painter->DrawSprite(*boxes, c.draw));
        const PixelBuffer drawn = painter->Capture();
        // Renderers place a scaled or turned edge a pixel either way: a pixel matches when the
        // picture has its colour at most one pixel off.
        int differ = 0;
        for (int y = 0; y < drawn.Height(); ++y) {
            for (int x = 0; x < drawn.Width(); ++x) {
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = Near(drawn.At(x, y), expected.At(x + dx, y + dy), 4);
                // Adds 1 for a pixel with no match among its up to nine neighbours, itself
                // included.
                differ += !near;
            }
        }
        EXPECT_LE(differ, c.slack);

        EXPECT_EQ(painter->CachedSpriteTextures(), 1u) << "only the picture has a texture";
        painter->EndFrame();
        // Lets the picture go and ends another frame so that its texture leaves the cache; the
        // next case can then expect exactly one again.
        picture.reset();
        painter->EndFrame();
    }
    // Sliced (panels): the outline keeps its width in the corners' scale.
    auto panel = Sprite::FromShape(shape(20, 20, kWhite, 2, kBlue), "panel").sprite;
    painter->Clear(kBlack);
    // An outline of 2 at a corner scale of 2 is 4 pixels wide. The panel covers x 20 to 119 and y
    // 20 to 69, so the outline is x 20 to 23 on the left and y 66 to 69 at the top.
    ASSERT_TRUE(painter->DrawSpriteSliced(*panel, ScreenRect{20, 20, 100, 50}, 5, 2, kWhite));
    EXPECT_EQ(painter->ReadPixel(22, 40), kBlue);  // 4 pixels of outline at the left
    EXPECT_EQ(painter->ReadPixel(25, 40), kWhite);
    EXPECT_EQ(painter->ReadPixel(70, 67), kBlue);  // and at the top
    EXPECT_EQ(painter->ReadPixel(70, 64), kWhite);
    EXPECT_EQ(painter->ReadPixel(125, 40), kBlack);
    // A sliced panel of a plain rectangle needs no texture either.
    EXPECT_EQ(painter->CachedSpriteTextures(), 0u);
}

// Pictures drawn one after another under a small budget: the cache never keeps more than the
// budget past a frame, lets the oldest go first, and draws a let-go picture again when asked.
TEST_F(PainterTest, TextureCacheKeepsToItsBudgetAndRedrawsWhatItLetGo) {
    // The bytes of one disc's texture: 40 x 40 pixels of 4 bytes, 6400.
    constexpr std::size_t kDisc = 40 * 40 * 4;
    // Room for three and a half discs, 22400 bytes: three take 19200 and a fourth would need
    // 25600. The half keeps the test clear of the exact limit.
    painter->SetTextureBudget(kDisc * 3 + kDisc / 2);
    std::vector<std::shared_ptr<Sprite>> discs;
    // Each disc has its own red value, 0 to 200 in steps of 40, so a pixel read back tells which
    // disc was drawn there.
    for (int i = 0; i < 6; ++i)
        discs.push_back(Disc(40, Rgba{static_cast<std::uint8_t>(40 * i), 0, 255, 255}));
    for (std::size_t i = 0; i < discs.size(); ++i) {
        painter->BeginFrame();
        painter->Clear(kBlack);
        ASSERT_TRUE(painter->DrawSprite(*discs[i], SpriteDraw{.position = {100, 50}}));
        painter->EndFrame();
        EXPECT_LE(painter->CachedBytes(), painter->TextureBudget());
    }
    // Six were drawn one per frame; the cache is filled as far as the budget allows and not
    // emptied further.
    EXPECT_EQ(painter->CachedSpriteTextures(), 3u);

    // One frame drawing more than the budget holds draws all of it, then shrinks back.
    painter->BeginFrame();
    painter->Clear(kBlack);
    // The discs stand 30 apart and are 40 wide, so neighbours overlap. The probe 5 left of a
    // centre is clear of both: the disc before ends 11 left of it and the one after starts 10
    // right.
    for (std::size_t i = 0; i < discs.size(); ++i)
        ASSERT_TRUE(painter->DrawSprite(
            *discs[i], SpriteDraw{.position = {20.0f + 30.0f * static_cast<float>(i), 50}}));
    for (std::size_t i = 0; i < discs.size(); ++i)
        EXPECT_EQ(painter->ReadPixel(20 + 30 * static_cast<int>(i) - 5, 50).r, 40 * i) << i;
    EXPECT_EQ(painter->CachedSpriteTextures(), 6u);
    painter->EndFrame();
    // The limit gives way to the frame just ended, so a scene that needs more than the budget does
    // not have to make its textures again each frame.
    EXPECT_EQ(painter->CachedSpriteTextures(), 6u) << "what the last frame drew stays";
    // Only one disc is drawn now, so the others may go and the cache comes back to three.
    painter->BeginFrame();
    ASSERT_TRUE(painter->DrawSprite(*discs[0], SpriteDraw{.position = {100, 50}}));
    painter->EndFrame();
    EXPECT_LE(painter->CachedBytes(), painter->TextureBudget());
    EXPECT_EQ(painter->CachedSpriteTextures(), 3u);
}

// A frame's fingerprint changes with what it would show, not with what it cannot show, and a
// fingerprinting pass draws nothing.
TEST_F(PainterTest, FingerprintFollowsWhatTheFrameWouldShow) {
    auto disc = Disc(20, kRed);
    // Looks the same as the first disc but is a sprite of its own.
    auto other = Disc(20, kRed);
    // Runs one pass with the same calls a real frame would make, between BeginFingerprint and
    // EndFingerprint, and returns the number for it. Only the sprite, its placing and the text
    // vary.
    auto frame = [&](const std::shared_ptr<Sprite>& sprite, SpriteDraw draw,
                     std::string_view text) {
        painter->BeginFingerprint();
        painter->Clear(kBlack);
        painter->DrawSprite(*sprite, draw);
        painter->DrawText(text, {100, 50}, TextStyle{});
        return painter->EndFingerprint();
    };
    const SpriteDraw at{.position = {50, 50}};
    // The reference that the later passes are compared with.
    const std::uint64_t shown = frame(disc, at, "3 gold");
    EXPECT_EQ(painter->ReadPixel(50, 50), kBlack) << "nothing drawn";
    EXPECT_EQ(frame(disc, at, "3 gold"), shown);
    // A twentieth of a pixel is not counted as a change, while the whole pixel in the list below
    // is.
    EXPECT_EQ(frame(disc, SpriteDraw{.position = {50.05f, 50}}, "3 gold"), shown)
        << "too little to show";
    // Each entry differs from the reference in one respect, so a property left out of the
    // fingerprint shows up as an equal number.
    const SpriteDraw changes[] = {
        {.position = {51, 50}},
        {.position = {50, 50}, .scaleX = 1.1f},
        {.position = {50, 50}, .rotation = 2},
        {.position = {50, 50}, .tint = Rgba{255, 255, 255, 200}},
        {.position = {50, 50}, .fill = FillMethod::Radial, .fillAmount = 0.5f},
    };
    for (const SpriteDraw& d : changes) EXPECT_NE(frame(disc, d, "3 gold"), shown);
    // The fingerprint goes by the sprite and not by its pixels, so an identical disc still counts
    // as a change.
    EXPECT_NE(frame(other, at, "3 gold"), shown) << "another picture";
    EXPECT_NE(frame(disc, at, "4 gold"), shown);
}

TEST_F(PainterTest, MissingFontFailsTextCleanlyAndSaysSoOnce) {
    const auto saved = Font::DefaultPath();
    // The path is shared by the whole program; it is put back below before the last check.
    Font::SetDefaultPath("/nonexistent/Font.ttf");
    LogCapture log;
    EXPECT_FALSE(painter->DrawText("a", {10, 10}, TextStyle{.size = 13}));
    // Another text at the same size: the draw fails again, but the log must still hold a single
    // message for the two.
    EXPECT_FALSE(painter->DrawText("b", {10, 10}, TextStyle{.size = 13}));
    Font::SetDefaultPath(saved);
    EXPECT_EQ(log.Count("font file not found"), 1);
}

TEST(PainterCreateTest, RefusesImpossibleSurfaces) {
    // No width at all, a negative height and a width beyond what is allowed; each is refused with
    // a reason that mentions the size.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 10}}) {
        PainterResult r = Painter::CreateHeadless(w, h);
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.error.find("size"), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace engine
