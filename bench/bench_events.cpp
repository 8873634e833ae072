#include "core/GameEvent.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Skyhoist::GameEvent;

class Tally {
public:
    void Add(int amount) {
        _total += amount;
        benchmark::DoNotOptimize(_total);
    }

private:
    std::int64_t _total = 0;
};

void BM_InvokeChannel(benchmark::State& state) {
    std::vector<Tally> tallies(static_cast<std::size_t>(state.range(0)));
    GameEvent<int> channel{"bench"};
    for (Tally& tally : tallies) {
        channel.AddListener<&Tally::Add>(&tally);
    }
    int amount = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        channel.Invoke(amount);
    }
}
BENCHMARK(BM_InvokeChannel)->Arg(1)->Arg(10);

// The same calls made by hand through member-function pointers, as a floor to compare with.
void BM_DirectCalls(benchmark::State& state) {
    std::vector<Tally> tallies(static_cast<std::size_t>(state.range(0)));
    std::vector<std::pair<Tally*, void (Tally::*)(int)>> calls;
    for (Tally& tally : tallies) {
        calls.emplace_back(&tally, &Tally::Add);
    }
    benchmark::DoNotOptimize(calls.data());
    int amount = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        for (const auto& [tally, method] : calls) {
            (tally->*method)(amount);
        }
    }
}
BENCHMARK(BM_DirectCalls)->Arg(1)->Arg(10);

}  // namespace
