// The progress walk of the demo house: the gameplay scene loaded, its model built from the
// declarations of the placed classes, and every state from a new game explored.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ContentChecker.h"
#include "engine/content/ContentLocator.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "game/Check/ProgressCheck.h"

namespace {

void BM_ProgressDemoHouse(benchmark::State& state) {
    ProgressCheck::Limits().takeSafeMovesAtOnce = state.range(0) != 0;
    engine::Log::SetPlatformSinkEnabled(false);
    const engine::ContentLocator::Result found = engine::ContentLocator::Find();
    if (found.directory.empty()) {
        state.SkipWithError("no content folder");
        return;
    }
    const std::string dir = found.directory.string();
    engine::AssetLibrary assets(dir + "/assets");
    engine::SceneLoader scenes(dir, assets);
    engine::ContentCheckContext context{dir, {ProgressCheck::kScene}, assets, scenes};
    std::vector<engine::ContentProblem> problems;
    for (auto _ : state) {
        problems.clear();
        ProgressCheck::Run(context, problems);
        benchmark::DoNotOptimize(problems.data());
    }
    const ProgressCheck::Summary& last = ProgressCheck::Last();
    state.counters["states"] = static_cast<double>(last.states);
    state.counters["facts"] = static_cast<double>(last.facts);
    state.counters["moves"] = static_cast<double>(last.moves);
    state.counters["walk_ms"] = last.seconds * 1000.0;
    state.counters["problems"] = static_cast<double>(problems.size());
}
// 1: safe moves taken at once (as keyhole-check walks); 0: every move a choice, which the
// whole house takes past the 30 s bound (run it with --benchmark_filter=/0 to see).
BENCHMARK(BM_ProgressDemoHouse)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressDemoHouse)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
