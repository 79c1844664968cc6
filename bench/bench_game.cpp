// The game's own frame: Scenes/Main from the shipped resources, headless. Measures start-up
// (scene load until the first house is ready to paint) and the steady painting frame.
// Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - a steady painting frame allocates nothing;
//  - a steady painting frame costs under 1 ms of CPU;
//  - start-up (load, spawn, first selection) costs under 500 ms of CPU.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "game/makeover/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/resource_loader.h"
#include "platform/data/scene_loader.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"

#include "support/budget_main.h"
#include "support/counting_allocator.h"

using bench::allocations;

namespace {
struct Game {
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::InMemory();
    std::unique_ptr<engine::AnalyticsKit> analytics = engine::AnalyticsKit::InMemory();
    std::unique_ptr<engine::ResourceLoader> loader;
    std::unique_ptr<engine::Engine> eng;
    bool loaded = false;

    Game() {
        engine::PrefStore::SetCurrent(store.get());
        engine::AnalyticsKit::SetCurrent(analytics.get());
        loader = std::make_unique<engine::ResourceLoader>(std::filesystem::path(TINTTOWN_SOURCE_DIR) / "resources");
        eng = std::make_unique<engine::Engine>();
        loader->AttachTo(*eng);
        loaded = engine::SceneLoader::Load("Scenes/Main", eng->scene(), *loader).loaded;
    }
    ~Game() {
        eng.reset();
        engine::PrefStore::SetCurrent(nullptr);
        engine::AnalyticsKit::SetCurrent(nullptr);
    }
    // Frames until the level flow has an object selected (the house spawned, the panel shown).
    bool RunUntilPainting(int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames; ++i) {
            eng->RunFrame();
            auto* level = LevelManager::Instance.get();
            if (level && level->GetCurrentSelectedObject() && level->GetSelectedObjectIndex() >= 0) {
                eng->RunFor(3.0);  // let the camera framing and panel animations settle
                return true;
            }
        }
        return false;
    }
};

void BM_PaintingFrame(benchmark::State& state) {
    Game g;
    if (!g.loaded || !g.RunUntilPainting()) {
        state.SkipWithError("Scenes/Main did not reach the painting phase");
        return;
    }
    for (auto _ : state) g.eng->RunFrame();
}
BENCHMARK(BM_PaintingFrame)->Unit(benchmark::kMicrosecond);

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        Game g;
        if (!g.loaded || !g.RunUntilPainting()) {
            state.SkipWithError("Scenes/Main did not reach the painting phase");
            return;
        }
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

double CpuMs(std::function<void()> f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool CheckBudgets() {
    bool ok = true;
    double startup = 1e9;
    for (int i = 0; i < 3; ++i)
        startup = std::min(startup, CpuMs([] {
                               Game g;
                               g.RunUntilPainting();
                           }));
    Game g;
    if (!g.loaded || !g.RunUntilPainting()) {
        std::printf("BUDGET MISSED: Scenes/Main did not reach the painting phase\n");
        return false;
    }
    long long before = allocations.load();
    constexpr int kFrames = 600;
    double ms = CpuMs([&] { g.eng->RunFrames(kFrames); });
    long long perFrame = (allocations.load() - before) / kFrames;
    std::printf("start-up to painting: %.1f ms; painting frame: %.3f ms, %lld allocations per frame\n", startup,
                ms / kFrames, perFrame);
    if (perFrame != 0) {
        std::printf("BUDGET MISSED: the painting frame allocates\n");
        ok = false;
    }
    if (ms / kFrames > 1.0) {
        std::printf("BUDGET MISSED: the painting frame costs more than 1 ms\n");
        ok = false;
    }
    if (startup > 500) {
        std::printf("BUDGET MISSED: start-up costs more than 500 ms\n");
        ok = false;
    }
    return ok;
}
}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets); }
