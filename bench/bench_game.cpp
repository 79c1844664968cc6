// The game's own frame: Scenes/Main from the shipped resources, headless. Measures start-up
// (scene load until the first house is ready to paint) and the steady painting frame, with the
// preference store and analytics the game runs on (SQLite and JSON lines in a data dir, committed
// at the end of every frame as the program does) and, for comparison, with in-memory ones.
// Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - 600 steady painting frames allocate nothing at all (any path: new, malloc, SQLite's own),
//    with the file store and with the in-memory one;
//  - a steady painting frame costs under 1 ms of CPU (file store);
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
#include "support/scratch_dir.h"

using bench::AllocationCount;

namespace {
enum class Stores { OnFile, InMemory };

struct Game {
    bench::ScratchDir dataDir{"bench-game"};
    std::unique_ptr<engine::PrefStore> store;
    std::unique_ptr<engine::AnalyticsKit> analytics;
    std::unique_ptr<engine::ResourceLoader> loader;
    std::unique_ptr<engine::Engine> eng;
    engine::Connection commitHook;
    bool loaded = false;

    explicit Game(Stores stores = Stores::OnFile) {
        if (stores == Stores::OnFile) {
            store = engine::PrefStore::OpenFile(dataDir.path);
            analytics = engine::AnalyticsKit::OpenFile(dataDir.path);
        } else {
            store = engine::PrefStore::InMemory();
            analytics = engine::AnalyticsKit::InMemory();
        }
        engine::PrefStore::SetCurrent(store.get());
        engine::AnalyticsKit::SetCurrent(analytics.get());
        loader = std::make_unique<engine::ResourceLoader>(std::filesystem::path(TINTTOWN_RESOURCES_DIR));
        // As the program runs: a load hands over in a later frame, whatever the wall clock, so
        // the fixed-step frames here do not outrun the loader's worker.
        loader->SetHandOver(engine::ResourceLoader::HandOver::NextFrame);
        eng = std::make_unique<engine::Engine>();
        loader->AttachTo(*eng);
        // The program's frame transaction (app/session.cpp).
        commitHook = eng->AddPhaseHook(engine::FramePhase::Commit, [s = store.get()] { s->Commit(); });
        loaded = engine::SceneLoader::Load("Scenes/Main", eng->scene(), *loader).loaded;
    }
    ~Game() {
        eng.reset();
        store->Commit();
        engine::PrefStore::SetCurrent(nullptr);
        engine::AnalyticsKit::SetCurrent(nullptr);
    }
    bool persistent() const { return store->IsPersistent(); }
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

// Arg 0: the stores on file, as the program runs; 1: in memory.
void BM_PaintingFrame(benchmark::State& state) {
    Game g(state.range(0) == 0 ? Stores::OnFile : Stores::InMemory);
    if (!g.loaded || !g.RunUntilPainting()) {
        state.SkipWithError("Scenes/Main did not reach the painting phase");
        return;
    }
    for (auto _ : state) g.eng->RunFrame();
}
BENCHMARK(BM_PaintingFrame)->ArgName("inMemory")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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

// 600 steady painting frames: their total allocations and wall time.
struct PaintingFigures {
    bool reached = false;
    bool persistent = false;
    long long allocations = 0;
    double msPerFrame = 0;
    unsigned long long statements = 0;  // SQLite statements the frames ran
    long long writingAllocations = 0;   // over kWritingFrames frames that each commit one changed key
};
constexpr int kWritingFrames = 60;

PaintingFigures MeasurePainting(Stores stores) {
    constexpr int kFrames = 600;
    PaintingFigures f;
    Game g(stores);
    if (!g.loaded || !g.RunUntilPainting()) return f;
    f.reached = true;
    f.persistent = g.persistent();
    const auto statements = g.store->StatementsRun();
    {
        AllocationCount count;
        f.msPerFrame = CpuMs([&] { g.eng->RunFrames(kFrames); }) / kFrames;
        f.allocations = count.made();
    }
    f.statements = g.store->StatementsRun() - statements;
    // Not a steady frame: one that commits a changed balance, as a purchase or a collect does.
    AllocationCount writing;
    for (int i = 0; i < kWritingFrames; ++i) {
        g.store->SetInt("BENCH_BALANCE", i);
        g.eng->RunFrame();
    }
    f.writingAllocations = writing.made();
    return f;
}

bool CheckBudgets() {
    bool ok = true;
    double startup = 1e9;
    for (int i = 0; i < 3; ++i)
        startup = std::min(startup, CpuMs([] {
                               Game g;
                               g.RunUntilPainting();
                           }));
    std::printf("start-up to painting: %.1f ms (budget 500 ms)\n", startup);
    if (startup > 500) {
        std::printf("BUDGET MISSED: start-up costs more than 500 ms\n");
        ok = false;
    }
    for (Stores stores : {Stores::OnFile, Stores::InMemory}) {
        const char* name = stores == Stores::OnFile ? "stores on file" : "in-memory stores";
        PaintingFigures f = MeasurePainting(stores);
        if (!f.reached) {
            std::printf("BUDGET MISSED: Scenes/Main did not reach the painting phase (%s)\n", name);
            ok = false;
            continue;
        }
        if (stores == Stores::OnFile && !f.persistent) {
            std::printf("BUDGET MISSED: the file store could not be opened; it fell back to memory\n");
            ok = false;
        }
        std::printf(
            "painting frame, %s: %.3f ms (budget 1 ms), %lld allocations over 600 frames (budget 0), %llu "
            "SQLite statements\n",
            name, f.msPerFrame, f.allocations, f.statements);
        std::printf(
            "  (reported, not budgeted) %d frames each committing one changed key: %lld allocations\n",
            kWritingFrames, f.writingAllocations);
        if (f.allocations != 0) {
            std::printf("BUDGET MISSED: the painting frame allocates (%s)\n", name);
            ok = false;
        }
        if (f.msPerFrame > 1.0) {
            std::printf("BUDGET MISSED: the painting frame costs more than 1 ms (%s)\n", name);
            ok = false;
        }
    }
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
