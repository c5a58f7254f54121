// Hub delivery against the plain loop it replaces: a vector of std::function called in order.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/Module/TheEventManager.h"

namespace {

using GE = TheEventManager::GAME_EVENTS;

struct Subscriber {
    // Each subscriber has its own anchor, from which Life() makes the token it gives out.
    std::shared_ptr<int> anchor = std::make_shared<int>(0);
    int received = 0;
    engine::LifeToken Life() const { return anchor; }
    void OnGame(GE e) { received += static_cast<int>(e); }
};

void BM_HubPost(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    // Sized once and not grown afterwards, because the hub is given the address of each element
    // and a reallocation would move them.
    std::vector<Subscriber> subscribers(static_cast<std::size_t>(handlers));
    for (auto& s : subscribers) TheEventManager::OnGameEvents.Subscribe(&s, &Subscriber::OnGame);
    for (auto _ : state) {
        TheEventManager::TriggerGameEvents(GE::OnPlayerGemChanged);
    }
    // Uses a handler's result, so the compiler cannot treat the work as dead.
    benchmark::DoNotOptimize(subscribers.front().received);
    // The hub is static and outlives this function. Clearing it keeps the next run from posting to
    // subscribers that are already destroyed.
    TheEventManager::ClearAllForTests();
}

void BM_PlainLoop(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    std::vector<Subscriber> subscribers(static_cast<std::size_t>(handlers));
    std::vector<std::function<void(GE)>> list;
    for (auto& s : subscribers) list.emplace_back([&s](GE e) { s.OnGame(e); });
    for (auto _ : state) {
        GE e = GE::OnPlayerGemChanged;
        // Hides the value from the optimizer, which could otherwise fold the constant into the
        // calls.
        benchmark::DoNotOptimize(e);
        for (auto& fn : list) fn(e);
    }
    benchmark::DoNotOptimize(subscribers.front().received);
}

BENCHMARK(BM_HubPost)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_PlainLoop)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
