// Start-up of the real program, headless: `tinttown --headless` run as its own process on a data
// dir holding 0, 100, 1,000 and 10,000 city houses (every house type in the game's order), told to
// stop after its first frame (one fixed step of game time). The figure covers process start, scene
// load, the start of the street's rebuild and the first frame, plus the quit and the exit after it
// (an upper bound of the time to the first frame). Each data dir is timed several times after a
// warm-up run and the median is quoted. Peak resident memory comes from the kernel's own
// accounting of the finished child, in runs of their own that go on until the street is built (its
// houses come in a batch a frame) and past the first vault tick, so it is the peak of the whole
// street, not of its first frame; those runs' CPU time is the start-up to the street built.
// Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - with 100 stored houses, the median start-up to the first frame is under 35 ms; with 10,000
//    under 60 ms, and to the street built under 500 ms of CPU;
//  - with 1,000 stored houses, the peak resident memory is under 40 MB; with 10,000 under 100 MB;
//    what a stored house adds to the peak, (peak with 10,000 - peak with none) / 10,000, under 8 KB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
// Game time until a street of `houses` is built (a batch of houses a frame) and past its first
// vault tick, two frames more.
std::string RebuiltSeconds(int houses) {
    const double frames = static_cast<double>(houses / CityManager::kHousesRebuiltPerFrame + 2);
    return std::to_string(std::max(frames / 60.0, static_cast<double>(CityManager::kVaultTickDelay)) +
                          2.0 / 60.0);
}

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
    double emptyPeak = 0, streetPeak = 0;  // MB with no stored house and with 10,000
    for (int houses : {0, 100, 1000, 10000}) {
        bench::ScratchDir dir("bench-startup");
        const std::string path = dir.path.string();
        const std::string name = std::to_string(houses) + " stored houses";
        if (dir.path.empty() || !FillDataDir(path, houses)) {
            figures.Require("a data dir with " + name, false);
            continue;
        }
        RunOnce(path);  // warm-up: the program and resources into the page cache
        std::vector<double> wall, cpu, peak, builtCpu;
        bool ok = true;
        for (int i = 0; i < kRuns; ++i) {
            const Run r = RunOnce(path);
            ok = ok && r.ok;
            wall.push_back(r.wallMs);
            cpu.push_back(r.cpuMs);
        }
        for (int i = 0; i < kMemoryRuns; ++i) {
            const Run r = RunOnce(path, RebuiltSeconds(houses).c_str());
            ok = ok && r.ok;
            peak.push_back(r.peakMb);
            builtCpu.push_back(r.cpuMs);
        }
        figures.Require("tinttown --headless starts and ends cleanly with " + name,
                        ok && LogShowsStart(path));
        const std::string median = " (median of " + std::to_string(kRuns) + ")";
        if (houses == 100 || houses == 10000)
            figures.AtMost("headless start-up to the first frame, " + name + median, bench::Median(wall),
                           "ms", houses == 100 ? 35 : 60);
        else
            figures.Reported("headless start-up to the first frame, " + name + median, bench::Median(wall),
                             "ms");
        figures.Reported("  its CPU time (user + system)" + median, bench::Median(cpu), "ms");
        const std::string built = "headless start-up to the street built and its first vault tick, " + name +
                                  ", CPU time (user + system, median of " + std::to_string(kMemoryRuns) + ")";
        if (houses == 10000)
            figures.AtMost(built, bench::Median(builtCpu), "ms", 500);
        else
            figures.Reported(built, bench::Median(builtCpu), "ms");
        if (houses == 1000 || houses == 10000)
            figures.AtMost("peak resident memory, " + name + ", street rebuilt", bench::Largest(peak), "MB",
                           houses == 1000 ? 40 : 100);
        else
            figures.Reported("peak resident memory, " + name + ", street rebuilt", bench::Largest(peak),
                             "MB");
        if (houses == 0) emptyPeak = bench::Largest(peak);
        if (houses == 10000) streetPeak = bench::Largest(peak);
    }
    figures.AtMost("peak resident memory per stored house, (10000 houses - none) / 10000",
                   (streetPeak - emptyPeak) * 1024.0 / 10000.0, "KB", 8);
    return figures.ok();
}
}  // namespace

int main(int argc, char** argv) {
    // `bench_startup --fill DIR N` only writes the street of N houses into DIR, for profiling
    // the program on it (perf record -- tinttown --headless --data-dir DIR ...).
    if (argc == 4 && std::string(argv[1]) == "--fill")
        return FillDataDir(argv[2], std::atoi(argv[3])) ? 0 : 1;
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
