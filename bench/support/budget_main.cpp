/*
 * Runs the benchmarks before the budget callback, then lets either a missed budget or a failed
 * allocation self-check turn the exit code to 1.
 */
#include "support/budget_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/core/log.h"
#include "support/counting_allocator.h"

namespace bench {

int RunBenchmarksThenBudgets(int argc, char** argv, bool (*checkBudgets)()) {
    engine::Log::SetEchoToStderr(false);  // the game's log lines would bury the figures
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool counts = CountsEveryAllocationPath();
    // The callback stands left of && so its figures print even when the self-check failed.
    const bool ok = checkBudgets() && counts;
    std::printf(ok ? "budgets met\n" : "budgets missed\n");
    return ok ? 0 : 1;
}

}  // namespace bench
