/*
 * Times World::Frame on a thousand objects whose components do next to nothing, which leaves
 * mainly the engine's own cost of a frame.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Harness.h"

namespace {

class Idle : public engine::Component {
  public:
    void OnUpdate() override { benchmark::DoNotOptimize(this); }
};

// One frame of a world of 1,000 objects with one idle component each.
void BM_FrameThousandIdleObjects(benchmark::State& state) {
    engine::Log::SetPlatformSinkEnabled(false);
    engine::Harness harness;
    engine::World& world = harness.GetWorld();
    for (int i = 0; i < 1000; ++i) world.CreateObject("Idle")->AddComponent<Idle>();
    // One step before the timing keeps any first-frame work out of the figures.
    harness.Step();
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FrameThousandIdleObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
