// What a level costs as the street grows: the built-in player (--autoplay) plays Scenes/Main,
// headless at the fixed step with the store and analytics on files, on a stored street of 9
// houses (levels 10 on) and of 1,009 (levels 1,010 on, the same house types in the same order),
// every house type of the game in its order (support/street_store.h). The main thread's CPU from
// one completed level to the next is timed; the first level after the start (the street's
// rebuild) is left out; the two streets are played in turn, three rounds. A run of
// `--autoplay --levels 1000` reaches the second street's size.
// Budget (checked after the benchmarks; exit 1 when it is missed): the median level near 1,000
// costs at most 1.5 times the median level near 10.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/autoplay/auto_player.h"
#include "support/budget_main.h"
#include "support/figures.h"
#include "support/main_scene.h"

namespace {

constexpr int kLevelsTimed = 9;

struct Levels {
    std::vector<double> cpuMs;  // one per level timed
    bool played = false;
};

// Plays the first level after the start and then `kLevelsTimed` more on a street of `houses`.
Levels Play(int houses) {
    Levels out;
    bench::MainScene game(houses);
    if (!game.loaded()) return out;
    double last = -1;
    AutoPlayer::Settings settings;
    settings.levels = kLevelsTimed + 1;
    settings.seed = 1;
    settings.onLevel = [&](const AutoPlayer::LevelFigures&) {
        const double now = bench::ThreadCpuMs();
        if (last >= 0) out.cpuMs.push_back(now - last);
        last = now;
    };
    AutoPlayer bot(settings);
    bot.Attach(game.engine());
    // A level takes the player a minute or two of game time; ten minutes a level bounds a stuck one.
    for (int frame = 0; frame < 60 * 600 * (kLevelsTimed + 1) && !bot.finished(); ++frame)
        game.engine().RunFrame();
    out.played = bot.finished() && static_cast<int>(out.cpuMs.size()) == kLevelsTimed;
    return out;
}

void BM_LevelOnAShortStreet(benchmark::State& state) {
    for (auto _ : state) {
        const Levels l = Play(9);
        if (!l.played) state.SkipWithError("the levels were not played");
    }
}
BENCHMARK(BM_LevelOnAShortStreet)->Unit(benchmark::kMillisecond)->Iterations(1);

bool CheckBudgets() {
    bench::Figures figures;
    // The two streets in turn, a few rounds: a shared machine's drift falls on both alike.
    constexpr int kRounds = 3;
    const int streets[] = {9, 1009};
    Levels played[2];
    for (int round = 0; round < kRounds; ++round)
        for (int s = 0; s < 2; ++s) {
            const Levels l = Play(streets[s]);
            played[s].cpuMs.insert(played[s].cpuMs.end(), l.cpuMs.begin(), l.cpuMs.end());
            played[s].played = (round == 0 || played[s].played) && l.played;
        }
    double near10 = 0;
    for (int s = 0; s < 2; ++s) {
        const int houses = streets[s];
        const Levels& l = played[s];
        const std::string name = "levels " + std::to_string(houses + 2) + " to " +
                                 std::to_string(houses + 1 + kLevelsTimed) + " (a street of " +
                                 std::to_string(houses) + " houses at the start)";
        figures.Require("the built-in player plays " + name, l.played);
        const double median = bench::Median(l.cpuMs);
        figures.Reported("built-in player, main-thread CPU a level, " + name + ", median of " +
                             std::to_string(l.cpuMs.size()) + " (" + std::to_string(kRounds) + " rounds)",
                         median, "ms");
        figures.Reported("  the dearest of them", bench::Largest(l.cpuMs), "ms");
        if (houses == 9)
            near10 = median;
        else if (near10 > 0)
            figures.AtMost("built-in player, a level near 1,000 over a level near 10", median / near10, "x",
                           1.5);
    }
    return figures.ok();
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
