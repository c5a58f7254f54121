#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/TextFileAsset.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/media/AnimationClipAsset.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/media/FilmAsset.h"
#include "engine/media/PixelBuffer.h"
#include "engine/media/SpriteAsset.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/Gauge.h"

namespace content_test {
namespace {

using engine::ContentProblem;

// Ends each line with a newline, so an empty list gives an empty string and two reports can be
// compared as a whole.
std::string Joined(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const auto& l : engine::ProblemLines(problems)) out += l + "\n";
    return out;
}

// The type is used twice: as the kind asked of the library and as the target of the cast. The
// result is null when loading fails or when the asset is of another type, so callers have to check
// it before use.
template <class T>
std::shared_ptr<const T> LoadAs(ContentFolder& c, const std::string& path,
                                std::vector<ContentProblem>& problems) {
    return std::dynamic_pointer_cast<const T>(c.assets.Load(typeid(T), path, problems));
}

TEST(AssetLibrary, DataAssetsAreLoadedOnceAndSharedByEveryReference) {
    ContentFolder c;
    // The paths in icon and next start at the assets folder, not at the folder of this file: the
    // icon is assets/sprites/Key.json, not assets/items/sprites/Key.json.
    c.Write("assets/items/Key.json",
            R"({"type": "ItemData", "strName": "Key", "iPrice": 3,
                "icon": "sprites/Key.json", "next": "items/Lock.json"})");
    c.Write("assets/items/Lock.json", R"({"type": "ItemData", "strName": "Lock"})");
    c.Write("assets/sprites/Key.json", R"({"shape": "ellipse", "size": [8, 8]})");
    std::vector<std::string> lines;
    // B spells the path with an extra "./". Both spellings have to lead to one entry, or the
    // pointer comparison below would see two separate objects.
    ASSERT_TRUE(c.Load(R"({"objects": [
        { "name": "A", "components": [ { "type": "Gauge", "item": "items/Key.json" } ] },
        { "name": "B", "components": [ { "type": "Gauge", "item": "items/./Key.json" } ] } ]})",
                       &lines));
    auto a = c.Find("A")->GetComponent<Gauge>()->item;
    auto b = c.Find("B")->GetComponent<Gauge>()->item;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->strName, "Key");
    EXPECT_EQ(a->iPrice, 3);
    EXPECT_EQ(a->AssetPath(), "items/Key.json");
    ASSERT_NE(a->icon, nullptr);
    EXPECT_EQ(a->icon->GetSprite()->Width(), 8);
    ASSERT_NE(a->next, nullptr);
    EXPECT_EQ(a->next->strName, "Lock");
    // Also through the process-wide resolver.
    c.assets.InstallResolver();
    // Comparing with the pointer reached through Key's next field shows that the resolver hands
    // out the object already loaded and not a second copy.
    EXPECT_EQ(engine::Asset::Resolve(typeid(ItemData), "items/Lock.json"), a->next);
}

TEST(AssetLibrary, ALibraryThatGoesTakesItsResolverAlong) {
    {
        // The inner scope destroys the library while the test goes on. The successful lookup
        // inside it proves that the resolver worked before, so the null afterwards comes from the
        // library's end.
        ContentFolder c;
        c.Write("assets/items/Key.json", R"({"type": "ItemData"})");
        c.assets.InstallResolver();
        EXPECT_NE(engine::Asset::Resolve(typeid(ItemData), "items/Key.json"), nullptr);
    }
    // The capture has to exist before the lookup, since it is that call which logs the message.
    engine::LogCapture log;
    EXPECT_EQ(engine::Asset::Resolve(typeid(ItemData), "items/Key.json"), nullptr);
    EXPECT_TRUE(log.Contains("No asset resolver is installed"));
}

TEST(AssetLibrary, EveryAssetKindLoads) {
    ContentFolder c;
    engine::PixelBuffer pixels(4, 2, engine::Rgba{255, 0, 0, 255});
    // copy_file and ofstream do not create parent folders, so the folders they write into must be
    // there first.
    std::filesystem::create_directories(c.folder.Path() / "assets/pic");
    std::filesystem::create_directories(c.folder.Path() / "assets/snd");
    ASSERT_TRUE(engine::Screenshot::SavePng(pixels, c.folder.Path() / "assets/pic/Red.png").Ok());
    // Unlike the paths in data assets, the image name is found next to the file that mentions it,
    // here in assets/pic. At 2 pixels per unit the 4 pixel wide picture becomes 4 / 2 = 2 units
    // wide in the world, as checked below.
    c.Write("assets/pic/Red.json", R"({"image": "Red.png", "pixelsPerUnit": 2})");
    c.Write("assets/pic/Box.json",
            R"({"shape": "rectangle", "size": [10, 20], "fill": "#336699",
                "label": {"text": "Box"}})");
    std::filesystem::copy_file(
        std::filesystem::path(KEYHOLE_SOURCE_DIR) / "tests/engine/media/fixtures/tone_0.75s.ogg",
        c.folder.Path() / "assets/snd/Tone.ogg");
    // The generated clip's bytes are written out unchanged as Beep.wav, so its length of 0.25 has
    // to survive the way through the file.
    auto tone = engine::AudioClip::Tone("t", 440, 0.25, 0.5);
    ASSERT_TRUE(tone.Ok());
    {
        // The scope closes the stream, which flushes the last bytes to disk before the library
        // reads the file.
        std::ofstream wav(c.folder.Path() / "assets/snd/Beep.wav", std::ios::binary);
        wav.write(reinterpret_cast<const char*>(tone.clip->Bytes().data()),
                  static_cast<std::streamsize>(tone.clip->Bytes().size()));
    }
    c.Write("assets/snd/Click.json", R"({"tone": {"frequency": 880, "length": 0.5}})");
    // A note lasts one beat unless a number follows its colon. C5 and E5 take one beat each and G5
    // takes two, so 4 beats of 0.25 make the length of 1.0 checked below.
    c.Write("assets/snd/Chime.json", R"({"tune": {"beat": 0.25, "voices": ["C5 E5 G5:2"]}})");
    // The text begins with a UTF-8 byte order mark, which must not show up in the loaded text,
    // while the newline at the end is kept.
    c.Write("assets/text/Note.txt", "\xEF\xBB\xBFThe key is under the mat.\n");
    // The last event names no component, so there is no type to check its operation against and
    // any name passes. Where a component is named, an unknown operation is refused, as one of the
    // broken assets further down shows.
    c.Write("assets/films/Intro.json", R"({"type": "Film", "length": 3,
        "tracks": [ {"target": "Door", "kind": "activation",
                     "keys": [ {"time": 0, "value": false}, {"time": 1, "value": true} ]},
                    {"target": "Door/Lamp", "kind": "colour", "component": "Gauge",
                     "keys": [ {"time": 0.5, "value": "#FF0000"} ]} ],
        "events": [ {"time": 2, "target": "Door", "component": "Gauge", "operation": "SetCount",
                     "argument": 4}, {"time": 2.5, "operation": "Anything"} ]})");
    // No length is given, so it is taken from the last key, 0.75. The first position has two
    // numbers and the second three; both forms are accepted.
    c.Write("assets/anim/Swing.json", R"({"type": "AnimationClip", "loop": true,
        "tracks": [ {"target": "", "kind": "position",
                     "keys": [ {"time": 0, "value": [0, 0]}, {"time": 0.75, "value": [1, 2, 3]} ]} ]})");

    // One list serves all ten loads, so the single check that it is empty covers them together and
    // prints whatever went wrong in any of them.
    std::vector<ContentProblem> problems;
    auto png = LoadAs<engine::SpriteAsset>(c, "pic/Red.png", problems);
    auto image = LoadAs<engine::SpriteAsset>(c, "pic/Red.json", problems);
    auto box = LoadAs<engine::SpriteAsset>(c, "pic/Box.json", problems);
    auto ogg = LoadAs<engine::AudioClipAsset>(c, "snd/Tone.ogg", problems);
    auto wav = LoadAs<engine::AudioClipAsset>(c, "snd/Beep.wav", problems);
    auto click = LoadAs<engine::AudioClipAsset>(c, "snd/Click.json", problems);
    auto chime = LoadAs<engine::AudioClipAsset>(c, "snd/Chime.json", problems);
    auto note = LoadAs<engine::TextFileAsset>(c, "text/Note.txt", problems);
    auto film = LoadAs<engine::FilmAsset>(c, "films/Intro.json", problems);
    auto swing = LoadAs<engine::AnimationClipAsset>(c, "anim/Swing.json", problems);
    ASSERT_TRUE(problems.empty()) << Joined(problems);
    ASSERT_TRUE(png && image && box && ogg && wav && click && chime && note && film && swing);
    EXPECT_EQ(png->GetSprite()->Width(), 4);
    EXPECT_EQ(image->GetSprite()->WorldWidth(), 2.0f);
    EXPECT_EQ(box->GetSprite()->Height(), 20);
    EXPECT_EQ(ogg->GetClip()->GetFormat(), engine::AudioClip::Format::Ogg);
    EXPECT_NEAR(ogg->GetClip()->Length(), 0.75, 0.01);
    EXPECT_NEAR(wav->GetClip()->Length(), 0.25, 0.01);
    EXPECT_NEAR(click->GetClip()->Length(), 0.5, 0.01);
    EXPECT_NEAR(chime->GetClip()->Length(), 1.0, 0.01);
    EXPECT_EQ(note->text->Text(), "The key is under the mat.\n");
    const engine::Timeline& t = film->timeline;
    EXPECT_EQ(t.length, 3.0f);
    ASSERT_EQ(t.tracks.size(), 2u);
    EXPECT_EQ(t.tracks[0].kind, engine::TrackKind::Activation);
    EXPECT_FALSE(t.tracks[0].keys[0].active);
    EXPECT_TRUE(t.tracks[0].keys[1].active);
    // The colour text has no alpha part, and the result is fully opaque.
    EXPECT_EQ(t.tracks[1].keys[0].color, engine::Color(1, 0, 0, 1));
    ASSERT_EQ(t.events.size(), 2u);
    EXPECT_EQ(t.events[0].operation, "SetCount");
    // Reading the argument as an int throws if the JSON number was stored as another type, which
    // would fail the test as well.
    EXPECT_EQ(std::get<int>(t.events[0].argument), 4);
    EXPECT_TRUE(swing->timeline.loop);
    EXPECT_EQ(swing->timeline.length, 0.75f);
    EXPECT_EQ(swing->timeline.tracks[0].keys[1].position, engine::Vec3(1, 2, 3));

    // Fields of a component take each kind by path.
    std::vector<std::string> lines;
    ASSERT_TRUE(c.Load(R"({"objects": [ { "name": "A", "components": [ { "type": "Gauge",
        "sprite": "pic/Box.json", "sound": "snd/Click.json", "text": "text/Note.txt",
        "film": "films/Intro.json", "clip": "anim/Swing.json" } ] } ]})",
                       &lines));
    auto* g = c.Find("A")->GetComponent<Gauge>();
    // These compare pointers, not contents: the fields must hold the same objects that the direct
    // loads above returned.
    EXPECT_EQ(g->sprite, box);
    EXPECT_EQ(g->sound, click);
    EXPECT_EQ(g->text, note);
    EXPECT_EQ(g->film, film);
    EXPECT_EQ(g->clip, swing);
}

// One faulty file and a part of the report it must cause. The first member also becomes the test's
// name, the file path is relative to the assets folder, and the text is written to the file as it
// stands.
struct BrokenAsset {
    const char* what;
    const char* file;
    const char* text;
    const char* expected;
};

class BrokenAssets : public testing::TestWithParam<BrokenAsset> {};

TEST_P(BrokenAssets, AreReportedWithFileAndField) {
    const BrokenAsset& k = GetParam();
    ContentFolder c;
    // The file is written under assets/, but the library is asked for the path without that
    // prefix.
    c.Write(std::string("assets/") + k.file, k.text);
    std::vector<ContentProblem> problems;
    EXPECT_EQ(c.assets.Load(k.file, problems), nullptr);
    std::string all = Joined(problems);
    EXPECT_NE(all.find(k.expected), std::string::npos) << all;
    // A failure is remembered and told again.
    std::vector<ContentProblem> again;
    EXPECT_EQ(c.assets.Load(k.file, again), nullptr);
    EXPECT_EQ(Joined(again), all);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenAssets,
    testing::Values(
        BrokenAsset{"data unknown field", "items/A.json", R"({"type": "ItemData", "strNmae": "A"})",
                    "assets/items/A.json: field 'strNmae': unknown field of ItemData"},
        BrokenAsset{"data wrong type", "items/A.json", R"({"type": "ItemData", "iPrice": "3"})",
                    "field 'iPrice': wrong type: expected a whole number, got a string"},
        BrokenAsset{"unknown data type", "items/A.json", R"({"type": "Nothing"})",
                    "field 'type': unknown data asset type 'Nothing'"},
        BrokenAsset{"component is no data asset", "items/A.json", R"({"type": "Gauge"})",
                    "unknown data asset type 'Gauge'"},
        BrokenAsset{"malformed", "items/A.json", "{\n\"type\": \"ItemData\",\n}",
                    "assets/items/A.json:3: malformed JSON"},
        BrokenAsset{"self reference", "items/A.json",
                    R"({"type": "ItemData", "next": "items/A.json"})",
                    "asset refers to itself through its fields"},
        BrokenAsset{"sprite", "pic/A.json", R"({"shape": "circle", "size": [4, 4]})", "shape"},
        BrokenAsset{"tone without length", "snd/A.json", R"({"tone": {"frequency": 440}})",
                    "field 'tone.length': missing"},
        BrokenAsset{"tone typo", "snd/A.json", R"({"tone": {"frequncy": 440, "length": 1}})",
                    "field 'tone.frequncy': unknown field"},
        BrokenAsset{"tune with a bad note", "snd/A.json", R"({"tune": {"voices": ["C4 H4"]}})",
                    "'H4' is not a note"},
        BrokenAsset{"tune without voices", "snd/A.json", R"({"tune": {"beat": 0.5}})",
                    "field 'tune.voices': missing"},
        BrokenAsset{"bad wav", "snd/A.wav", "RIFF....", "assets/snd/A.wav: "},
        BrokenAsset{"bad text", "text/A.txt", "\xff\xfe\xfa", "assets/text/A.txt: "},
        BrokenAsset{"unknown kind", "misc/A.bin", "x", "not an asset kind"},
        BrokenAsset{"film unknown operation", "films/A.json",
                    R"({"type": "Film", "events": [ {"time": 1, "target": "X",
                        "component": "Gauge", "operation": "Close"} ]})",
                    "field 'events[0].operation': Gauge has no operation 'Close'"},
        BrokenAsset{"film argument that does not fit", "films/A.json",
                    R"({"type": "Film", "events": [ {"time": 1, "component": "Gauge",
                        "operation": "SetCount", "argument": "four"} ]})",
                    "field 'events[0].argument': does not fit Gauge.SetCount"},
        BrokenAsset{"film unknown component", "films/A.json",
                    R"({"type": "Film", "events": [ {"time": 1, "component": "Gadget",
                        "operation": "Open"} ]})",
                    "unknown component type 'Gadget'"},
        BrokenAsset{"clip keys out of order", "anim/A.json",
                    R"({"type": "AnimationClip", "tracks": [ {"target": "", "kind": "position",
                        "keys": [ {"time": 1, "value": [0, 0]}, {"time": 0.5, "value": [1, 1]} ]} ]})",
                    "field 'tracks[0].keys[1].time': keys must be in time order"},
        BrokenAsset{"clip bad kind and value", "anim/A.json",
                    R"({"type": "AnimationClip", "tracks": [ {"target": "", "kind": "spin",
                        "keys": []}, {"target": "", "kind": "activation",
                        "keys": [ {"time": 0, "value": 1} ]} ]})",
                    "field 'tracks[0].kind': bad enum member 'spin' of TrackKind"},
        BrokenAsset{"clip shorter than its keys", "anim/A.json",
                    R"({"type": "AnimationClip", "length": 0.5, "tracks": [ {"target": "",
                        "kind": "activation", "keys": [ {"time": 1, "value": true} ]} ]})",
                    "field 'length': shorter than the last key or event"}),
    [](const testing::TestParamInfo<BrokenAsset>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique, so two rows must not share a description. "bad wav" becomes "bad_wav". The
        // cast is needed because isalnum is undefined for negative char values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(AssetLibrary, FieldOfAnotherAssetTypeAndBadPathsAreRefused) {
    ContentFolder c;
    c.Write("assets/items/Key.json", R"({"type": "ItemData"})");
    // This file really exists beside the assets folder, so "../secret.json" must be refused for
    // leaving that folder and not because nothing is found there.
    c.Write("secret.json", R"({"type": "ItemData"})");
    std::vector<std::string> lines;
    // All three bad fields sit in one component, so the load has to go on after the first problem
    // and report the others too.
    EXPECT_FALSE(c.Load(R"({"objects": [ { "name": "A", "components": [ { "type": "Gauge",
        "sprite": "items/Key.json", "item": "/etc/passwd", "film": "../secret.json" } ] } ]})",
                        &lines));
    std::string all;
    // Joining the lines lets each part be found whatever the order of the problems.
    for (const auto& l : lines) all += l + "\n";
    for (const char* part : {"field 'Gauge.sprite': asset 'items/Key.json': asset 'items/Key.json' "
                             "is a ItemData, not a SpriteAsset",
                             "field 'Gauge.item': asset '/etc/passwd': asset paths are relative",
                             "field 'Gauge.film': asset '../secret.json': asset path leaves"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
}

// Art is drawn from the picture the build baked of its SVG, never from the SVG itself: found in
// the content folder (as an installed game keeps it), at the description's size and pivot.
TEST(AssetLibrary, BakedArtIsDrawnFromItsPictureAndAMissingOneIsAClearError) {
    ContentFolder c;
    const std::filesystem::path root = c.folder.Path();
    std::filesystem::create_directories(root / "art/rooms");
    c.Write("art/rooms/Hall.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'/>");
    ASSERT_TRUE(engine::Screenshot::SavePng(engine::PixelBuffer(8, 4, engine::Rgba{9, 8, 7, 255}),
                                            root / "art/rooms/Hall.png")
                    .Ok());
    ASSERT_TRUE(engine::Screenshot::SavePng(engine::PixelBuffer(16, 8, engine::Rgba{1, 2, 3, 255}),
                                            root / "art/rooms/Big.png")
                    .Ok());
    // A big opaque backdrop is baked into a JPEG, named by its source ("NAME.jpg.svg").
    ASSERT_TRUE(
        engine::Screenshot::SaveJpeg(engine::PixelBuffer(8, 4, engine::Rgba{200, 220, 255, 255}),
                                     root / "art/rooms/Night.jpg")
            .Ok());
    c.Write("assets/sprites/Night.json", R"({"svg": "art/rooms/Night.jpg.svg", "size": [8, 4]})");
    c.Write(
        "assets/sprites/Hall.json",
        R"({"svg": "art/rooms/Hall.svg", "size": [8, 4], "pixelsPerUnit": 4, "pivot": [0, 0]})");
    // Baked at twice the size drawn: still covers the same part of the world.
    c.Write("assets/sprites/Big.json", R"({"svg": "art/rooms/Big.svg", "size": [8, 4]})");
    c.Write("assets/sprites/Unbaked.json", R"({"svg": "art/rooms/Cellar.svg", "size": [8, 4]})");
    c.Write("assets/sprites/Away.json", R"({"svg": "../art/Hall.svg", "size": [8, 4]})");
    c.Write("assets/sprites/Rooted.json", R"({"svg": "/tmp/Hall.svg", "size": [8, 4]})");

    std::vector<ContentProblem> problems;
    auto hall = LoadAs<engine::SpriteAsset>(c, "sprites/Hall.json", problems);
    auto big = LoadAs<engine::SpriteAsset>(c, "sprites/Big.json", problems);
    auto night = LoadAs<engine::SpriteAsset>(c, "sprites/Night.json", problems);
    ASSERT_TRUE(problems.empty()) << Joined(problems);
    ASSERT_TRUE(hall && big && night);
    const engine::Rgba sky = night->GetSprite()->Pixels().At(4, 2);
    EXPECT_NEAR(sky.r, 200, 3);
    EXPECT_NEAR(sky.b, 255, 3);
    const engine::Sprite& h = *hall->GetSprite();
    EXPECT_EQ(h.Width(), 8);
    EXPECT_EQ(h.Height(), 4);
    EXPECT_FLOAT_EQ(h.WorldWidth(), 2.0f);
    EXPECT_FLOAT_EQ(h.PivotX(), 0.0f);
    EXPECT_EQ(h.Pixels().At(3, 2), (engine::Rgba{9, 8, 7, 255}));
    EXPECT_FLOAT_EQ(big->GetSprite()->WorldWidth(), 0.08f);

    for (const auto& [file, part] : std::vector<std::pair<std::string, std::string>>{
             {"sprites/Unbaked.json",
              "field 'svg': no baked picture of art/rooms/Cellar.svg (looked in " +
                  (root / "art/rooms/Cellar.png").string() + "); build the game to bake its art"},
             {"sprites/Away.json", "field 'svg': art not read: "},
             {"sprites/Rooted.json", "field 'svg': art not read: art paths are relative"}}) {
        std::vector<ContentProblem> refused;
        EXPECT_FALSE(LoadAs<engine::SpriteAsset>(c, file, refused)) << file;
        EXPECT_NE(Joined(refused).find("assets/" + file + ": " + part), std::string::npos)
            << Joined(refused);
    }
}

}  // namespace
}  // namespace content_test
