// The game in a window (needs a display: scripts/perf_report.sh runs it under Xvfb, where GL is
// Mesa's software rasterizer, so GPU times are CPU work on another thread and only compare
// with each other):
//  - start-up to the first frame presented: `tinttown --data-dir D --seconds <one step>` as its
//    own process, which opens the window, draws and swaps its first frame and quits; 0, 100 and
//    1,000 stored houses, the median of several runs after a warm-up, with the peak resident
//    memory of the finished child (an upper bound: the quit and exit are included);
//  - draw calls, the meshes the render list keeps, and GPU time per frame (GL_TIME_ELAPSED
//    around the whole frame) in the paint view and in the city view with 100 and 1,000 houses,
//    the game running in-process with the desktop runtime over it.
//  - the same start-up beside a bare SDL window with a GL context (bare/bare_gl_window: video,
//    window, context, one cleared frame swapped, exit), run in turn with the game's, 0 stored
//    houses, `--seconds 0` (quit after the first frame); the median of the pairs' ratios;
//  - the window at rest in the paint view: the program's CPU time (user + system, all threads:
//    under Xvfb the GL rasterizer's too) per second of wall time, from a short and a long run
//    of the same data dir, so that start-up and exit drop out of the difference.
// Budgets (checked after the benchmarks; exit 1 when missed): with the camera on the same stretch
// of street, the city of 1,000 houses costs at most 1.25 times the draw calls of the city of
// 100 (culling leaves out what the camera does not see, batching joins what shares a material
// and a mesh), and the same for the meshes listed; the start-up to the first presented frame is
// at most twice the bare window's; the window at rest uses at most 0.3 s of CPU a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/desktop_app.h"
#include "desktop/desktop_runtime.h"
#include "desktop/gl/gl_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_list.h"
#include "support/budget_main.h"
#include "support/figures.h"
#include "support/main_scene.h"
#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {
constexpr const char* kStep = "0.016666666666666666";  // the default fixed step: one frame
constexpr double kStepSeconds = 1.0 / 60.0;
constexpr int kStartRuns = 5;
constexpr int kFrames = 120;
constexpr int kPairs = 7;
constexpr int kRestPairs = 2;
// Seconds of the short and the long run at rest: the house's arrival and the camera's framing
// are over and the window has settled to its resting rate before the short run ends.
constexpr const char* kRestShort = "8";
constexpr const char* kRestLong = "14";

using Run = bench::ProgramRun;

Run StartOnce(const std::string& dataDir) {
    return bench::RunProgram({TINTTOWN_BINARY, "--data-dir", dataDir, "--seconds", kStep});
}

using bench::FillDataDir;

bool LogHasWindow(const std::string& dir) {
    const std::string log = bench::ReadLog(dir);
    return log.find("Window open: ") != std::string::npos && log.find("[error]") == std::string::npos;
}

void StartUps(bench::Figures& figures) {
    for (int houses : {0, 100, 1000, 10000}) {
        bench::ScratchDir dir("bench-window");
        const std::string path = dir.path.string();
        const std::string name = std::to_string(houses) + " stored houses";
        if (dir.path.empty() || !FillDataDir(path, houses)) {
            figures.Require("a data dir with " + name, false);
            continue;
        }
        StartOnce(path);  // warm-up: the program, the GL driver and resources into the page cache
        std::vector<double> wall, peak;
        bool ok = true;
        for (int i = 0; i < kStartRuns; ++i) {
            const Run r = StartOnce(path);
            ok = ok && r.ok;
            wall.push_back(r.wallMs);
            peak.push_back(r.peakMb);
        }
        figures.Require("tinttown opens its window and ends cleanly with " + name, ok && LogHasWindow(path));
        figures.Reported("window start-up to the first frame presented, " + name + " (median of " +
                             std::to_string(kStartRuns) + ")",
                         bench::Median(wall), "ms");
        figures.Reported("  peak resident memory in the window, " + name, bench::Largest(peak), "MB");
    }
}

// The game's start-up to its first presented frame against the bare window's, run in turn.
void AgainstABareWindow(bench::Figures& figures) {
    bench::ScratchDir dir("bench-window");
    if (dir.path.empty()) return figures.Require("a data dir for the start-up pairs", false);
    const std::vector<std::string> game = {TINTTOWN_BINARY, "--data-dir", dir.path.string(), "--seconds",
                                           "0"};
    const std::vector<std::string> bare = {TINTTOWN_BARE_WINDOW};
    bench::RunProgram(game);  // warm-up of both: programs, libraries and the GL driver in the page cache
    bench::RunProgram(bare);
    std::vector<double> gameMs, bareMs, ratios;
    bool ok = true;
    for (int i = 0; i < kPairs; ++i) {
        const Run g = bench::RunProgram(game);
        const Run b = bench::RunProgram(bare);
        ok = ok && g.ok && b.ok;
        gameMs.push_back(g.wallMs);
        bareMs.push_back(b.wallMs);
        ratios.push_back(g.wallMs / std::max(b.wallMs, 1e-3));
    }
    figures.Require("the game and the bare window each show a frame and end cleanly", ok);
    const std::string of = " (median of " + std::to_string(kPairs) + ", run in turn)";
    figures.Reported("window start-up to the first frame presented, 0 stored houses, quit at once" + of,
                     bench::Median(gameMs), "ms");
    figures.Reported("bare SDL window with a GL context to its first frame presented" + of,
                     bench::Median(bareMs), "ms");
    figures.AtMost(
        "window start-up to the first frame presented over the bare window's (median of the pairs)",
        bench::Median(ratios), "x", 2.0);
}

// The program in its window, left alone in the paint view: CPU per second of wall time, from the
// difference between a short and a long run (start-up, the first frames and exit drop out).
void AtRest(bench::Figures& figures) {
    bench::ScratchDir dir("bench-window");
    if (dir.path.empty()) return figures.Require("a data dir for the window at rest", false);
    auto run = [&](const char* seconds) {
        return bench::RunProgram({TINTTOWN_BINARY, "--data-dir", dir.path.string(), "--seconds", seconds});
    };
    std::vector<double> perSecond;
    bool ok = true;
    for (int i = 0; i < kRestPairs; ++i) {
        const Run shortRun = run(kRestShort);
        const Run longRun = run(kRestLong);
        ok = ok && shortRun.ok && longRun.ok && longRun.wallMs > shortRun.wallMs;
        if (longRun.wallMs > shortRun.wallMs)
            perSecond.push_back((longRun.cpuMs - shortRun.cpuMs) / (longRun.wallMs - shortRun.wallMs));
    }
    figures.Require("the window runs at rest and ends cleanly", ok && !perSecond.empty());
    if (!perSecond.empty())
        figures.AtMost(
            "window at rest in the paint view, CPU seconds per second of wall time (all threads, "
            "median of " +
                std::to_string(perSecond.size()) + ")",
            bench::Median(perSecond), "s", 0.3);
}

struct ViewFigures {
    double drawCalls = 0;  // median per frame
    double meshDraws = 0;  // median of the render list's mesh draws per frame
    double gpuMs = -1;     // median of the GPU times that came back
    double cpuMs = 0;      // median of the main thread's CPU per frame, draw submission included
    double buildMs = 0;    // median CPU of building the frame's render list alone
    int gpuSamples = 0;
};

ViewFigures Measure(desktop::DesktopRuntime& runtime, engine::Engine& eng) {
    std::vector<double> calls, meshes, gpu, cpu, build;
    engine::RenderFrame frame;
    long long seen = runtime.renderer().gpuSamples();
    for (int i = 0; i < kFrames; ++i) {
        runtime.ProcessEvents();
        const double c0 = bench::ThreadCpuMs();
        runtime.Frame(kStepSeconds);
        cpu.push_back(bench::ThreadCpuMs() - c0);
        calls.push_back(runtime.renderer().drawCalls());
        meshes.push_back(double(engine::RenderSystem::lastFrame().draws.size()));
        // The render list on its own, as the frame just built it.
        const double b0 = bench::ThreadCpuMs();
        engine::BuildRenderFrame(eng.scene(), engine::Camera::main(), frame);
        build.push_back(bench::ThreadCpuMs() - b0);
        if (runtime.renderer().gpuSamples() != seen) {
            seen = runtime.renderer().gpuSamples();
            gpu.push_back(runtime.renderer().gpuMs());
        }
    }
    ViewFigures f;
    f.drawCalls = bench::Median(calls);
    f.meshDraws = bench::Median(meshes);
    f.gpuMs = gpu.empty() ? -1 : bench::Median(gpu);
    f.cpuMs = bench::Median(cpu);
    f.buildMs = bench::Median(build);
    f.gpuSamples = int(gpu.size());
    return f;
}

void Print(bench::Figures& figures, const std::string& name, const ViewFigures& v) {
    const std::string median = " (median of " + std::to_string(kFrames) + " frames)";
    figures.Reported(name + ": draw calls per frame" + median, v.drawCalls, "calls");
    figures.Reported(name + ": meshes the render list keeps per frame" + median, v.meshDraws, "draws");
    figures.Require(name + ": GPU timer results came back", v.gpuSamples > 0);
    if (v.gpuSamples > 0)
        figures.Reported(name + ": GPU time per frame (median of " + std::to_string(v.gpuSamples) + ")",
                         v.gpuMs, "ms");
    figures.Reported(name + ": main-thread CPU per frame, draw submission included" + median, v.cpuMs, "ms");
    figures.Reported(name + ":   of which the render list's build" + median, v.buildMs, "ms");
}

// The paint view (0 houses) or the city view of a street of `houses`.
bool InWindow(bench::Figures& figures, int houses, ViewFigures* city) {
    bench::MainScene game(houses);
    desktop::DesktopOptions options;
    options.vsync = false;
    options.audio = false;
    desktop::DesktopRuntime runtime;
    std::string why;
    if (!game.loaded() || !runtime.Init(game.engine(), options, &why)) {
        std::printf("the window or the scene did not open: %s\n", why.c_str());
        figures.Require("the game in a window with " + std::to_string(houses) + " houses", false);
        return false;
    }
    const bool painting = game.RunUntilPainting();
    figures.Require("the window reaches the paint view", painting);
    if (houses == 0) {
        if (painting) Print(figures, "paint view", Measure(runtime, game.engine()));
    } else {
        const std::string name = "city view, street of " + std::to_string(houses) + " houses";
        const bool shown = painting && game.ShowCity();
        figures.Require(name + ": shows", shown);
        if (shown) {
            *city = Measure(runtime, game.engine());
            Print(figures, name, *city);
        }
    }
    runtime.Shutdown();
    return true;
}

bool CheckBudgets() {
    bench::Figures figures;
    std::string why;
    if (!desktop::DesktopAvailable(&why)) {
        std::printf("no display: %s (run under xvfb-run)\n", why.c_str());
        figures.Require("a display for the window", false);
        return figures.ok();
    }
    StartUps(figures);
    AgainstABareWindow(figures);
    AtRest(figures);
    ViewFigures none, city100, city1000;
    InWindow(figures, 0, &none);
    const bool have100 = InWindow(figures, 100, &city100) && city100.drawCalls > 0;
    const bool have1000 = InWindow(figures, 1000, &city1000) && city1000.drawCalls > 0;
    if (have100 && have1000) {
        figures.AtMost("city draw calls, 1000 houses over 100 houses, the same view",
                       city1000.drawCalls / city100.drawCalls, "x", 1.25);
        figures.AtMost("city meshes listed, 1000 houses over 100 houses, the same view",
                       city1000.meshDraws / std::max(1.0, city100.meshDraws), "x", 1.25);
    }
    return figures.ok();
}

// A frame of the city of 100 or 1,000 houses in the window, for the library's own timing.
void BM_CityFrameInWindow(benchmark::State& state) {
    std::string why;
    if (!desktop::DesktopAvailable(&why)) {
        state.SkipWithError("no display");
        return;
    }
    bench::MainScene game(int(state.range(0)));
    desktop::DesktopOptions options;
    options.vsync = false;
    options.audio = false;
    desktop::DesktopRuntime runtime;
    if (!game.loaded() || !runtime.Init(game.engine(), options, &why) || !game.RunUntilPainting() ||
        !game.ShowCity()) {
        state.SkipWithError("the city view did not show");
        return;
    }
    for (auto _ : state) {
        runtime.ProcessEvents();
        runtime.Frame(kStepSeconds);
    }
    runtime.Shutdown();
}
BENCHMARK(BM_CityFrameInWindow)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(60);
}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
