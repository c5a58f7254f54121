#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/CircleCollider2D.h"
#include "engine/input/Harness.h"
#include "engine/input/Physics2D.h"

namespace {

// A room's worth of hit areas and more: `range` colliders on a grid, half boxes, half circles,
// with every tenth object inactive (rooms that are not shown).
void BM_OverlapPoint(benchmark::State& state) {
    engine::Log::SetPlatformSinkEnabled(false);
    engine::Harness harness;
    engine::World& world = harness.GetWorld();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Object* o = world.CreateObject("Hit");
        o->GetTransform()->SetPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
        if (i % 2 == 0) {
            o->AddComponent<engine::BoxCollider2D>()->size = {1.5f, 1.5f};
        } else {
            o->AddComponent<engine::CircleCollider2D>()->radius = 0.8f;
        }
        if (i % 10 == 0) o->SetActive(false);
    }
    float x = 0;
    for (auto _ : state) {
        x = x > 39 ? 0 : x + 0.37f;
        benchmark::DoNotOptimize(engine::Physics2D::OverlapPoint({x, 2.5f}));
    }
}
BENCHMARK(BM_OverlapPoint)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
