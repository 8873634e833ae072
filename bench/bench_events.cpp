#include "core/GameEvent.h"

#include <benchmark/benchmark.h>

#include <cstdint>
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

// The floor: the same handlers called by name over the same tallies, which the compiler
// binds statically and may inline. No dispatch is cheaper, so a channel can only approach it.
// Calls through member-function pointers are no floor: each one tests for a virtual method
// and jumps through a pointer, as dear as the channel's own indirect call or dearer.
void BM_DirectCalls(benchmark::State& state) {
    std::vector<Tally> tallies(static_cast<std::size_t>(state.range(0)));
    int amount = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        for (Tally& tally : tallies) {
            tally.Add(amount);
        }
    }
}
BENCHMARK(BM_DirectCalls)->Arg(1)->Arg(10);

}  // namespace
