// The preference store's commit at the end of a frame, on a file (SQLite, WAL, the flush to the
// disk left to the store's helper thread, as the program runs it), for frames that changed 1, 100
// and 1,000 keys of a store that holds a street of 1,000 houses (7,000 keys): one purchase, a
// hundred vaults, a thousand vaults. Each size is committed 30 times; the figure is the median
// frame's commit (wall clock and the main thread's CPU), with the largest and the allocations
// (the helper thread's included) reported beside it.
// Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - a commit of 1 changed key costs at most 1 ms (median, wall clock);
//  - a commit of 1,000 changed keys costs at most 2 ms of CPU (median): the street's tick frame
//    carries it and has 2 ms in all (bench_frames).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/services/pref_store.h"
#include "support/budget_main.h"
#include "support/counting_allocator.h"
#include "support/figures.h"
#include "support/scratch_dir.h"
#include "support/street_store.h"

namespace {
constexpr int kHouses = 1000;
constexpr int kRounds = 30;

// Keys rewritten as the vault tick rewrites them; the texts are made before the count starts.
struct Changes {
    std::vector<std::string> keys, values[2];
    explicit Changes(int n) {
        for (int i = 0; i < n; ++i) {
            keys.push_back("SPOT_" + std::to_string(i) + "HOUSE");
            for (int v = 0; v < 2; ++v)
                values[v].push_back(std::to_string(i + 1) + ",House_" + std::to_string(i % 2) + "_Low," +
                                    std::to_string(v + 1) + ".5,-1");
        }
    }
    void Apply(engine::PrefStore& store, int round) const {
        for (size_t i = 0; i < keys.size(); ++i) store.SetString(keys[i], values[round % 2][i]);
    }
};

void BM_Commit(benchmark::State& state) {
    bench::ScratchDir dir("bench-commit");
    auto store = engine::PrefStore::OpenFile(dir.path);
    bench::StoreStreet(*store, kHouses);
    store->Commit();
    const Changes changes(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changes.Apply(*store, round++);
        state.ResumeTiming();
        store->Commit();
    }
}
BENCHMARK(BM_Commit)
    ->ArgName("keys")
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

bool CheckBudgets() {
    bench::Figures figures;
    bench::ScratchDir dir("bench-commit");
    auto store = engine::PrefStore::OpenFile(dir.path);
    figures.Require("the store opens on a file", store->IsPersistent());
    bench::StoreStreet(*store, kHouses);
    figures.Require("the street commits", store->Commit());
    for (int n : {1, 100, 1000}) {
        const Changes changes(n);
        std::vector<double> wall, cpu;
        long long allocations = 0;
        bool committed = true;
        for (int r = 0; r < kRounds; ++r) {
            changes.Apply(*store, r);
            bench::AllocationCount count;
            const double w0 = bench::WallMs(), c0 = bench::ThreadCpuMs();
            committed = store->Commit() && committed;
            cpu.push_back(bench::ThreadCpuMs() - c0);
            wall.push_back(bench::WallMs() - w0);
            allocations += count.made();
        }
        const std::string name =
            "store commit of " + std::to_string(n) + " changed key" + (n == 1 ? "" : "s");
        figures.Require(name + " succeeds", committed);
        if (n == 1)
            figures.AtMost(name + ", wall (median of 30)", bench::Median(wall), "ms", 1.0);
        else
            figures.Reported(name + ", wall (median of 30)", bench::Median(wall), "ms");
        if (n == 1000)
            figures.AtMost(name + ", CPU (median of 30)", bench::Median(cpu), "ms", 2.0);
        else
            figures.Reported(name + ", CPU (median of 30)", bench::Median(cpu), "ms");
        figures.Reported("  the slowest, wall", bench::Largest(wall), "ms");
        figures.Reported("  heap allocations per commit", static_cast<double>(allocations) / kRounds,
                         "allocations");
    }
    return figures.ok();
}
}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
