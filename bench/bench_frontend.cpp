// Frames per second of the headless front end: one world frame plus the scene renderer drawing it
// into a 2340x1080 software surface, as `keyhole --headless` would draw every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Harness.h"
#include "engine/media/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/SceneRenderer.h"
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

constexpr int kWidth = 2340;
constexpr int kHeight = 1080;

// A room of the size the demo house shows at once, for when no test house is in the content: a
// backdrop, 40 props, 8 labels, and an inventory bar and a popup on the canvas.
bool BuildStandInRoom(World& world, Scene&) {
    Object* cam = world.CreateObject("Camera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    const char* shapes[] = {
        R"({"shape":"rectangle","size":[2200,1000],"fill":"#6a5a48"})",
        R"({"shape":"rounded_rectangle","size":[160,240],"fill":"#ffcc00","cornerRadius":16,"label":"Door"})",
        R"({"shape":"ellipse","size":[90,60],"fill":"#88ff88"})",
        R"({"shape":"polygon","size":[80,80],"fill":"#ff3344","points":[[40,80],[80,0],[0,0]]})",
    };
    std::shared_ptr<const Sprite> sprites[4];
    for (int i = 0; i < 4; ++i) sprites[i] = Sprite::FromJsonText(shapes[i], "bench").sprite;
    Object* back = world.CreateObject("Backdrop");
    back->AddComponent<SpriteRenderer>()->SetSprite(sprites[0]);
    for (int i = 0; i < 40; ++i) {
        Object* o = world.CreateObject("Prop" + std::to_string(i));
        o->GetTransform()->SetPosition({-9.0f + 0.45f * i, -3.0f + 0.15f * (i % 40), 0});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(sprites[1 + i % 3]);
        r->sortingOrder = 1 + i % 5;
    }
    for (int i = 0; i < 8; ++i) {
        Object* o = world.CreateObject("Label" + std::to_string(i));
        o->GetTransform()->SetPosition({-8.0f + 2.0f * i, 3.5f, 0});
        auto* label = o->AddComponent<TextLabel>();
        label->text = "Clue " + std::to_string(i);
        label->sortingOrder = 10;
    }
    Object* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
    Object* bar = world.CreateObject("Inventory", canvasObject);
    bar->AddComponent<RectTransform>()->Pin({0.5f, 0}, {1600, 160}, {0, 20});
    bar->AddComponent<Image>()->color = Color{0, 0, 0, 0.6f};
    for (int i = 0; i < 6; ++i) {
        Object* slot = world.CreateObject("Slot" + std::to_string(i), bar);
        slot->AddComponent<RectTransform>()->Pin({0, 0.5f}, {140, 140}, {100.0f + 240.0f * i, 0});
        slot->AddComponent<Image>()->sprite = nullptr;
        slot->AddComponent<Button>();
    }
    Object* popup = world.CreateObject("Popup", canvasObject);
    popup->AddComponent<RectTransform>()->Pin({0.5f, 0.5f}, {900, 500});
    popup->AddComponent<Image>()->color = Color{1, 0.82f, 0.2f, 1};
    Object* title = world.CreateObject("Title", popup);
    title->AddComponent<RectTransform>()->Stretch();
    title->AddComponent<Text>()->text = "A locked door";
    return true;
}

// The test house when the content has it, else the stand-in (the popups test scene draws nothing
// while its popups are closed).
std::string PickScene() {
    Content::Install();
    if (SceneManager::HasScene("TestHouse")) return "TestHouse";
    SceneManager::RegisterBuilder("BenchStandInRoom", BuildStandInRoom);
    return "BenchStandInRoom";
}

// Argument 1: every frame is drawn (what --screenshot costs on its last frame, and the window's
// software fallback); 0: the world frame alone, as a headless run steps every frame but the last.
void BM_HeadlessFrontEndFrame(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    App::SetScreenSize(kWidth, kHeight);
    const std::string scene = PickScene();
    Harness harness;
    if (!harness.LoadScene(scene)) {
        state.SkipWithError(("cannot load " + scene).c_str());
        return;
    }
    PainterResult made = Painter::CreateHeadless(kWidth, kHeight);
    if (!made) {
        state.SkipWithError(made.error.c_str());
        return;
    }
    Painter& painter = *made.painter;
    World& world = harness.GetWorld();
    world.AddFrameHook(FramePhase::Render, [&] {
        if (!draw) return;
        painter.BeginFrame();
        SceneRenderer::Render(world, painter);
        painter.EndFrame();
    });
    harness.Step(5);  // caches warm, start phase over
    for (auto _ : state) {
        world.Frame();
        benchmark::ClobberMemory();
    }
    state.SetLabel(scene);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrontEndFrame)
    ->ArgName("draw")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
