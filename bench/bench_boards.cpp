// The board check of the demo house: its scene loaded as keyhole-check loads it, then every
// puzzle board searched from its authored start.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ContentLocator.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/Check/BoardCheck.h"

namespace {

// Loads the house under a creation hold (no hook runs), runs `then`, and takes the scene down.
template <class Then>
void WithHouse(benchmark::State& state, Then then) {
    engine::Log::SetPlatformSinkEnabled(false);
    const auto found = engine::ContentLocator::Find();
    if (found.directory.empty()) {
        state.SkipWithError("no content folder");
        return;
    }
    engine::AssetLibrary assets(found.directory / "assets");
    engine::SceneLoader scenes(found.directory, assets);
    for (auto _ : state) {
        engine::World world;
        auto hold = world.HoldCreation();
        std::vector<engine::ContentProblem> ignored;
        if (!scenes.LoadScene("House", world, &ignored)) {
            state.SkipWithError("the house does not load");
            return;
        }
        then(world);
        for (engine::Object* root : world.ActiveScene()->RootObjects()) root->SetActive(false);
    }
}

void BM_LoadHouse(benchmark::State& state) {
    WithHouse(state, [](engine::World&) {});
}
BENCHMARK(BM_LoadHouse)->Unit(benchmark::kMillisecond);

void BM_CheckHouseBoards(benchmark::State& state) {
    std::size_t lines = 0;
    WithHouse(state, [&](engine::World& world) {
        BoardReport report("scenes/House.json");
        BoardCheck::CheckWorld(world, report);
        lines = report.problems.size() + report.info.size();
        benchmark::DoNotOptimize(lines);
    });
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_CheckHouseBoards)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
