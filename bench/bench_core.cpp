// Frame-loop costs: resuming routines, a frame over many components, heap allocations per
// frame. Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - no heap allocation at all (any path: new, malloc, ...) over 10 frames resuming 10,000
//    routines, nor over 10 frames of 10,000 timed-phase tweens, nor over 10 steady-state frames
//    of 10,000 components;
//  - resuming a routine costs at most 5x calling one heap-allocated callback per routine;
//  - the cost per routine stays flat (within 2.5x) from 1,000 to 100,000 routines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/timed_phase.h"
#include "support/budget_main.h"
#include "support/counting_allocator.h"

using bench::AllocationCount;

using namespace engine;

namespace {
class Host : public Component {};

class Ticker : public Component {
  public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

FrameRoutine EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

// An animation phase as the game writes it: eased progress applied every frame, then the end value.
FrameRoutine Tweening(float* shown) {
    for (auto phase = TimedPhase::Begin(1e6f); phase.Running(); co_await NextFrame{}) {
        const float t = phase.Progress();
        *shown = t * t * (3 - 2 * t);
    }
    *shown = 1;
}

struct World {
    Engine engine;
    Host* host = engine.scene().CreateObject("host")->AddComponent<Host>();
    int counter = 0;
    std::vector<float> shown;
    explicit World(int routines, bool tweens = false) : shown(tweens ? routines : 0) {
        for (int i = 0; i < routines; ++i)
            host->StartRoutine(tweens ? Tweening(&shown[i]) : EveryFrame(&counter));
        engine.RunFrames(2);  // warm up: slots and lists at their steady size
    }
};

// The alternative to a routine: a callback per routine called every frame, its target on the
// heap (a std::function whose captures exceed the small-object buffer).
using Callback = std::function<void()>;
std::vector<Callback> MakeCallbacks(int n, int* counter) {
    std::vector<Callback> cbs;
    cbs.reserve(n);
    for (int i = 0; i < n; ++i) {
        long long pad[3] = {i, 0, 0};
        cbs.emplace_back([counter, pad] { *counter += 1 + static_cast<int>(pad[1]); });
    }
    return cbs;
}

void BM_ResumeRoutines(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    for (auto _ : state) w.engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeRoutines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_TimedPhaseTweens(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)), /*tweens=*/true);
    for (auto _ : state) w.engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimedPhaseTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HeapCallbacks(benchmark::State& state) {
    int counter = 0;
    auto cbs = MakeCallbacks(static_cast<int>(state.range(0)), &counter);
    for (auto _ : state)
        for (auto& c : cbs) c();
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeapCallbacks)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10000Components(benchmark::State& state) {
    Engine e;
    for (int i = 0; i < 1000; ++i) {
        GameObject* g = e.scene().CreateObject("g");
        for (int k = 0; k < 10; ++k) g->AddComponent<Ticker>();
    }
    e.RunFrames(2);
    for (auto _ : state) e.RunFrame();
}
BENCHMARK(BM_FrameWith10000Components)->Unit(benchmark::kMicrosecond);

// Best-of-N nanoseconds per item, for the budget checks.
template <class F>
double BestNsPerItem(int items, int reps, F&& run) {
    double best = 1e30;
    for (int r = 0; r < reps; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        run();
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / items);
    }
    return best;
}

bool CheckBudgets() {
    bool ok = true;
    // Allocations per resumed step and per steady-state frame.
    {
        World w(10000);
        AllocationCount count;
        w.engine.RunFrames(10);
        const long long made = count.made();
        std::printf("allocations over 10 frames resuming 10000 routines: %lld (budget 0)\n", made);
        if (made != 0) ok = false;
    }
    {
        World w(10000, /*tweens=*/true);
        AllocationCount count;
        w.engine.RunFrames(10);
        const long long made = count.made();
        std::printf("allocations over 10 frames of 10000 timed-phase tweens: %lld (budget 0)\n", made);
        if (made != 0) ok = false;
    }
    {
        Engine e;
        for (int i = 0; i < 1000; ++i) {
            GameObject* g = e.scene().CreateObject("g");
            for (int k = 0; k < 10; ++k) g->AddComponent<Ticker>();
        }
        e.RunFrames(2);
        AllocationCount count;
        e.RunFrames(10);
        const long long made = count.made();
        std::printf("allocations over 10 steady-state frames (10000 components): %lld (budget 0)\n", made);
        if (made != 0) ok = false;
    }
    // Resume cost against heap callbacks, and flatness. The three are measured in turn, round
    // after round, and each figure is its best round: a shared machine's load then weighs on all
    // three alike instead of on whichever ran during a busy moment.
    // One engine at a time: the frame loop's clock and scheduler are the process's own.
    int counter = 0;
    auto cbs = MakeCallbacks(100000, &counter);
    double small = 1e30, large = 1e30, callback = 1e30;
    for (int round = 0; round < 9; ++round) {
        {
            World few(1000);
            small = std::min(small, BestNsPerItem(1000 * 50, 3, [&] { few.engine.RunFrames(50); }));
        }
        {
            World many(100000);
            large = std::min(large, BestNsPerItem(100000, 3, [&] { many.engine.RunFrame(); }));
        }
        callback = std::min(callback, BestNsPerItem(100000, 3, [&] {
                                for (auto& c : cbs) c();
                                benchmark::DoNotOptimize(counter);
                            }));
    }
    std::printf("ns per routine resume: %.2f at 1000, %.2f at 100000; heap callback: %.2f ns (ratio %.2f)\n",
                small, large, callback, large / callback);
    if (large > 5 * callback) {
        std::printf("BUDGET MISSED: resuming costs more than 5x a heap callback\n");
        ok = false;
    }
    if (large > 2.5 * small) {
        std::printf("BUDGET MISSED: cost per routine is not flat from 1,000 to 100,000\n");
        ok = false;
    }
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
