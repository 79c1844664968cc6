// Start-up of the real program, headless: `tinttown --headless` run as its own process on a data
// dir holding 0, 100, 1,000 and 10,000 city houses (every house type in the game's order), told to stop after
// its first frame (one fixed step of game time). The first frame is where the city rebuilds its street, so
// the figure covers process start, scene load, the start of the street's rebuild and the first frame, plus
// the quit and the exit after it (an upper bound of the time to the first frame). Each data dir is timed
// several times after a warm-up run and the median is quoted. Peak resident memory comes from the kernel's
// own accounting of the finished child, in runs of their own that go on past the first vault tick: the street
// comes in over the frames after the first and that tick completes it, so the figure is the peak of the whole
// street, not of its first frame. Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - with 100 stored houses, the median start-up to the first frame is under 50 ms;
//  - with 1,000 stored houses, the peak resident memory is under 40 MB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/city/city_manager.h"
#include "support/budget_main.h"
#include "support/figures.h"
#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {
constexpr const char* kStep = "0.016666666666666666";  // the default fixed step: one frame
constexpr int kRuns = 7;
constexpr int kMemoryRuns = 3;
// Game time past the first vault tick, which finishes any rebuild still under way: two frames more.
const std::string kRebuiltSeconds = std::to_string(CityManager::kVaultTickDelay + 2.0 / 60.0);

using Run = bench::ProgramRun;

// One run of the program on `dataDir` for `seconds` of game time, its output thrown away.
Run RunOnce(const std::string& dataDir, const char* seconds = kStep) {
    return bench::RunProgram(
        {TINTTOWN_BINARY, "--headless", "--data-dir", dataDir, "--seconds", seconds, "--dt", kStep});
}

using bench::FillDataDir;

// The run rebuilt the street: its log has the city's start-up line and no error line.
bool LogShowsStart(const std::string& dir) {
    const std::string log = bench::ReadLog(dir);
    return log.find("TotalSeconds: ") != std::string::npos && log.find("[error]") == std::string::npos;
}

void BM_StartUpWith100Houses(benchmark::State& state) {
    bench::ScratchDir dir("bench-startup");
    if (dir.path.empty() || !FillDataDir(dir.path.string(), 100)) {
        state.SkipWithError("no data dir");
        return;
    }
    for (auto _ : state)
        if (!RunOnce(dir.path.string()).ok) state.SkipWithError("tinttown failed");
}
BENCHMARK(BM_StartUpWith100Houses)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

bool CheckBudgets() {
    bench::Figures figures;
    for (int houses : {0, 100, 1000, 10000}) {
        bench::ScratchDir dir("bench-startup");
        const std::string path = dir.path.string();
        const std::string name = std::to_string(houses) + " stored houses";
        if (dir.path.empty() || !FillDataDir(path, houses)) {
            figures.Require("a data dir with " + name, false);
            continue;
        }
        RunOnce(path);  // warm-up: the program and resources into the page cache
        std::vector<double> wall, cpu, peak;
        bool ok = true;
        for (int i = 0; i < kRuns; ++i) {
            const Run r = RunOnce(path);
            ok = ok && r.ok;
            wall.push_back(r.wallMs);
            cpu.push_back(r.cpuMs);
        }
        for (int i = 0; i < kMemoryRuns; ++i) {
            const Run r = RunOnce(path, kRebuiltSeconds.c_str());
            ok = ok && r.ok;
            peak.push_back(r.peakMb);
        }
        figures.Require("tinttown --headless starts and ends cleanly with " + name,
                        ok && LogShowsStart(path));
        const std::string median = " (median of " + std::to_string(kRuns) + ")";
        if (houses == 100)
            figures.AtMost("headless start-up to the first frame, " + name + median, bench::Median(wall),
                           "ms", 50);
        else
            figures.Reported("headless start-up to the first frame, " + name + median, bench::Median(wall),
                             "ms");
        figures.Reported("  its CPU time (user + system)" + median, bench::Median(cpu), "ms");
        if (houses == 1000)
            figures.AtMost("peak resident memory, " + name + ", street rebuilt", bench::Largest(peak), "MB",
                           40);
        else
            figures.Reported("peak resident memory, " + name + ", street rebuilt", bench::Largest(peak),
                             "MB");
    }
    return figures.ok();
}
}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
