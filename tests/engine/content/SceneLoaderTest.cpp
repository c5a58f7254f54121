/*
 * Loads JSON scene text through a ContentFolder and checks either the object tree it makes or the
 * problem lines it reports. One test builds the same scene by hand and compares reflection dumps;
 * others find objects by path and read their component fields. Templates and includes are written
 * into the folder first, because Load resolves them while it reads the scene. Bad scenes must make
 * Load return false and leave problem lines, in which known fragments are searched. The last test
 * goes through World::LoadScene instead, which depends on the installed content folder.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/Gauge.h"
#include "tests/engine/content/SceneDump.h"

namespace content_test {
namespace {

using engine::Object;

// Puts one problem on a line, so a failed assertion prints the whole list and a single substring
// search can cover all of it.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Mixes short and full notations on purpose. A lone rotation number turns about z, a lone scale
// number applies to x, y and z, a two-number scale leaves z at 1 and a two-number v3Target leaves
// z at 0. Kitchen refers to Hall and Button, which come later in the text, so references can only
// be resolved once the whole tree is known. BuildInCode must be changed together with this text.
const char* kRoundTrip = R"({
  "objects": [
    { "name": "Rooms", "children": [
      { "name": "Kitchen",
        "transform": { "position": [1, 2, 3], "rotation": 90, "scale": [2, 3] },
        "components": [ {
          "type": "Gauge", "iValue": 7, "fLevel": 0.5, "dPrecise": 2.25, "bOn": true,
          "strLabel": "dial", "mood": "Angry", "v2Offset": [1, -1], "v3Target": [1, 2],
          "colour": "#FF000080", "rotation": [0, 0, 45],
          "target": "Rooms/Hall", "peer": "Rooms/Hall#Gauge", "marker": "Rooms/Hall/Button",
          "values": [1, 2, 3],
          "rings": [ { "button": "Rooms/Hall/Button", "centre": "Rooms/Hall#Transform",
                       "helper": { "fSpeed": 2, "axis": [0, 1, 0] } },
                     { "button": null, "centre": "Rooms/Kitchen" } ] } ] },
      { "name": "Hall", "active": false,
        "transform": { "rotation": [10, 20, 30], "scale": 0.5 },
        "components": [ { "type": "Gauge", "enabled": false, "colour": [0, 0.5, 1] } ],
        "children": [
          { "name": "Button",
            "components": [ { "type": "SpecialMarker", "strTag": "b", "iRank": 2,
                             "strNote": "n" } ] } ] } ] }
  ]
})";

// The same scene, made in code.
void BuildInCode(engine::World& world) {
    // Kept in a named local so that it lasts until the function returns and spans the creations
    // and all the field assignments below, not just the first statement.
    auto hold = world.HoldCreation();
    Object* rooms = world.CreateObject("Rooms");
    Object* kitchen = world.CreateObject("Kitchen", rooms);
    Object* hall = world.CreateObject("Hall", rooms);
    Object* button = world.CreateObject("Button", hall);
    kitchen->GetTransform()->SetLocalPosition({1, 2, 3});
    // The lone 90 in the text means degrees about z, hence Euler(0, 0, 90); Hall's three numbers
    // map to x, y and z in order.
    kitchen->GetTransform()->SetLocalRotation(engine::Quat::Euler(0, 0, 90));
    kitchen->GetTransform()->SetLocalScale({2, 3, 1});
    hall->GetTransform()->SetLocalRotation(engine::Quat::Euler(10, 20, 30));
    hall->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    hall->SetActive(false);
    auto* g = kitchen->AddComponent<Gauge>();
    auto* hallGauge = hall->AddComponent<Gauge>();
    hallGauge->SetEnabled(false);
    hallGauge->colour = engine::Color(0, 0.5f, 1);
    auto* marker = button->AddComponent<SpecialMarker>();
    marker->strTag = "b";
    marker->iRank = 2;
    marker->strNote = "n";
    g->iValue = 7;
    g->fLevel = 0.5f;
    g->dPrecise = 2.25;
    g->bOn = true;
    g->strLabel = "dial";
    g->mood = Mood::Angry;
    g->v2Offset = {1, -1};
    g->v3Target = {1, 2, 0};
    // In #FF000080 the last pair of hex digits is alpha: 80 is 128, giving 128 / 255 or about
    // 0.502. Writing 0.5f here would make the two dumps differ.
    g->colour = engine::Color(1, 0, 0, 128 / 255.0f);
    g->rotation = engine::Quat::Euler(0, 0, 45);
    g->target = hall;
    g->peer = hallGauge;
    // The text names only the object, Rooms/Hall/Button. The field takes a Marker, and the
    // SpecialMarker there fits because it is reflected as derived from Marker.
    g->marker = marker;
    g->values = {1, 2, 3};
    g->rings.resize(2);
    g->rings[0].button = button;
    g->rings[0].centre = hall->GetTransform();
    g->rings[0].helper.fSpeed = 2;
    g->rings[0].helper.axis = {0, 1, 0};
    // The text gives this one as Rooms/Kitchen without #Transform; the type of the field selects
    // the transform. The button of this ring stays unset, which matches the null in the text.
    g->rings[1].centre = kitchen->GetTransform();
}

// Both trees are reduced to text before they are compared. References are dumped as paths, so
// objects from two different worlds can still come out equal.
TEST(SceneLoader, FileAndCodeMakeTheSameTree) {
    std::string file, code;
    {
        // Lives in its own block, so this folder and its world are gone before the second tree is
        // built; only the dump string is carried out.
        ContentFolder fromFile;
        std::vector<std::string> problems;
        ASSERT_TRUE(fromFile.Load(kRoundTrip, &problems)) << Joined(problems);
        file = DumpTrees(fromFile.Roots());
    }
    {
        ContentFolder fromCode;
        BuildInCode(fromCode.harness.GetWorld());
        code = DumpTrees(fromCode.Roots());
    }
    EXPECT_EQ(file, code);
    // The dump really carries the values (a dump of nothing would also be equal).
    EXPECT_NE(file.find("mood=Angry"), std::string::npos) << file;
    // The leading @ marks a reference in the dump, followed by the path of the target and, for a
    // component, # and its type.
    EXPECT_NE(file.find("peer=@Rooms/Hall#Gauge"), std::string::npos) << file;
    EXPECT_NE(file.find("centre=@Rooms/Hall#Transform"), std::string::npos) << file;
    EXPECT_NE(file.find("strNote=[\"n\"]"), std::string::npos) << file;
}

// Runs one frame after loading, then checks that the loaded state held: Kitchen's gauge is active
// and enabled, while Hall and its gauge kept the false flags from the text.
TEST(SceneLoader, LoadedObjectsGetTheirHooksAfterTheFieldsAreSet) {
    ContentFolder c;
    ASSERT_TRUE(c.Load(kRoundTrip));
    c.harness.Step(1);
    auto* g = c.Find("Rooms/Kitchen")->GetComponent<Gauge>();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->IsActiveAndEnabled());
    // Hall is inactive and its gauge disabled, yet the reference to that gauge must still resolve;
    // neither flag hides a component from lookup.
    EXPECT_EQ(g->peer.Get(), c.Find("Rooms/Hall")->GetComponent<Gauge>());
    EXPECT_FALSE(c.Find("Rooms/Hall")->ActiveSelf());
    EXPECT_FALSE(c.Find("Rooms/Hall")->GetComponent<Gauge>()->Enabled());
}

// One row of the table below. The components text is pasted between the brackets of an array, so
// it must be one or more complete JSON objects separated by commas.
struct BrokenCase {
    const char* what;
    const char* components;  // components of object A (A has children B and C)
    const char* expected;    // part of the one problem line
};

class BrokenScene : public testing::TestWithParam<BrokenCase> {};

// Wraps the row's components in a fixed scene and expects exactly one problem. The children exist
// for the reference cases: B carries a Marker but no Gauge, and the two objects named C make the
// path A/C ambiguous.
TEST_P(BrokenScene, ReportsTheProblemWithObjectAndFieldAndMakesNothing) {
    const BrokenCase& k = GetParam();
    ContentFolder c;
    std::string scene = std::string(R"({"objects": [ { "name": "A", "components": [)") +
                        k.components + R"(], "children": [
        { "name": "B", "components": [ { "type": "Marker" } ] },
        { "name": "C" }, { "name": "C" } ] } ]})";
    std::vector<std::string> problems;
    EXPECT_FALSE(c.Load(scene, &problems));
    // An exact count also catches follow-up errors, where one mistake in the text would be
    // reported a second time in other words.
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_NE(problems[0].find(k.expected), std::string::npos) << problems[0];
    // rfind with position 0 can match only at the start, so this is a prefix test: the line must
    // begin with the name of the scene file.
    EXPECT_EQ(problems[0].rfind("scenes/Test.json: ", 0), 0u) << problems[0];
    // A failed load must not leave a partial tree, even though A, B and C themselves are well
    // formed in these scenes.
    EXPECT_EQ(c.harness.GetWorld().ObjectCount(), 0u);
}

// Each row holds a single mistake, since the test demands exactly one problem. Several rows lean
// on the fixed scene: A#Marker fails because A has only a Gauge, and A/B fails for peer because B
// has only a Marker. A new row that names other objects needs them added to the scene in the test
// body.
INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenScene,
    testing::Values(
        BrokenCase{"unknown field", R"({"type": "Gauge", "iValu": 1})",
                   "object 'A': field 'Gauge.iValu': unknown field of Gauge"},
        BrokenCase{"wrong type", R"({"type": "Gauge", "iValue": "seven"})",
                   "field 'Gauge.iValue': wrong type: expected a whole number, got a string"},
        BrokenCase{"wrong type in a nested record",
                   R"({"type": "Gauge", "rings": [{"helper": {"fSpeed": true}}]})",
                   "field 'Gauge.rings[0].helper.fSpeed': wrong type: expected a number"},
        BrokenCase{"optional string", R"({"type": "Marker", "strNote": 3})",
                   "field 'Marker.strNote': wrong type: expected a string or null"},
        BrokenCase{"bad colour", R"({"type": "Gauge", "colour": "#12345"})",
                   "field 'Gauge.colour': wrong type"},
        BrokenCase{"bad enum member", R"({"type": "Gauge", "mood": "Happy"})",
                   "bad enum member 'Happy' of Mood (members: Calm, Curious, Angry)"},
        BrokenCase{"missing reference target", R"({"type": "Gauge", "target": "A/Nope"})",
                   "missing reference target 'A/Nope': no object 'Nope' under 'A'"},
        BrokenCase{"component missing on the target", R"({"type": "Gauge", "marker": "A#Marker"})",
                   "missing reference target: 'A' has no Marker"},
        BrokenCase{"reference of the wrong type by #Type",
                   R"({"type": "Gauge", "peer": "A/B#Marker"})",
                   "reference of the wrong type: 'A/B#Marker' names a Marker, the field takes a "
                   "Gauge"},
        BrokenCase{"reference of the wrong type without #Type",
                   R"({"type": "Gauge", "peer": "A/B"})",
                   "reference of the wrong type: 'A/B' has no Gauge"},
        BrokenCase{"ambiguous path", R"({"type": "Gauge", "target": "A/C"})",
                   "ambiguous path 'A/C': 2 objects named 'C' under 'A'"},
        BrokenCase{"unknown component type", R"({"type": "Gadget"})",
                   "field 'components[0].type': unknown component type 'Gadget'"},
        BrokenCase{"unknown type after #", R"({"type": "Gauge", "peer": "A#Gadget"})",
                   "unknown component type 'Gadget' in 'A#Gadget'"},
        BrokenCase{"missing asset", R"({"type": "Gauge", "item": "items/None.json"})",
                   "field 'Gauge.item': asset 'items/None.json': asset file not found"},
        BrokenCase{"asset path outside the folder", R"({"type": "Gauge", "item": "../x.json"})",
                   "asset path leaves the assets folder"}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name and wants
        // the names unique. Other characters become underscores, so "bad enum member" turns into
        // bad_enum_member; two descriptions that differ only in punctuation would collide.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Loading must go on after the first mistake, so that an author can mend a scene in one pass
// instead of one error per run.
TEST(SceneLoader, ReportsEveryProblemAtOnce) {
    ContentFolder c;
    std::vector<std::string> problems;
    // Holds six mistakes: the key chidren, the key positon, 1.5 for a whole number, the unknown
    // mood Sad, the missing target Z and an object with no name. Field errors and reference errors
    // must come out of the same load.
    EXPECT_FALSE(c.Load(R"({"objects": [
        { "name": "A", "chidren": [], "transform": { "positon": [0, 0] },
          "components": [ { "type": "Gauge", "iValue": 1.5, "mood": "Sad", "target": "Z" } ] },
        { "active": true } ]})",
                        &problems));
    std::string all = Joined(problems);
    EXPECT_EQ(problems.size(), 6u) << all;
    for (const char* part :
         {"field 'chidren': unknown field of an object", "field 'transform.positon'",
          "field 'Gauge.iValue': wrong type", "bad enum member 'Sad'",
          "missing reference target 'Z'", "field 'name': every object needs a non-empty name"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
}

// Checks both outcomes of a lookup in a wide level: a unique name is found, and a repeated name is
// still seen as ambiguous instead of quietly giving the first match.
TEST(SceneLoader, PathsThroughWideLevelsFindTheirTargetAndSeeDuplicates) {
    // Wide levels are looked up through a name index; it must agree with the plain search.
    std::string kids;
    // i % 39 gives K0 to K38 and then, for i = 39, K0 once more. So K0 occurs twice, the second
    // time at the far end of the run, and the other names once.
    for (int i = 0; i < 40; ++i) kids += R"({"name": "K)" + std::to_string(i % 39) + R"("},)";
    // Has no comma after it, unlike the entries before, because it closes the array. Only this
    // child has a Marker, which is what the marker field of G needs.
    kids += R"({"name": "Last", "components": [ {"type": "Marker"} ]})";
    // Builds the same scene twice with only the target path changed, so a different result can
    // come only from that name.
    auto scene = [&](const std::string& target) {
        return R"({"objects": [ {"name": "Wide", "children": [)" + kids +
               R"(]}, {"name": "G", "components": [ {"type": "Gauge", "marker": "Wide/Last",
               "target": ")" +
               target + R"("} ]} ]})";
    };
    ContentFolder ok;
    std::vector<std::string> problems;
    ASSERT_TRUE(ok.Load(scene("Wide/K7"), &problems)) << Joined(problems);
    auto* g = ok.Find("G")->GetComponent<Gauge>();
    EXPECT_EQ(g->target.Get(), ok.Find("Wide/K7"));
    EXPECT_EQ(g->marker.Get(), ok.Find("Wide/Last")->GetComponent<Marker>());
    ContentFolder twice;
    EXPECT_FALSE(twice.Load(scene("Wide/K0"), &problems));
    EXPECT_NE(Joined(problems).find("ambiguous path 'Wide/K0': 2 objects named 'K0'"),
              std::string::npos)
        << Joined(problems);
}

// The doubled comma stands on the third line of the text, after the opening brace and the objects
// key, so the problem must begin with the file name and :3.
TEST(SceneLoader, MalformedJsonNamesTheLine) {
    ContentFolder c;
    std::vector<std::string> problems;
    EXPECT_FALSE(c.Load("{\n  \"objects\": [\n    { \"name\": \"A\" },,\n  ]\n}", &problems));
    ASSERT_EQ(problems.size(), 1u);
    // For malformed JSON the line number follows the file name directly, whereas the other
    // problems name an object or a field there.
    EXPECT_EQ(problems[0].rfind("scenes/Test.json:3: malformed JSON", 0), 0u) << problems[0];
}

TEST(SceneLoader, NotASceneDocument) {
    ContentFolder c;
    std::vector<std::string> problems;
    // Three valid JSON texts that are no scene: an array at the top, an unknown key in place of
    // objects, and objects holding a number.
    for (const char* text : {"[]", "{\"objekts\": []}", "{\"objects\": 3}"}) {
        EXPECT_FALSE(c.Load(text, &problems)) << text;
        EXPECT_FALSE(problems.empty()) << text;
    }
}

// Places one template twice. Paths inside a template are read from the root of the copy, so A and
// B each get their own Handle, and the overrides given to B must not show up in A.
TEST(SceneLoader, TemplatesArePlacedWithOverridesAndTheirReferencesPointIntoEachCopy) {
    ContentFolder c;
    // A reference of "." means the root of the template itself; in the peer field it selects the
    // Gauge on that object. Handle and Handle#Transform name the child relative to the same root.
    c.Write("templates/Door.json", R"({"object": {
        "name": "Door", "transform": { "position": [0, 1] },
        "components": [ { "type": "Gauge", "iValue": 1, "target": "Handle", "peer": ".",
                          "rings": [ { "button": "Handle", "centre": "Handle#Transform" } ],
                          "marker": "Handle" } ],
        "children": [ { "name": "Handle",
                        "components": [ { "type": "Marker", "strTag": "h" } ] } ] }})");
    std::vector<std::string> problems;
    // An override key is a path below the placed object, then optionally # and a component type,
    // then a dot and the field. An empty path, as in #Gauge.iValue, means the placed root, and
    // Handle.active sets a flag of the object itself.
    ASSERT_TRUE(c.Load(R"({"objects": [
        { "name": "Lobby", "components": [ { "type": "Marker", "strTag": "lobby" } ] },
        { "template": "Door", "name": "A" },
        { "template": "Door", "name": "B", "transform": { "position": [5, 0] },
          "overrides": { "#Gauge.iValue": 5, "Handle#Marker.strTag": "x", "Handle.active": false,
                         "#Gauge.marker": "Lobby" } } ]})",
                       &problems))
        << Joined(problems);
    Object* a = c.Find("A");
    Object* b = c.Find("B");
    ASSERT_TRUE(a && b);
    auto* ga = a->GetComponent<Gauge>();
    auto* gb = b->GetComponent<Gauge>();
    EXPECT_EQ(ga->target.Get(), c.Find("A/Handle"));
    EXPECT_EQ(gb->target.Get(), c.Find("B/Handle"));
    // Comparing with ga itself shows that the reference leads into this copy and not to the gauge
    // of the other placement.
    EXPECT_EQ(ga->peer.Get(), ga);
    EXPECT_EQ(gb->peer.Get(), gb);
    EXPECT_EQ(gb->rings.at(0).button.Get(), c.Find("B/Handle"));
    EXPECT_EQ(gb->rings.at(0).centre.Get(), c.Find("B/Handle")->GetTransform());
    EXPECT_EQ(ga->iValue, 1);
    EXPECT_EQ(gb->iValue, 5);
    EXPECT_EQ(ga->marker.Get(), c.Find("A/Handle")->GetComponent<Marker>());
    // Override values are read where the placement is written: the scene root.
    EXPECT_EQ(gb->marker.Get(), c.Find("Lobby")->GetComponent<Marker>());
    EXPECT_EQ(c.Find("A/Handle")->GetComponent<Marker>()->strTag, "h");
    EXPECT_EQ(c.Find("B/Handle")->GetComponent<Marker>()->strTag, "x");
    EXPECT_TRUE(c.Find("A/Handle")->ActiveSelf());
    EXPECT_FALSE(c.Find("B/Handle")->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->LocalPosition(), engine::Vec3(0, 1, 0));
    // The position given at the placement replaces the template's as a whole: [5, 0] yields (5, 0,
    // 0), and the y of 1 from the template is not kept. A gives no transform and so keeps (0, 1,
    // 0).
    EXPECT_EQ(b->GetTransform()->LocalPosition(), engine::Vec3(5, 0, 0));
}

// The outermost override wins. For the gauge on Right, Door sets iValue to 1, Pair raises it to 2,
// and the placement P2 sets 9; P1 has no override and stays at 2.
TEST(SceneLoader, NestedTemplatesTakeOverridesFromOutside) {
    ContentFolder c;
    c.Write("templates/Door.json", R"({"object": {"name": "Door",
        "components": [ { "type": "Gauge", "iValue": 1, "target": "Handle" } ],
        "children": [ { "name": "Handle", "components": [ { "type": "Marker" } ] } ] }})");
    // Stored in a subfolder, so the scene names it rooms/Pair: the path below templates without
    // the extension. Its peer path Right refers to a child that is itself a placed template.
    c.Write("templates/rooms/Pair.json", R"({"object": {"name": "Pair",
        "components": [ { "type": "Gauge", "peer": "Right" } ],
        "children": [ { "template": "Door", "name": "Left" },
                      { "template": "Door", "name": "Right",
                        "overrides": { "#Gauge.iValue": 2 } } ] }})");
    std::vector<std::string> problems;
    ASSERT_TRUE(c.Load(R"({"objects": [
        { "template": "rooms/Pair", "name": "P1" },
        { "template": "rooms/Pair", "name": "P2",
          "overrides": { "Right#Gauge.iValue": 9, "Left/Handle#Marker.strTag": "deep" } } ]})",
                       &problems))
        << Joined(problems);
    EXPECT_EQ(c.Find("P1/Right")->GetComponent<Gauge>()->iValue, 2);
    EXPECT_EQ(c.Find("P2/Right")->GetComponent<Gauge>()->iValue, 9);
    // The path of this override passes through Pair into the Door placed as Left, so an outer
    // scene can reach objects that only the inner template declares.
    EXPECT_EQ(c.Find("P2/Left/Handle")->GetComponent<Marker>()->strTag, "deep");
    EXPECT_EQ(c.Find("P1/Left/Handle")->GetComponent<Marker>()->strTag, "");
    // The paths of the inner template still start at its own root: Handle in Door leads to the
    // Handle below P2/Right, not to the one below P2/Left.
    EXPECT_EQ(c.Find("P2/Right")->GetComponent<Gauge>()->target.Get(), c.Find("P2/Right/Handle"));
    EXPECT_EQ(c.Find("P1")->GetComponent<Gauge>()->peer.Get(),
              c.Find("P1/Right")->GetComponent<Gauge>());
}

// Collects mistakes from three placements in one load: a template with no file, one that contains
// itself, and a valid one with bad settings.
TEST(SceneLoader, TemplateProblemsAreReported) {
    ContentFolder c;
    c.Write("templates/Door.json", R"({"object": {"name": "Door",
        "components": [ { "type": "Gauge" } ], "children": [ { "name": "Handle" } ] }})");
    // Placing Loop needs another Loop inside it, without end, so the cycle has to be detected and
    // reported instead of expanded.
    c.Write("templates/Loop.json", R"({"object": {"name": "Loop",
        "children": [ { "template": "Loop" } ] }})");
    std::vector<std::string> problems;
    // The overrides of D fail in different ways: no object Knob, no field iValu, no Gauge on
    // Handle, no mood Sad, and a key that has neither a component nor a dot.
    EXPECT_FALSE(c.Load(R"({"objects": [
        { "template": "Missing" },
        { "template": "Loop" },
        { "template": "Door", "name": "D", "colour": 1,
          "overrides": { "Knob#Gauge.iValue": 1, "#Gauge.iValu": 2, "Handle#Gauge.iValue": 3,
                         "#Gauge.mood": "Sad", "nonsense": 1 } } ]})",
                        &problems));
    std::string all = Joined(problems);
    for (const char* part :
         {"template 'Missing' not found (templates/Missing.json)", "template 'Loop' places itself",
          "field 'colour': unknown field of a template placement",
          "missing reference target 'Knob'", "field 'Gauge.iValu': unknown field of Gauge",
          "object 'D/Handle': field 'overrides.Handle#Gauge.iValue': the object has no Gauge",
          "bad enum member 'Sad'", "field 'overrides.nonsense'"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
    EXPECT_EQ(c.harness.GetWorld().ObjectCount(), 0u);
}

// An include stands for the list of objects in its file. These take its place among the siblings,
// with no extra parent object around them.
TEST(SceneLoader, IncludesSpliceTheirObjectsInPlace) {
    ContentFolder c;
    // Include names count from the scenes folder, not from the including file: this file lies in
    // House itself and still has to write House/Pantry.
    c.Write("scenes/House/Kitchen.json", R"({"objects": [
        { "name": "Kitchen", "components": [ { "type": "Gauge", "target": "Rooms/Hall" } ] },
        { "include": "House/Pantry" } ]})");
    c.Write("scenes/House/Pantry.json", R"({"objects": [ { "name": "Pantry" } ]})");
    std::vector<std::string> problems;
    ASSERT_TRUE(c.Load(R"({"objects": [ { "name": "Rooms", "children": [
        { "name": "Hall" }, { "include": "House/Kitchen" }, { "name": "Attic" } ] } ]})",
                       &problems))
        << Joined(problems);
    Object* rooms = c.Find("Rooms");
    ASSERT_EQ(rooms->GetTransform()->ChildCount(), 4u);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < 4; ++i)
        names.push_back(rooms->GetTransform()->GetChild(i)->GetObject()->Name());
    // The order shows the splice: Kitchen and Pantry, which come from the include, stand between
    // Hall and Attic, just where the include was written.
    EXPECT_EQ(names, (std::vector<std::string>{"Hall", "Kitchen", "Pantry", "Attic"}));
    // Unlike paths in a template, a path in an included file starts at the root of the whole
    // scene, so Kitchen.json can refer to Hall, which it does not define.
    EXPECT_EQ(c.Find("Rooms/Kitchen")->GetComponent<Gauge>()->target.Get(), c.Find("Rooms/Hall"));
}

// The scene includes A, A includes B, and B includes A again. The cycle is reported against
// B.json, where the repeated include stands, and the rest of B is still checked, as the problem
// with object X shows.
TEST(SceneLoader, IncludeProblemsNameTheIncludedFile) {
    ContentFolder c;
    c.Write("scenes/A.json", R"({"objects": [ { "include": "B" } ]})");
    c.Write("scenes/B.json", R"({"objects": [ { "include": "A" },
        { "name": "X", "components": [ { "type": "Gauge", "bOn": 1 } ] } ]})");
    std::vector<std::string> problems;
    EXPECT_FALSE(c.Load(R"({"objects": [ { "include": "A" }, { "include": "Gone" },
                                         { "include": "../../etc/passwd" } ]})",
                        &problems));
    std::string all = Joined(problems);
    for (const char* part :
         {"scenes/B.json: field 'include': 'A' includes itself",
          "scenes/B.json: object 'X': field 'Gauge.bOn': wrong type",
          "include 'Gone' not found (scenes/Gone.json)", "names must not contain '.', '..'"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
}

// No builder is registered here for Small, so World::LoadScene has to get it from the scenes
// folder of the installed content.
TEST(SceneLoader, WorldLoadSceneFallsBackToTheSceneFile) {
    ContentFolder c;
    c.Write("scenes/Small.json", R"({"objects": [ { "name": "Only",
        "components": [ { "type": "Gauge", "iValue": 3 } ] } ]})");
    c.Write("scenes/Broken.json", R"({"objects": [ { "name": "Only",
        "components": [ { "type": "Gauge", "iValue": "x" } ] } ]})");
    // Must come before the HasScene and LoadScene calls, which take no folder of their own.
    engine::Content::Install(c.folder.Path());
    engine::LogCapture log;
    EXPECT_TRUE(engine::SceneManager::HasScene("Small"));
    EXPECT_FALSE(engine::SceneManager::HasScene("Nowhere"));
    // The file Small.json exists, but a name with .. in it is not accepted as a scene name.
    EXPECT_FALSE(engine::SceneManager::HasScene("../Small"));
    engine::World& world = c.harness.GetWorld();
    ASSERT_TRUE(world.LoadScene("Small"));
    EXPECT_EQ(world.ActiveScene()->Name(), "Small");
    EXPECT_EQ(world.FindObject("Only")->GetComponent<Gauge>()->iValue, 3);
    EXPECT_FALSE(world.LoadScene("Broken"));
    EXPECT_TRUE(
        log.Contains("scenes/Broken.json: object 'Only': field 'Gauge.iValue': wrong type"));
    // Small had an object called Only as well. Finding none now means that the failed load left
    // neither the earlier scene's object nor a half-made one from Broken.
    EXPECT_EQ(world.FindObject("Only"), nullptr);
    // The installed folder is set without any instance and so reaches beyond this test; it is
    // moved off the folder that belongs to c.
    engine::Content::Install(KEYHOLE_CONTENT_DIR);
}

}  // namespace
}  // namespace content_test
