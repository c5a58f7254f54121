/*
 * Checks sprites made from JSON descriptions, from picture files and from descriptions that name a
 * picture. Most tests pass a description to Sprite::FromJsonText, directly or through Make, and
 * then look at single pixels, at the sizes and pivot, or at the error text. The file tests write
 * pictures with Screenshot::SavePng into a folder of their own and load them back, also after the
 * picture has been replaced or removed. Log messages are caught with LogCapture where a failure is
 * told in the log and not in a result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/media/Sprite.h"
#include "engine/render/Font.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {

// Pixel of a picture counted from its bottom-left corner, as shapes are described.
Rgba Up(const PixelBuffer& p, int x, int y) {
    // Row 0 of a PixelBuffer is the top one, so the row is turned round: in a picture 20 high, y
    // 18 reads row 1.
    return p.At(x, p.Height() - 1 - y);
}

// A failed description is only recorded here, because ASSERT_TRUE cannot be used in a function
// that returns a value. A test that must stop on failure asserts on the returned pointer itself.
std::shared_ptr<Sprite> Make(const std::string& json) {
    SpriteResult r = Sprite::FromJsonText(json, "test.json");
    EXPECT_TRUE(r.Ok()) << r.Error();
    return r.sprite;
}

// A folder for one test, removed again when the object goes out of scope. Its name holds the
// running test's name, so it can only be made inside a test: current_test_info() is null
// elsewhere.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path =
            std::filesystem::temp_directory_path() /
            ("keyhole-sprite-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name; removing it first
        // gives the test an empty one.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

TEST(SpriteTest, DrawnShapesHaveFillOutlineAndHolesWhereExpected) {
    struct Case {
        const char* json;
        int x, y;
        Rgba expected;
    };
    // The probes count from the bottom-left. In the 40x20 rectangle with an outline of 3, x 1 lies
    // in the left band (0 to 2) and y 18 in the top band (17 to 19). In the ring the outer radius
    // is 20 and the hole's is 14, so (20,2), about 17.5 from the centre, is in the band. In the
    // triangle the slanted side is x + y = 40: (30,5) adds up to 35 and is inside, (35,35) to 70
    // and is outside.
    const Case cases[] = {
        // A rectangle with an outline: edge band in the outline colour, inside filled.
        {R"({"shape":"rectangle","size":[40,20],"fill":"#ff0000","outline":"#0000ff","outlineWidth":3})",
         20, 10, kRed},
        {R"({"shape":"rectangle","size":[40,20],"fill":"#ff0000","outline":"#0000ff","outlineWidth":3})",
         1, 10, kBlue},
        {R"({"shape":"rectangle","size":[40,20],"fill":"#ff0000","outline":"#0000ff","outlineWidth":3})",
         20, 18, kBlue},
        // Rounded corners are cut away; the middle of an edge is not.
        {R"({"shape":"rounded_rectangle","size":[40,40],"fill":"#ff0000","cornerRadius":12})", 0, 0,
         kClear},
        {R"({"shape":"rounded_rectangle","size":[40,40],"fill":"#ff0000","cornerRadius":12})", 20,
         0, kRed},
        {R"({"shape":"ellipse","size":[60,30],"fill":"#ff0000"})", 30, 15, kRed},
        {R"({"shape":"ellipse","size":[60,30],"fill":"#ff0000"})", 2, 2, kClear},
        {R"({"shape":"ellipse","size":[60,30],"fill":"#ff0000"})", 57, 15, kRed},
        // A ring: the band is filled, the hole and the outside corners are transparent.
        {R"({"shape":"ring","size":[40,40],"fill":"#0000ff","ringThickness":6})", 20, 20, kClear},
        {R"({"shape":"ring","size":[40,40],"fill":"#0000ff","ringThickness":6})", 20, 2, kBlue},
        {R"({"shape":"ring","size":[40,40],"fill":"#0000ff","ringThickness":6})", 37, 20, kBlue},
        {R"({"shape":"ring","size":[40,40],"fill":"#0000ff","ringThickness":6})", 1, 1, kClear},
        // A right triangle with its right angle at the bottom-left.
        {R"({"shape":"polygon","size":[40,40],"fill":"#ff0000","points":[[0,0],[40,0],[0,40]]})", 5,
         5, kRed},
        {R"({"shape":"polygon","size":[40,40],"fill":"#ff0000","points":[[0,0],[40,0],[0,40]]})",
         35, 35, kClear},
        {R"({"shape":"polygon","size":[40,40],"fill":"#ff0000","points":[[0,0],[40,0],[0,40]]})",
         30, 5, kRed},
        // Array colours are 0..1 channels.
        {R"({"shape":"rectangle","size":[4,4],"fill":[0,0,1,1]})", 2, 2, kBlue},
    };
    for (const Case& c : cases) {
        auto sprite = Make(c.json);
        ASSERT_TRUE(sprite) << c.json;
        EXPECT_EQ(Up(sprite->Pixels(), c.x, c.y), c.expected)
            << c.json << " at " << c.x << "," << c.y;
    }
}

TEST(SpriteTest, DescriptionCarriesSizePivotAndPixelsPerUnit) {
    auto sprite =
        Make(R"({"shape":"rectangle","size":[200,50],"pixelsPerUnit":50,"pivot":[0.5,0]})");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Width(), 200);
    EXPECT_EQ(sprite->Height(), 50);
    // 200 pixels at 50 pixels per unit make 4 units.
    EXPECT_FLOAT_EQ(sprite->WorldWidth(), 4.0f);
    EXPECT_FLOAT_EQ(sprite->PivotY(), 0.0f);
    // A sprite made from a shape keeps its description; one loaded from a picture file has none.
    ASSERT_NE(sprite->Shape(), nullptr);
    EXPECT_EQ(sprite->Shape()->shape, SpriteShape::Rectangle);
    EXPECT_NE(sprite->Id(), Make(R"({"shape":"rectangle","size":[2,2]})")->Id());
}

// Each row gives a faulty description and the pieces of text that its error must hold, in whatever
// order they come. The pieces are the quoted field name and a word of the reason, so the wording
// may change around them but the field must still be named.
TEST(SpriteTest, BadDescriptionsReportEveryFieldProblemReadably) {
    struct Case {
        const char* json;
        std::vector<const char*> parts;
    };
    // Some limits depend on other fields: a ring of 10x10 has a half side of 5, so a thickness of
    // 6 is refused. Points are numbered from 0, which makes the stray "x" in third place
    // 'points[2]'. A colour channel in an array goes up to 1, so [2,0,0] is out of range.
    const Case cases[] = {
        {R"({"shape":"rectangle","size":[10,10],"colour":"#fff"})",
         {"test.json", "'colour'", "unknown field"}},
        {R"({"shape":"rectangle","size":[10,10],"fill":"red"})", {"'fill'", "#RRGGBB"}},
        {R"({"shape":"rectangle","size":[10,10],"fill":[2,0,0]})", {"'fill'"}},
        {R"({"shape":"rectangle"})", {"'size'", "missing"}},
        {R"({"shape":"rectangle","size":[10.5,10]})", {"'size'", "whole pixels"}},
        {R"({"shape":"rectangle","size":[0,10]})", {"'size'"}},
        {R"({"shape":"hexagon","size":[10,10]})", {"'shape'", "rounded_rectangle"}},
        {R"({"size":[10,10]})", {"missing field 'shape'"}},
        {R"({"shape":"ring","size":[10,10]})", {"'ringThickness'"}},
        {R"({"shape":"ring","size":[10,10],"ringThickness":6})", {"'ringThickness'", "half"}},
        {R"({"shape":"polygon","size":[10,10],"points":[[0,0],[5,5]]})", {"'points'", "three"}},
        {R"({"shape":"polygon","size":[10,10],"points":[[0,0],[5,5],"x"]})", {"'points[2]'"}},
        {R"({"shape":"ellipse","size":[10,10],"cornerRadius":3})",
         {"'cornerRadius'", "rounded_rectangle"}},
        {R"({"shape":"rectangle","size":[10,10],"pixelsPerUnit":0})", {"'pixelsPerUnit'"}},
        {R"({"shape":"rectangle","size":[10,10],"pivot":[0.5]})", {"'pivot'"}},
        {R"({"shape":"rectangle","size":[10,10],"label":{"text":"a","font":"x"}})",
         {"'label.font'"}},
        {R"({"shape":"rectangle","size":[10,10],"label":{"color":"#000000"}})", {"'label.text'"}},
        {R"({"shape":"rectangle","image":"a.png","size":[10,10]})", {"not both"}},
        {R"({"image":"a.png","fill":"#ffffff"})", {"'fill'", "not to an image"}},
        {R"({"image":"does-not-exist.png"})", {"'image'", "does-not-exist.png"}},
        {R"({"svg":"art/rooms/Hall.svg"})", {"'size'", "baked and drawn at"}},
        {R"({"svg":"art/rooms/Hall.svg","size":[10,10],"fill":"#ffffff"})",
         {"'fill'", "not to baked art"}},
        {R"({"svg":"art/rooms/Hall.png","size":[10,10]})", {"'svg'", "art/GROUP/NAME.svg"}},
        {R"({"svg":"art/rooms/Hall.svg","image":"a.png"})", {"one of 'shape', 'image' or 'svg'"}},
        {R"({"svg":"art/rooms/Hall.svg","size":[10,10]})", {"'svg'", "no baked picture"}},
        {R"([1,2])", {"JSON object"}},
        {R"({"shape": "rectangle",)", {"test.json", "parse error"}},
    };
    for (const Case& c : cases) {
        SpriteResult r = Sprite::FromJsonText(c.json, "test.json");
        EXPECT_FALSE(r.Ok()) << c.json;
        for (const char* part : c.parts)
            EXPECT_NE(r.Error().find(part), std::string::npos) << c.json << " -> " << r.Error();
    }
    // All problems at once, one line each.
    SpriteResult r =
        Sprite::FromJsonText(R"({"shape":"ellipse","size":[10],"fill":"#12","extra":1})", "x.json");
    // The three are the size with one number, the colour with two digits and the unknown field;
    // the first problem does not hide the later ones.
    EXPECT_EQ(r.errors.size(), 3u) << r.Error();
    r = Sprite::FromJsonText(R"({"shape":"ring","size":[10,10],"ringThickness":-1,"colour":1})",
                             "x.json");
    // Here the two are the negative thickness and the unknown field.
    EXPECT_EQ(r.errors.size(), 2u) << r.Error();
}

TEST(SpriteTest, LabelDrawsTextOnTheShape) {
    auto plain = Make(R"({"shape":"rectangle","size":[120,40],"fill":"#ffffff"})");
    auto labelled = Make(
        R"({"shape":"rectangle","size":[120,40],"fill":"#ffffff","label":{"text":"Key","color":"#000000","size":24}})");
    // Counts only opaque pixels that are clearly dark, so the faint edges of the glyphs on white
    // are left out.
    auto dark = [](Rgba c) { return c.r < 100 && c.a == 255; };
    // The unlabelled twin proves that the dark pixels below come from the text and not from the
    // shape.
    EXPECT_EQ(plain->Pixels().CountIf(dark), 0);
    EXPECT_GT(labelled->Pixels().CountIf(dark), 30);
    // The label sits in the middle: no ink in the outer columns.
    const PixelBuffer& p = labelled->Pixels();
    for (int y = 0; y < p.Height(); ++y) EXPECT_FALSE(dark(p.At(2, y)));
}

TEST(SpriteTest, MissingFontLeavesTheShapeAndLogsTheReason) {
    // The default font path is shared by the whole program, so it is saved here and put back for
    // the tests that follow.
    const auto saved = Font::DefaultPath();
    Font::SetDefaultPath("/nonexistent/Font.ttf");
    LogCapture log;
    auto sprite = Make(R"({"shape":"rectangle","size":[60,30],"fill":"#ffffff","label":"Hi"})");
    // Both the making of the sprite and this call come before the path is restored, so the label
    // meets the missing font whichever of the two draws it.
    const PixelBuffer& p = sprite->Pixels();
    Font::SetDefaultPath(saved);
    // The shape is plain white, so a single pixel of another colour would mean that something of
    // the label was drawn.
    EXPECT_EQ(p.CountIf([](Rgba c) { return c != Rgba{255, 255, 255, 255}; }), 0);
    EXPECT_TRUE(log.Contains("font file not found: /nonexistent/Font.ttf"))
        << ::testing::PrintToString(log.Texts());
}

TEST(SpriteTest, PictureFilesLoadDirectlyOrThroughADescription) {
    TempDir dir;
    PixelBuffer picture(8, 4, kRed);
    picture.Set(0, 0, kBlue);  // top-left
    ASSERT_TRUE(Screenshot::SavePng(picture, dir.path / "pic.png").Ok());
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is loaded. The image is named without a folder and is found beside
        // the description.
        std::ofstream(dir.path / "pic.json")
            << R"({"image":"pic.png","pixelsPerUnit":4,"pivot":[0,0]})";
    }

    SpriteResult direct = Sprite::LoadFile(dir.path / "pic.png");
    ASSERT_TRUE(direct.Ok()) << direct.Error();
    EXPECT_EQ(direct.sprite->Width(), 8);
    // The blue corner shows that the rows are not turned over on the way through the file.
    EXPECT_EQ(direct.sprite->Pixels().At(0, 0), kBlue);
    EXPECT_EQ(direct.sprite->Shape(), nullptr);

    SpriteResult described = Sprite::LoadFile(dir.path / "pic.json");
    ASSERT_TRUE(described.Ok()) << described.Error();
    // 8 pixels at 4 pixels per unit make 2 units, so the description's scale applies to the
    // picture it names.
    EXPECT_FLOAT_EQ(described.sprite->WorldWidth(), 2.0f);
    EXPECT_FLOAT_EQ(described.sprite->PivotX(), 0.0f);
    EXPECT_EQ(described.sprite->Pixels().At(1, 0), kRed);

    { std::ofstream(dir.path / "broken.png") << "not a png"; }
    SpriteResult broken = Sprite::LoadFile(dir.path / "broken.png");
    EXPECT_FALSE(broken.Ok());
    EXPECT_NE(broken.Error().find("broken.png"), std::string::npos);
    // Neither this file nor the next was written; a path that cannot be loaded gives a failed
    // result for both.
    EXPECT_FALSE(Sprite::LoadFile(dir.path / "missing.json").Ok());
    EXPECT_FALSE(Sprite::LoadFile(dir.path / "pic.bmp").Ok());
}

TEST(SpriteTest, PictureFilePixelsAreReadWhenNeededAndNotKept) {
    TempDir dir;
    ASSERT_TRUE(Screenshot::SavePng(PixelBuffer(6, 3, kRed), dir.path / "pic.png").Ok());
    SpriteResult loaded = Sprite::LoadFile(dir.path / "pic.png");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    std::string error;
    ASSERT_NE(loaded.sprite->MakePixels(error), nullptr) << error;

    // Read again on every request: a picture replaced by another size or gone is told, not drawn.
    ASSERT_TRUE(Screenshot::SavePng(PixelBuffer(7, 3, kBlue), dir.path / "pic.png").Ok());
    // The sprite noted a width of 6 when it was loaded and the file now holds 7, so the new
    // picture is refused and the reason goes into the string passed in.
    EXPECT_EQ(loaded.sprite->MakePixels(error), nullptr);
    EXPECT_NE(error.find("changed size"), std::string::npos) << error;
    std::filesystem::remove(dir.path / "pic.png");
    LogCapture log;
    // Pixels() has no place for an error, so it answers with an empty buffer and the reason goes
    // to the log.
    EXPECT_TRUE(loaded.sprite->Pixels().IsEmpty());
    EXPECT_TRUE(log.Contains("pic.png")) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace engine
