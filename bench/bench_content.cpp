// Loading a generated scene file: 2,000 objects with 4,000 components, fields and references.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/AssetLibrary.h"
#include "engine/content/JsonTree.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace bench_content {

// Times the steps of turning a generated scene text into live objects, so that the cost of a full
// load can be split up. MakeScene builds the text once per benchmark, outside the measured loop,
// and the benchmarks then load it into a new world, check it without a world, parse it three ways
// or only lex it. One more benchmark builds the same tree through direct calls, which shows how
// much of a load is object creation. The two component types are reflected under the names that
// the text uses, so a renamed field must be renamed in MakeScene too.
enum class Kind { Plain, Locked, Hidden };

// Has one field for each form of value the text carries: whole number, fraction, string, enum
// name, vector, colour, object reference and list. The things in the rooms set all eight; the
// other objects set at most the target and leave the rest at these defaults.
class Dial : public engine::Component {
  public:
    int iValue = 0;
    float fLevel = 0;
    std::string strLabel;
    Kind kind = Kind::Plain;
    engine::Vec3 v3Target;
    engine::Color colour;
    engine::Ref<engine::Object> target;
    std::vector<int> values;
};

class Tag : public engine::Component {
  public:
    std::string strTag;
    // Points at a component, not an object, so its text form needs a path and a type, as in
    // "Rooms/Room3/Thing4#Dial".
    engine::Ref<Dial> dial;
};

}  // namespace bench_content

// These stand at global scope, outside the namespace, and so spell out the full type names.
KEYHOLE_ENUM(bench_content::Kind, Plain, Locked, Hidden)
KEYHOLE_REFLECT(bench_content::Dial, engine::Component, FIELD(iValue), FIELD(fLevel),
                FIELD(strLabel), FIELD(kind), FIELD(v3Target), FIELD(colour), FIELD(target),
                FIELD(values))
KEYHOLE_REFLECT(bench_content::Tag, engine::Component, FIELD(strTag), FIELD(dial))

namespace {

// 2,000 objects with 4,000 components: 100 rooms of 18 things under "Rooms", and 98 extras under
// "Extras"; every object carries a Dial and a Tag. Dials point at their room, Tags at a
// neighbour's Dial.
std::string MakeScene() {
    using nlohmann::json;
    json rooms = json::array();
    for (int r = 0; r < 100; ++r) {
        const std::string room = "Room" + std::to_string(r);
        json children = json::array();
        for (int i = 0; i < 18; ++i) {
            // The neighbour is the thing before, and the first wraps round to the last: Thing5
            // names Thing4, Thing0 names Thing17. Thing0's reference therefore points at an object
            // that comes later in the text, which reading in file order alone could not resolve.
            const std::string prev =
                "Rooms/" + room + "/Thing" + std::to_string(i == 0 ? 17 : i - 1);
            // The JSON library makes an object of a braced list only when every element is a pair
            // that starts with a string, and an array otherwise. The brace depth here is what
            // makes "components" an array of two objects and the position an array of three
            // numbers.
            children.push_back({{"name", "Thing" + std::to_string(i)},
                                {"transform", {{"position", {i, r, 0}}, {"rotation", i * 5}}},
                                {"components",
                                 {{{"type", "Dial"},
                                   {"iValue", i},
                                   {"fLevel", 0.5},
                                   {"strLabel", "thing"},
                                   {"kind", "Locked"},
                                   {"v3Target", {1, 2, 3}},
                                   {"colour", "#336699"},
                                   {"target", "Rooms/" + room},
                                   {"values", {1, 2, 3}}},
                                  {{"type", "Tag"}, {"strTag", "t"}, {"dial", prev + "#Dial"}}}}});
        }
        rooms.push_back(
            {{"name", room},
             {"components", {{{"type", "Dial"}, {"target", "Rooms"}}, {{"type", "Tag"}}}},
             {"children", children}});
    }
    // Every extra names the Dial of Extra0, so Extra0 refers to itself and 97 others share one
    // target.
    json extra = json::array();
    for (int i = 0; i < 98; ++i)
        extra.push_back({{"name", "Extra" + std::to_string(i)},
                         {"components",
                          {{{"type", "Dial"}, {"target", "Rooms"}},
                           {{"type", "Tag"}, {"dial", "Extras/Extra0#Dial"}}}}});
    // The two roots complete the count: 2 + 100 rooms + 100 * 18 things + 98 extras = 2,000
    // objects, with two components each.
    json scene = {{"objects",
                   {{{"name", "Rooms"},
                     {"components", {{{"type", "Dial"}}, {{"type", "Tag"}}}},
                     {"children", rooms}},
                    {{"name", "Extras"},
                     {"components", {{{"type", "Dial"}}, {{"type", "Tag"}}}},
                     {"children", extra}}}}};
    return scene.dump();
}

void BM_LoadScene2000Objects(benchmark::State& state) {
    const std::string text = MakeScene();
    engine::AssetLibrary assets;
    // The text is handed over directly and names no asset, so the folder does not have to exist.
    engine::SceneLoader loader("/nonexistent", assets);
    std::size_t objects = 0;
    for (auto _ : state) {
        // Making and destroying the world happen with the clock stopped, so the figure holds the
        // load alone.
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        state.ResumeTiming();
        if (!loader.LoadText(text, "bench.json", *world)) state.SkipWithError("load failed");
        state.PauseTiming();
        // Has to be read before the reset below destroys the world.
        objects = world->ObjectCount();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

void BM_CheckScene2000Objects(benchmark::State& state) {
    const std::string text = MakeScene();
    engine::AssetLibrary assets;
    engine::SceneLoader loader("/nonexistent", assets);
    for (auto _ : state) benchmark::DoNotOptimize(loader.CheckText(text, "bench.json"));
}
BENCHMARK(BM_CheckScene2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The floor: the same 2,000 objects and 4,000 components made in code, without any file.
void BM_MakeSameTreeInCode(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        state.ResumeTiming();
        {
            // The hold lives in its own block so that it ends while the clock still runs, and
            // before the world it came from is destroyed. The cost of letting go of it is thus
            // part of the figure.
            auto hold = world->HoldCreation();
            auto make = [&](const std::string& name, engine::Object* parent) {
                engine::Object* o = world->CreateObject(name, parent);
                o->AddComponent<bench_content::Dial>();
                o->AddComponent<bench_content::Tag>();
                return o;
            };
            engine::Object* rooms = make("Rooms", nullptr);
            for (int r = 0; r < 100; ++r) {
                engine::Object* room = make("Room" + std::to_string(r), rooms);
                for (int i = 0; i < 18; ++i) make("Thing" + std::to_string(i), room);
            }
            engine::Object* extras = make("Extras", nullptr);
            for (int i = 0; i < 98; ++i) make("Extra" + std::to_string(i), extras);
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MakeSameTreeInCode)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state) {
    const std::string text = MakeScene();
    // The size of the text, by which the parse times can be turned into bytes per second.
    state.counters["bytes"] = static_cast<double>(text.size());
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_ParseOnlyOrdered(benchmark::State& state) {
    const std::string text = MakeScene();
    // The ordered variant keeps keys in file order where the plain one sorts them, so the gap
    // between the two shows the price of the key container.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
}
BENCHMARK(BM_ParseOnlyOrdered)->Unit(benchmark::kMillisecond);

// The loader's own parse: the library's SAX events into a flat node list.
void BM_ParseTree(benchmark::State& state) {
    const std::string text = MakeScene();
    std::vector<engine::ContentProblem> problems;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::JsonTree::Parse(text, "bench.json", problems));
}
BENCHMARK(BM_ParseTree)->Unit(benchmark::kMillisecond);

// The lexer alone: a SAX pass that keeps nothing.
void BM_LexOnly(benchmark::State& state) {
    const std::string text = MakeScene();
    // Returning true tells the parser to go on, and false from parse_error ends the pass. Strings
    // are still decoded and numbers converted before these calls, so that work stays in the
    // figure.
    struct Null : nlohmann::json_sax<nlohmann::json> {
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t, const std::string&,
                         const nlohmann::detail::exception&) override {
            return false;
        }
    };
    for (auto _ : state) {
        Null sax;
        benchmark::DoNotOptimize(nlohmann::json::sax_parse(text, &sax));
    }
}
BENCHMARK(BM_LexOnly)->Unit(benchmark::kMillisecond);
}  // namespace
BENCHMARK_MAIN();
