// Frames per second of the headless scene renderer: ~200 sprites under one camera, a few labels
// and lines, and a popup-like canvas of 30 UI elements on top, on a phone-sized surface.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Harness.h"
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

namespace {

using namespace engine;

// Used both for the App's screen size and for the painter's surface; the two have to agree for the
// canvas to be laid out for the surface it is drawn on.
constexpr int kWidth = 2340;
constexpr int kHeight = 1080;

// Builds the world in three parts: the camera, a room with sprites, labels and a line, and the
// canvas with its popup. The objects belong to the world; the sprites are shared, so six pictures
// serve all 200 renderers and the panel.
void BuildScene(World& world) {
    const char* shapes[] = {
        R"({"shape":"rectangle","size":[120,80],"fill":"#aa8855","outline":"#000000","outlineWidth":3})",
        R"({"shape":"rounded_rectangle","size":[160,90],"fill":"#ffcc00","cornerRadius":16,"label":"Door"})",
        R"({"shape":"ellipse","size":[90,60],"fill":"#88ff88"})",
        R"({"shape":"ring","size":[100,100],"fill":"#33aaff","ringThickness":14})",
        R"({"shape":"polygon","size":[80,80],"fill":"#ff3344","points":[[40,80],[80,0],[0,0]]})",
        R"({"shape":"rectangle","size":[64,64],"fill":[0.2,0.3,0.9,0.8]})",
    };
    std::vector<std::shared_ptr<const Sprite>> sprites;
    for (const char* s : shapes) sprites.push_back(Sprite::FromJsonText(s, "bench").sprite);

    Object* cam = world.CreateObject("Camera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    camera->orthographicSize = 5.4f;

    // The fixed seed gives the same positions and sorting orders in every run, which keeps the
    // times comparable.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-11.0f, 11.0f);
    std::uniform_real_distribution<float> y(-5.0f, 5.0f);
    std::uniform_int_distribution<int> order(0, 5);
    Object* room = world.CreateObject("Room");
    Object* closet = world.CreateObject("Closet", room);
    closet->AddComponent<SortingGroup>()->sortingOrder = 3;
    for (int i = 0; i < 200; ++i) {
        // Every tenth sprite, 20 in all, goes into the closet and so under its SortingGroup; the
        // other 180 hang directly from the room. The renderer thus meets grouped and ungrouped
        // sprites in one frame.
        Object* o = world.CreateObject("Sprite" + std::to_string(i), i % 10 == 0 ? closet : room);
        o->GetTransform()->SetPosition({x(rng), y(rng), 0});
        // Turns sprites 0, 25, 50 and so on up to 175, eight in all; 0, 50, 100 and 150 are in the
        // closet as well.
        if (i % 25 == 0) o->GetTransform()->SetEulerAngles({0, 0, 30});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(sprites[i % sprites.size()]);
        r->sortingOrder = order(rng);
    }
    for (int i = 0; i < 5; ++i) {
        Object* o = world.CreateObject("Label" + std::to_string(i), room);
        o->GetTransform()->SetPosition({x(rng), y(rng), 0});
        auto* label = o->AddComponent<TextLabel>();
        label->text = "Label " + std::to_string(i);
        // One above the highest order a sprite can draw, which is 5.
        label->sortingOrder = 6;
    }
    auto* line = world.CreateObject("Rope", room)->AddComponent<LineRenderer>();
    line->points = {{-8, -4, 0}, {-2, 3, 0}, {4, -2, 0}, {9, 4, 0}};

    Object* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>()->referenceResolution = {1920, 1080};
    Object* dimmer = world.CreateObject("Dimmer", canvasObject);
    dimmer->AddComponent<RectTransform>()->Stretch();
    dimmer->AddComponent<Image>()->color = Color{0, 0, 0, 0.5f};
    Object* panel = world.CreateObject("Panel", canvasObject);
    panel->AddComponent<RectTransform>()->Pin({0.5f, 0.5f}, {1200, 800});
    panel->AddComponent<Image>()->SetSprite(sprites[1]);
    // The dimmer and the panel count as the first two of the 30 elements.
    int elements = 2;
    // Each item brings a caption, so the count grows by two per item: from 2 to 30 makes 14 items
    // with 14 captions. They fill three rows of four and two places of a fourth row.
    for (int row = 0; elements < 30; ++row) {
        for (int col = 0; col < 4 && elements < 30; ++col) {
            Object* item = world.CreateObject("Item", panel);
            // Columns are 290 apart and rows 150, leaving gaps of 30 between items of 260 by 120.
            // For example, column 3 of row 2 gets the offset 910, -340.
            item->AddComponent<RectTransform>()->Pin({0, 1}, {260, 120},
                                                     {40.0f + col * 290.0f, -40.0f - row * 150.0f});
            item->AddComponent<Image>()->color = Color{0.9f, 0.9f, 1, 1};
            // The last column is switched off, which gives three disabled buttons, as the fourth
            // row ends before it.
            item->AddComponent<Button>()->interactable = (col != 3);
            ++elements;
            if (elements >= 30) break;
            Object* caption = world.CreateObject("Caption", item);
            caption->AddComponent<RectTransform>()->Stretch();
            caption->AddComponent<Text>()->text = "Item " + std::to_string(elements);
            ++elements;
        }
    }
}

// Times the drawing alone: the world is stepped once before the loop and then stays as it is, so
// each iteration renders the same scene. App state is shared by the process, hence the reset
// before and after.
void BM_SceneRenderFrame(benchmark::State& state) {
    App::Reset();
    App::SetScreenSize(kWidth, kHeight);
    Harness harness;
    BuildScene(harness.GetWorld());
    // Comes after the scene is built and before the first render, so the components have had a
    // step by the time they are drawn.
    harness.Step();
    PainterResult made = Painter::CreateHeadless(kWidth, kHeight);
    if (!made) {
        state.SkipWithError(made.error.c_str());
        return;
    }
    Painter& painter = *made.painter;
    for (auto _ : state) {
        painter.BeginFrame();
        SceneRenderer::Render(harness.GetWorld(), painter);
        painter.EndFrame();
    }
    // Read after the loop, when the iteration count is final; the library divides it by the
    // measured time, so 100 iterations in half a second show as 200.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    App::Reset();
}
BENCHMARK(BM_SceneRenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
