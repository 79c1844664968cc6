// The street at scale: Scenes/Main from the shipped resources, headless, with 1,000 houses
// stored (their spot records and choices). Measures start-up (scene load until the frames from
// the first have rebuilt the street) and the frame of a vault tick, which advances every vault and
// rewrites a batch of their records; the tick frame is also measured with the store on a file,
// commit included.
// Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - once the street is loaded, a tick frame allocates nothing (the store kept in memory);
//  - a tick frame with its store writes costs under 3 ms (the fastest of 20; the aim is 2 ms);
//  - start-up with 1,000 houses costs under 5 s of CPU.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/city/city_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/resource_loader.h"
#include "platform/data/scene_loader.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"
#include "support/budget_main.h"
#include "support/counting_allocator.h"
#include "support/street_store.h"

namespace fs = std::filesystem;

namespace {
constexpr int kHouses = 1000;

struct Street {
    std::unique_ptr<engine::PrefStore> store;
    std::unique_ptr<engine::AnalyticsKit> analytics = engine::AnalyticsKit::InMemory();
    std::unique_ptr<engine::ResourceLoader> loader;
    std::unique_ptr<engine::Engine> eng;
    bool loaded = false;

    explicit Street(std::unique_ptr<engine::PrefStore> s) : store(std::move(s)) {
        engine::PrefStore::SetCurrent(store.get());
        engine::AnalyticsKit::SetCurrent(analytics.get());
        loader = std::make_unique<engine::ResourceLoader>(fs::path(TINTTOWN_RESOURCES_DIR));
        eng = std::make_unique<engine::Engine>();
        loader->AttachTo(*eng);
    }
    // Load and the frames until the street is rebuilt (a batch of houses a frame from the first).
    bool Start() {
        loaded = engine::SceneLoader::Load("Scenes/Main", eng->scene(), *loader).loaded;
        if (!loaded) return false;
        eng->RunFrame();
        CityManager* city = CityManager::Instance.get();
        for (int i = 0; i < 600 && city && city->Rebuilding(); ++i) eng->RunFrame();
        return city && city->OccupiedSpots() == kHouses && city->HouseAt(kHouses - 1);
    }
    ~Street() {
        eng.reset();
        engine::PrefStore::SetCurrent(nullptr);
        engine::AnalyticsKit::SetCurrent(nullptr);
    }
    // Runs to just before the next tick (ticks come every 60 frames at the default step).
    void ToBeforeTick() {
        const float v = CityManager::Instance->Vault(0);
        for (int i = 0; i < 120 && CityManager::Instance->Vault(0) == v; ++i) eng->RunFrame();
        eng->RunFrames(59);
    }
};

std::unique_ptr<engine::PrefStore> MemoryStreet() {
    auto s = engine::PrefStore::InMemory();
    bench::StoreStreet(*s, kHouses);
    return s;
}

double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_StartUpWith1000Houses(benchmark::State& state) {
    engine::LogCapture quiet;
    for (auto _ : state) {
        Street s(MemoryStreet());
        if (!s.Start()) state.SkipWithError("the street did not load its 1,000 houses");
    }
}
BENCHMARK(BM_StartUpWith1000Houses)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_VaultTickFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    Street s(MemoryStreet());
    if (!s.Start()) {
        state.SkipWithError("the street did not load its 1,000 houses");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.ToBeforeTick();
        state.ResumeTiming();
        s.eng->RunFrame();
    }
}
BENCHMARK(BM_VaultTickFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

struct TickFigures {
    double minMs = 0, medianMs = 0, maxMs = 0;
    long long allocations = 0;
    double plainFrameMs = 0;
};

TickFigures MeasureTicks(Street& s, int ticks) {
    TickFigures f;
    std::vector<double> times;
    times.reserve(ticks);  // the count below must see the frame's allocations only
    s.eng->RunFor(10.0);   // the level's house spawns and is framed meanwhile: let it settle
    // Ticks rewrite the records a batch at a time: warm up until each was rewritten once (the
    // first rewrite of a record may grow its text and meets its key for the first time).
    for (int t = 0; t <= kHouses / CityManager::kRecordsPerTick; ++t) {
        s.ToBeforeTick();
        s.eng->RunFrame();
    }
    for (int i = 0; i < ticks; ++i) {
        s.ToBeforeTick();
        double ms = 0;
        {
            bench::AllocationCount count;
            auto t0 = std::chrono::steady_clock::now();
            s.eng->RunFrame();
            ms = Ms(t0);
            f.allocations += count.made();
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    f.minMs = times.front();
    f.medianMs = times[times.size() / 2];
    f.maxMs = times.back();
    auto t0 = std::chrono::steady_clock::now();
    s.eng->RunFrames(30);
    f.plainFrameMs = Ms(t0) / 30;
    return f;
}

bool CheckBudgets() {
    engine::LogCapture quiet;
    bool ok = true;
    double startup = 1e9;
    TickFigures memory;
    {
        auto t0 = std::chrono::steady_clock::now();
        Street s(MemoryStreet());
        if (!s.Start()) {
            std::printf("BUDGET MISSED: the street did not load its 1,000 houses\n");
            return false;
        }
        startup = Ms(t0);
        memory = MeasureTicks(s, 20);
    }
    TickFigures file;
    const fs::path dir = fs::temp_directory_path() / ("tinttown-bench-city-" + std::to_string(::getpid()));
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
        auto store = engine::PrefStore::OpenFile(dir);
        bench::StoreStreet(*store, kHouses);
        store->Commit();
        Street s(std::move(store));
        if (s.Start()) file = MeasureTicks(s, 20);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);

    std::printf("start-up with %d houses: %.0f ms\n", kHouses, startup);
    std::printf(
        "vault tick frame, store in memory: fastest %.3f ms, median %.3f ms, max %.3f ms, %lld allocations "
        "in 20 ticks (a frame without a tick: %.3f ms)\n",
        memory.minMs, memory.medianMs, memory.maxMs, memory.allocations, memory.plainFrameMs);
    std::printf(
        "vault tick frame, store on a file (commit of %d records): fastest %.3f ms, median %.3f ms, "
        "max %.3f ms\n",
        CityManager::kRecordsPerTick, file.minMs, file.medianMs, file.maxMs);
    if (memory.allocations != 0) {
        std::printf("BUDGET MISSED: a vault tick allocates once the street is loaded\n");
        ok = false;
    }
    // The fastest of 20 ticks: this machine's neighbours make single frames slow now and then.
    if (memory.minMs > 3.0) {
        std::printf("BUDGET MISSED: the fastest vault tick frame costs more than 3 ms\n");
        ok = false;
    }
    if (startup > 5000) {
        std::printf("BUDGET MISSED: start-up with %d houses costs more than 5 s\n", kHouses);
        ok = false;
    }
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
