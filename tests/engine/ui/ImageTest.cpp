#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/media/Sprite.h"
#include "engine/render/Painter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/ThemeStyle.h"
#include "engine/ui/UiPlacement.h"

namespace engine {
namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

std::shared_ptr<const SpriteAsset> Framed(int w, int h, float outline) {
    ShapeDescription shape;
    shape.width = w;
    shape.height = h;
    shape.fill = kWhite;
    shape.outline = kRed;
    shape.outlineWidth = outline;
    SpriteResult r = Sprite::FromShape(shape, "framed");
    EXPECT_TRUE(r.Ok()) << r.Error();
    return SpriteAsset::Of(r.sprite);
}

class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PainterResult r = Painter::CreateHeadless(200, 100);
        ASSERT_TRUE(r.Ok()) << r.error;
        painter = std::move(r.painter);
        painter->BeginFrame();
        painter->Clear(kBlack);
    }
    Image* MakeImage() { return world.CreateObject("Image")->AddComponent<Image>(); }
    void Draw(const Image& image, ScreenRect rect, float unit = 1.0f) {
        painter->Clear(kBlack);
        image.Draw(*painter, UiPlacement{rect, unit, unit}, Color::White());
    }
    Rgba At(int x, int y) const { return painter->ReadPixel(x, y); }

    World world;
    std::unique_ptr<Painter> painter;
};

// A 20x20 picture with a 4-pixel red frame over a 200x100 rectangle: stretched, the frame grows
// ten times on the sides; sliced, it stays 4 pixels (times the canvas unit) all round.
TEST_F(ImageTest, SlicedKeepsTheFrameWhereStretchedGrowsIt) {
    Image* image = MakeImage();
    image->sprite = Framed(20, 20, 4);
    Draw(*image, {0, 0, 200, 100});
    EXPECT_EQ(At(30, 50), kRed);  // inside a 40-pixel side
    image->type = ImageType::Sliced;
    image->sliceBorder = 4;
    Draw(*image, {0, 0, 200, 100});
    EXPECT_EQ(At(2, 50), kRed);      // left edge, stretched along y only
    EXPECT_EQ(At(197, 2), kRed);     // corner
    EXPECT_EQ(At(100, 98), kRed);    // top edge
    EXPECT_EQ(At(8, 50), kWhite);    // just inside the frame
    EXPECT_EQ(At(100, 50), kWhite);  // the middle stretches both ways
    // Twice the canvas unit: an 8-pixel frame.
    Draw(*image, {0, 0, 200, 100}, 2.0f);
    EXPECT_EQ(At(6, 50), kRed);
    EXPECT_EQ(At(10, 50), kWhite);
    // A rectangle smaller than two corners shares it evenly, nothing drawn outside.
    Draw(*image, {50, 40, 6, 6}, 2.0f);
    EXPECT_EQ(At(52, 42), kRed);
    EXPECT_EQ(At(57, 42), kBlack);
}

TEST_F(ImageTest, PreserveAspectFitsThePictureCentredInsideTheRectangle) {
    Image* image = MakeImage();
    image->sprite = Framed(40, 20, 0);
    image->color = Color{1, 0, 0, 1};
    image->preserveAspect = true;
    struct Case {
        ScreenRect rect, drawn;
    };
    const Case cases[] = {
        {{0, 0, 100, 100}, {0, 25, 100, 50}},  // taller box: bands above and below
        {{0, 0, 200, 50}, {50, 0, 100, 50}},   // wider box: bands left and right
        {{10, 10, 80, 40}, {10, 10, 80, 40}},  // the same aspect: the whole box
    };
    for (const Case& c : cases) {
        const ScreenRect d = image->DrawnRect(c.rect);
        EXPECT_FLOAT_EQ(d.x, c.drawn.x);
        EXPECT_FLOAT_EQ(d.y, c.drawn.y);
        EXPECT_FLOAT_EQ(d.width, c.drawn.width);
        EXPECT_FLOAT_EQ(d.height, c.drawn.height);
    }
    Draw(*image, {0, 0, 100, 100});
    EXPECT_EQ(At(50, 50), kRed);
    EXPECT_EQ(At(50, 10), kBlack);
    EXPECT_EQ(At(50, 90), kBlack);
    image->preserveAspect = false;
    Draw(*image, {0, 0, 100, 100});
    EXPECT_EQ(At(50, 10), kRed);
}

// What a popup's own script sees in its creation hooks: the whole tree already dressed.
struct Probe : Component {
    std::vector<std::string>* seen = nullptr;
    void OnCreate() override {
        Object* title = GetObject()->Find("Title");
        const Text* text = title->GetComponent<Text>();
        seen->push_back("title size " + std::to_string(static_cast<int>(text->fontSize)));
        // A script tints its button, as the settings popup does for a muted switch.
        GetObject()->Find("Switch")->GetComponent<Image>()->color = Color{0.5f, 0.5f, 0.5f, 1};
    }
};

TEST(ThemeStyleTest, DressesTheTreeBeforeTheOwnersHooksAndKeepsScriptTints) {
    auto theme = std::make_shared<Theme>();
    theme->dimmer = Color{0, 0, 0, 0.7f};
    theme->title.size = 60;
    theme->title.minSize = 30;
    theme->title.color = Color{0.2f, 0.1f, 0, 1};
    theme->button.sprite = Framed(96, 96, 4);
    theme->button.sliceBorder = 28;
    theme->bar.color = Color{0.1f, 0.1f, 0.1f, 1};

    World world;
    std::vector<std::string> seen;
    {
        auto hold = world.HoldCreation();
        Object* root = world.CreateObject("Popup");
        auto* dimmer = root->AddComponent<Image>();
        dimmer->raycastTarget = false;
        auto* style = root->AddComponent<ThemeStyle>();
        style->theme = theme;
        style->role = ThemeRole::Dimmer;
        root->AddComponent<Probe>()->seen = &seen;
        Object* title = world.CreateObject("Title", root);
        title->AddComponent<Text>()->text = "Settings";
        auto* titleStyle = title->AddComponent<ThemeStyle>();
        titleStyle->theme = theme;
        titleStyle->role = ThemeRole::Title;
        Object* button = world.CreateObject("Switch", root);
        button->AddComponent<Image>();
        auto* buttonStyle = button->AddComponent<ThemeStyle>();
        buttonStyle->theme = theme;
        buttonStyle->role = ThemeRole::Button;
        Object* bar = world.CreateObject("Bar", root);
        bar->SetActive(false);  // hidden parts are dressed too
        bar->AddComponent<Image>();
        auto* barStyle = bar->AddComponent<ThemeStyle>();
        barStyle->theme = theme;
        barStyle->role = ThemeRole::Bar;
    }
    Object* root = world.FindObject("Popup");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"title size 60"}));
    const Image* dimmer = root->GetComponent<Image>();
    EXPECT_FLOAT_EQ(dimmer->color.a, 0.7f);
    EXPECT_TRUE(dimmer->raycastTarget);  // the dimmer always catches taps
    const Text* title = root->Find("Title")->GetComponent<Text>();
    EXPECT_TRUE(title->bestFit);
    EXPECT_FLOAT_EQ(title->maxFontSize, 60);
    EXPECT_FLOAT_EQ(title->minFontSize, 30);
    EXPECT_FLOAT_EQ(title->color.r, 0.2f);
    const Image* button = root->Find("Switch")->GetComponent<Image>();
    EXPECT_EQ(button->sprite, theme->button.sprite);
    EXPECT_EQ(button->type, ImageType::Sliced);
    EXPECT_FLOAT_EQ(button->sliceBorder, 28);
    EXPECT_FLOAT_EQ(button->color.r, 0.5f);  // the script's tint survived its own style
    EXPECT_FLOAT_EQ(root->Find("Bar")->GetComponent<Image>()->color.r, 0.1f);
}

}  // namespace
}  // namespace engine
