// Main-thread stalls while things load, in Scenes/Main with loads handed over as in the window
// (as soon as the worker thread has read and decoded them; the frames go on meanwhile):
//  - the level's house template, loaded asynchronously from the first frame until the house is
//    ready to paint (reading, decoding, the hand-over, building the house and its first skins);
//  - the textures and materials of the house's choices, each previewed once with the loader's
//    cache emptied, until every load has been handed over;
//  - the street's rebuild at start with 0, 100, 1,000 and 10,000 stored houses, from the first
//    frame until every house stands on its spot and the first vault tick has run.
// A stall is the longest frame on the wall clock. Each load is run 5 times and the smallest of
// the 5 longest frames is quoted: a stall the code causes shows in every run, one the machine's
// neighbours cause does not. The main thread's CPU in that frame is reported beside it.
// Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - no frame over 1.5 ms while the house template loads asynchronously, none over 0.25 ms while
//    the textures do (within a few times what they measure, so a regression shows);
//  - no frame over 8 ms of main-thread CPU from the start until a street of 10,000 houses is
//    built and its first vault tick has run (the smallest of 3 runs' most).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/city/city_manager.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/level_manager.h"
#include "platform/core/time.h"
#include "platform/data/resource_loader.h"
#include "support/budget_main.h"
#include "support/figures.h"
#include "support/main_scene.h"

using bench::MainScene;

namespace {
constexpr int kRuns = 5;

struct Longest {
    double wallMs = 0, cpuMs = 0;
    int frames = 0;
    bool reached = false;
    double mostCpuMs = 0;  // the frame with the most main-thread CPU, which neighbours cannot inflate
};

// Runs frames while `more` holds (for at most `limitMs` of wall clock: the worker reads in real
// time, however fast the frames go), keeping the longest on the wall clock.
template <class More>
Longest LongestFrame(engine::Engine& eng, double limitMs, More more) {
    Longest l;
    const double end = bench::WallMs() + limitMs;
    while (bench::WallMs() < end && more()) {
        const double w0 = bench::WallMs(), c0 = bench::ThreadCpuMs();
        eng.RunFrame();
        const double w = bench::WallMs() - w0, c = bench::ThreadCpuMs() - c0;
        if (w > l.wallMs) l = {w, c, l.frames, l.reached, l.mostCpuMs};
        l.mostCpuMs = std::max(l.mostCpuMs, c);
        ++l.frames;
    }
    return l;
}

bool Painting() {
    LevelManager* level = LevelManager::Instance.get();
    return level && level->GetCurrentSelectedObject() && level->GetSelectedObjectIndex() >= 0;
}

// The first frame starts the house's load; the stall is measured from the second on.
Longest HouseLoad() {
    MainScene game(0, true);
    if (!game.loaded()) return {};
    game.engine().RunFrame();
    Longest l = LongestFrame(game.engine(), 10000, [] { return !Painting(); });
    l.reached = Painting();
    return l;
}

// Every choice of the selected object previewed once, its assets loaded afresh.
Longest ChoiceLoads() {
    MainScene game(0, true);
    if (!game.loaded()) return {};
    LongestFrame(game.engine(), 10000, [] { return !Painting(); });
    if (!Painting()) return {};
    game.engine().RunFor(3.0);
    CustomizableObject* object = LevelManager::Instance->GetCurrentSelectedObject();
    Longest worst;
    worst.reached = object && object->CustomizationCount() > 1;
    if (!worst.reached) return worst;
    for (int i = object->CustomizationCount() - 1; i >= 0; --i) {
        game.loader().ClearCache();
        LevelManager::Instance->SelectCustomization(i);
        int after = 0;  // a few frames past the last hand-over, for what it sets off
        const Longest l = LongestFrame(game.engine(), 60 * 10,
                                       [&] { return game.loader().PendingCount() > 0 || after++ < 30; });
        if (l.wallMs > worst.wallMs)
            worst = {l.wallMs, l.cpuMs, worst.frames + l.frames, true};
        else
            worst.frames += l.frames;
    }
    return worst;
}

// From the first frame until every stored house stands on its spot and the first vault tick,
// which credits the time away to every vault, has run.
Longest StreetRebuild(int houses) {
    MainScene game(houses, true);
    if (!game.loaded()) return {};
    int frames = 0;
    Longest l = LongestFrame(game.engine(), 60000, [&] {
        CityManager* city = CityManager::Instance.get();
        return frames++ == 0 || (city && city->Rebuilding()) ||
               !engine::Time::Reached(CityManager::kVaultTickDelay + 0.1);
    });
    CityManager* city = CityManager::Instance.get();
    l.reached = city && !city->Rebuilding() && city->OccupiedSpots() == houses &&
                (houses == 0 || city->HouseAt(houses - 1));
    return l;
}

// The smallest of the runs' longest frames, with that run's CPU figure.
template <class Measure>
Longest Smallest(Measure measure, int runs = kRuns) {
    Longest best;
    best.wallMs = 1e18;
    bool reached = true;
    double mostCpu = 1e18;
    for (int i = 0; i < runs; ++i) {
        const Longest l = measure();
        reached = reached && l.reached;
        if (l.wallMs < best.wallMs) best = l;
        mostCpu = std::min(mostCpu, l.mostCpuMs);
    }
    best.reached = reached;
    best.mostCpuMs = mostCpu;
    return best;
}

void BM_HouseLoadLongestFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Longest l = HouseLoad();
        state.SetIterationTime(l.wallMs / 1e3);
    }
}
BENCHMARK(BM_HouseLoadLongestFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

bool CheckBudgets() {
    bench::Figures figures;
    const Longest house = Smallest(HouseLoad);
    figures.Require("the level's house loads and is ready to paint", house.reached);
    figures.AtMost("longest frame while the house template loads asynchronously (smallest of 5 runs)",
                   house.wallMs, "ms", 1.5);
    figures.Reported("  its main-thread CPU", house.cpuMs, "ms");
    const Longest choices = Smallest(ChoiceLoads);
    figures.Require("the selected object has choices to preview", choices.reached);
    figures.AtMost(
        "longest frame while the choices' materials and textures load asynchronously (smallest of 5 runs)",
        choices.wallMs, "ms", 0.25);
    figures.Reported("  its main-thread CPU", choices.cpuMs, "ms");
    for (int houses : {0, 100, 1000, 10000}) {
        const Longest street = Smallest([houses] { return StreetRebuild(houses); }, 3);
        const std::string name = std::to_string(houses) + " houses";
        figures.Require("the street of " + name + " is rebuilt", street.reached);
        figures.Reported("longest frame from the start to the street of " + name +
                             " built and its first vault tick (smallest of 3)",
                         street.wallMs, "ms");
        figures.Reported("  its main-thread CPU", street.cpuMs, "ms");
        const std::string most = "  the most main-thread CPU of one of its frames (smallest of 3)";
        if (houses == 10000)
            figures.AtMost(most, street.mostCpuMs, "ms", 8.0);
        else
            figures.Reported(most, street.mostCpuMs, "ms");
    }
    return figures.ok();
}
}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
