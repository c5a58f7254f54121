// Frames per second of the headless software renderer on a phone-sized surface.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/media/Sprite.h"
#include "engine/render/Painter.h"

namespace {

using namespace engine;

// One sprite can back many draws: DrawFrames pairs draw i with sprite i modulo the sprite count.
// `labels` and `labelAt` are parallel lists and must stay the same length.
struct Scene {
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<SpriteDraw> draws;
    std::vector<std::string> labels;
    std::vector<ScreenPoint> labelAt;
};

// Fills the scene from a generator with a fixed seed, so runs with the same arguments draw the
// same picture and their times can be compared. Positions cover the whole surface, so sprites near
// an edge are partly cut off.
Scene MakeScene(int width, int height, float rotatedShare) {
    const char* shapes[] = {
        R"({"shape":"rectangle","size":[120,80],"fill":"#aa8855","outline":"#000000","outlineWidth":3})",
        R"({"shape":"rounded_rectangle","size":[160,90],"fill":"#ffcc00","cornerRadius":16,"label":"Door"})",
        R"({"shape":"ellipse","size":[90,60],"fill":"#88ff88"})",
        R"({"shape":"ring","size":[100,100],"fill":"#33aaff","ringThickness":14})",
        R"({"shape":"polygon","size":[80,80],"fill":"#ff3344","points":[[40,80],[80,0],[0,0]]})",
        R"({"shape":"rectangle","size":[64,64],"fill":[0.2,0.3,0.9,0.8]})",
        R"({"shape":"rounded_rectangle","size":[200,120],"fill":"#ddddee","cornerRadius":24})",
        R"({"shape":"ellipse","size":[48,48],"fill":"#ffffff","outline":"#333333","outlineWidth":2})",
    };
    Scene scene;
    for (const char* s : shapes) scene.sprites.push_back(Sprite::FromJsonText(s, "bench").sprite);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0.0f, static_cast<float>(width));
    std::uniform_real_distribution<float> y(0.0f, static_cast<float>(height));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 500; ++i) {
        SpriteDraw d;
        d.position = {x(rng), y(rng)};
        // The factor lies between 0.75 and 1.75, the same on both axes, so shapes keep their
        // proportions.
        d.scaleX = d.scaleY = 0.75f + unit(rng);
        // A share of 0 rotates nothing, because `unit` gives values from 0 up to but not including
        // 1. The angle takes an extra random number only when the test passes, so scenes with
        // different shares also differ in their later positions and scales.
        if (unit(rng) < rotatedShare) d.rotation = unit(rng) * 360.0f;
        // Tints draws 0, 7, 14 and so on up to 497, which is 72 of the 500.
        if (i % 7 == 0) d.tint = Rgba{255, 200, 200, 200};
        scene.draws.push_back(d);
    }
    for (int i = 0; i < 50; ++i) {
        scene.labels.push_back("Label " + std::to_string(i));
        scene.labelAt.push_back({x(rng), y(rng)});
    }
    return scene;
}

// Scene and painter are made before the loop, so only clearing, drawing and ending the frame are
// timed.
void DrawFrames(benchmark::State& state, float rotatedShare) {
    constexpr int kWidth = 2340, kHeight = 1080;
    PainterResult r = Painter::CreateHeadless(kWidth, kHeight);
    if (!r.Ok()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    // The result `r` owns the painter, so it has to outlive this reference.
    Painter& painter = *r.painter;
    Scene scene = MakeScene(kWidth, kHeight, rotatedShare);
    const TextStyle style{.size = 28, .color = Rgba{255, 255, 255, 255}};
    for (auto _ : state) {
        painter.BeginFrame();
        painter.Clear(Rgba{30, 30, 40, 255});
        for (std::size_t i = 0; i < scene.draws.size(); ++i)
            painter.DrawSprite(*scene.sprites[i % scene.sprites.size()], scene.draws[i]);
        for (std::size_t i = 0; i < scene.labels.size(); ++i)
            painter.DrawText(scene.labels[i], scene.labelAt[i], style);
        painter.EndFrame();
    }
    // The library multiplies the 1.0 by the iteration count and divides by the time: 50 frames in
    // half a second show as 100.
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

// 500 sprites (a fifth of them rotated) and 50 text labels per frame.
void BM_Frame500Sprites50Labels(benchmark::State& state) {
    DrawFrames(state, 0.2f);
}
BENCHMARK(BM_Frame500Sprites50Labels)->Unit(benchmark::kMillisecond);

// The same without rotation: every sprite takes the plain copy path.
void BM_Frame500Sprites50LabelsUpright(benchmark::State& state) {
    DrawFrames(state, 0.0f);
}
BENCHMARK(BM_Frame500Sprites50LabelsUpright)->Unit(benchmark::kMillisecond);

// Drawing one labelled 256x256 shape into pixels: the one-off cost of a placeholder sprite.
void BM_RasteriseLabelledShape(benchmark::State& state) {
    ShapeDescription shape;
    shape.shape = SpriteShape::RoundedRectangle;
    shape.width = shape.height = 256;
    shape.cornerRadius = 32;
    shape.outline = Rgba{0, 0, 0, 255};
    shape.outlineWidth = 4;
    // The label is part of the description, so each iteration pays for the text as well as for the
    // shape and its outline.
    shape.label = SpriteLabel{"Drawer", Rgba{0, 0, 0, 255}, 32};
    for (auto _ : state) benchmark::DoNotOptimize(Sprite::Rasterise(shape));
}
BENCHMARK(BM_RasteriseLabelledShape)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
