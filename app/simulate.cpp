/*
 * Turns each level the built-in player completes into one Row of figures, then prints the rows as
 * a table and optionally as CSV. RunSimulate picks the profiles and owns the output; PlayProfile
 * runs one or more headless GameSessions over a shared temporary data dir, so what one session
 * saves the next one reads. Its onLevel callback builds the Row during play, and Cells flattens
 * that Row for both outputs. The local and UTC clock sources are process-wide and replaced while a
 * profile plays, so profiles run strictly one after another.
 */
#include "app/simulate.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <vector>

#include "app/session.h"
#include "game/autoplay/auto_player.h"
#include "game/city/city_house.h"
#include "game/city/city_manager.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/customization.h"
#include "game/makeover/facade.h"
#include "game/makeover/house.h"
#include "game/makeover/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/time.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/local_clock.h"

namespace tinttown_app {
namespace {
namespace fs = std::filesystem;

struct Profile {
    const char* name;
    AutoPlayer::Style style;
    int hoursAway;  // after every level; 0 plays on in one session
};
constexpr Profile kProfiles[] = {
    {"passer", AutoPlayer::Style::Passer, 0},
    {"collector", AutoPlayer::Style::Collector, 0},
    {"upgrader", AutoPlayer::Style::Upgrader, 0},
    {"night", AutoPlayer::Style::Collector, 8},
};

struct Row {
    AutoPlayer::LevelFigures f;
    float incomePerMinute = 0;
    int dearestPath = 0;  // what the level's house costs with the dearest choice everywhere
    float atDearest = 0;  // the share of its objects bought at their dearest choice
};

// The completed house of the level, still in the paint view when its level-complete screen shows.
void MeasureHouse(Row& r) {
    // Without a level manager or a current house the two house figures of the row stay 0.
    House* house = LevelManager::Instance ? LevelManager::Instance->GetCurrentHouse() : nullptr;
    if (!house) return;
    int objects = 0, dearest = 0;
    for (Facade* facade : house->GetFacades())
        for (int i = 0; facade && i < facade->ObjectCount(); ++i) {
            const CustomizableObject* o = facade->GetObject(i);
            if (!o) continue;
            // Starts at 0, so an object with no priced choice adds nothing to the path. With
            // choices at 0, 50 and 120 it adds 120.
            int most = 0;
            for (const auto& c : o->GetCustomizations())
                if (c) most = std::max(most, c->Price);
            const auto chosen = o->GetCurrentCustomization();
            ++objects;
            r.dearestPath += most;
            // Compared by price, not by identity: any choice that ties with the highest price
            // counts as the dearest, and so does a free one when all are free.
            if (chosen && chosen->Price == most) ++dearest;
        }
    // Three of four objects at their dearest give 0.75; a house without objects gives 0 instead of
    // a division by zero.
    r.atDearest = objects ? static_cast<float>(dearest) / static_cast<float>(objects) : 0.f;
}

// What the street fills per minute while its vaults are not full.
float IncomePerMinute() {
    CityManager* city = CityManager::Instance.get();
    // A recharge time of zero or less would make the division below meaningless, so it counts as
    // no income.
    if (!city || city->fullRechargeTimeInSeconds <= 0) return 0;
    double perSecond = 0;  // summed in double: whole values give whole figures
    for (int i = 0; i < city->OccupiedSpots() && i < city->SpotCount(); ++i)
        if (CityHouse* spot = city->Spot(i))
            perSecond += double(spot->GetValue()) / city->fullRechargeTimeInSeconds;
    // A single house with value 600 and a recharge time of 7200 s adds 600 / 7200 per second,
    // which is 5 per minute.
    return static_cast<float>(perSecond * 60.0);
}

// Owns a directory of its own for as long as the object lives.
class TempDataDir {
  public:
    TempDataDir() {
        std::string tmpl = (fs::temp_directory_path() / "tinttown-simulate-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, hence the mutable string. On
        // failure the path stays empty, which is what callers test.
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDataDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path path;
};

// 2026-01-01 09:00:00, as local civil seconds and as UTC seconds since 1970.
constexpr int64_t kStartUtc = 1767258000;

// Appends one row per completed level. On failure it returns false with the reason in `why`, and
// the rows gathered so far stay.
bool PlayProfile(const Profile& p, const Options& o, const char* argv0, std::vector<Row>& rows,
                 std::string* why) {
    // Declared before the sessions so that it is removed only after the last of them has closed
    // its files.
    TempDataDir dir;
    if (dir.path.empty()) {
        *why = "cannot make a temporary data dir under " + fs::temp_directory_path().string();
        return false;
    }
    const int64_t startLocal = engine::LocalClock::FromCivil(2026, 1, 1, 9, 0, 0);
    double playedBefore = 0;  // game seconds of the sessions before this one
    int64_t away = 0;
    // Wall seconds since the start date: game time of all sessions plus the hours away. It relies
    // on the engine's time starting from zero in each session.
    auto wall = [&] {
        return away + static_cast<int64_t>(std::floor(playedBefore + engine::Time::timeAsDouble()));
    };
    // Both sources read locals of this function by reference, so they must be taken out again
    // before it returns.
    engine::LocalClock::SetSource([&] { return startLocal + wall(); });
    engine::AnalyticsKit::SetClock([&] { return kStartUtc + wall(); });
    int done = 0;
    bool ok = true;
    // With 5 levels, a profile with no hours away plays one session of 5 levels, and the night
    // profile plays five sessions of one level.
    for (int session = 0; ok && done < o.levels; ++session) {
        Options run = o;
        run.mode = Mode::Headless;
        run.autoplay = true;
        run.dataDir = dir.path.string();
        run.seedGiven = true;
        // Each session gets its own seed, counted up from the given one, so the sessions differ
        // yet repeat exactly.
        run.seed = o.seed + static_cast<uint32_t>(session);
        run.levels = p.hoursAway > 0 ? 1 : o.levels - done;
        run.city = p.hoursAway > 0 && session > 0;  // back from the night: the street first, its full vaults
        GameSession game(run, argv0);
        if (!game.LoadStartScene()) {
            *why = "the start scene does not load";
            // Leaves the loop instead of returning, so the clock sources below are still reset.
            ok = false;
            break;
        }
        AutoPlayer::Settings s;
        s.levels = run.levels;
        s.seed = run.seed;
        s.style = p.style;
        // Called while a frame runs, when the finished house can still be measured. The time is
        // shifted to count from the profile's start: 30 s into a session that follows 40 s of play
        // becomes 70.
        s.onLevel = [&](const AutoPlayer::LevelFigures& f) {
            Row r{f, IncomePerMinute()};
            MeasureHouse(r);
            r.f.time += playedBefore;
            rows.push_back(r);
            ++done;
        };
        // Back on the street, the player looks for a moment: the first vault tick credits the night.
        if (run.city) game.engine().RunFor(2.0, o.dt);
        // Attached only after the look at the street, so the bot does not act during those two
        // seconds.
        AutoPlayer bot(s);
        bot.Attach(game.engine());
        // A level takes well under a minute of game time; an hour each means the game is stuck.
        const double limit = 3600.0 * run.levels;
        while (!engine::Time::Reached(limit) && !bot.finished()) game.engine().RunFrame(o.dt);
        game.engine().Quit();
        if (!bot.finished()) {
            *why = "the built-in player completed " + std::to_string(done) + " of " +
                   std::to_string(o.levels) + " levels";
            ok = false;
        }
        // After 40.5 s of play and 8 hours away, the next session's clock starts at 28800 + 40 =
        // 28840 s.
        playedBefore += engine::Time::timeAsDouble();
        away += static_cast<int64_t>(p.hoursAway) * 3600;
    }
    engine::LocalClock::SetSource(nullptr);
    engine::AnalyticsKit::SetClock(nullptr);
    return ok;
}

// An int argument would be ambiguous between the two overloads, so whole numbers go through
// std::to_string in Cells.
std::string Cell(float v) {
    return engine::ToText(v);
}
std::string Cell(double v) {
    return engine::ToText(v);
}

// Both heading lists must keep the order of Cells, which nothing checks; the CSV list has the
// profile name in front.
const char* const kColumns[] = {"level",       "game time (s)", "coins before", "spent",      "reward",
                                "collected",   "upgrades",      "coins after",  "income/min", "waiting (s)",
                                "longest (s)", "dearest path",  "at dearest"};
const char* const kCsvColumns[] = {"profile",      "level",           "game_time_s", "coins_before",
                                   "spent",        "reward",          "collected",   "upgrades",
                                   "coins_after",  "income_per_min",  "waiting_s",   "longest_wait_s",
                                   "dearest_path", "share_at_dearest"};

std::vector<std::string> Cells(const Row& r) {
    const auto& f = r.f;
    return {std::to_string(f.level), Cell(f.time),        Cell(f.coinsBefore),
            Cell(f.spent),           Cell(f.rewarded),    Cell(f.collected),
            Cell(f.upgrades),        Cell(f.coinsAfter),  Cell(r.incomePerMinute),
            Cell(f.waitingForCoins), Cell(f.longestWait), std::to_string(r.dearestPath),
            Cell(r.atDearest)};
}

void PrintTable(std::ostream& out, const Profile& p, const Options& o, const std::vector<Row>& rows) {
    out << "profile " << p.name << ", seed " << o.seed << ", " << o.levels << " levels\n";
    // setw holds for one output only, so it is repeated for every cell.
    for (const char* c : kColumns) out << std::setw(14) << c;
    out << "\n";
    for (const Row& r : rows) {
        for (const auto& c : Cells(r)) out << std::setw(14) << c;
        out << "\n";
    }
}
}  // namespace

int RunSimulate(const Options& o, const char* argv0, std::ostream& out, std::ostream& err) {
    std::ofstream csv;
    if (!o.csv.empty()) {
        // Opened before any profile plays, so a bad path fails at once and not after the whole
        // run.
        csv.open(o.csv, std::ios::trunc);
        if (!csv) {
            err << "tinttown: simulate: cannot write the CSV file " << o.csv << "\n";
            return 1;
        }
        for (size_t i = 0; i < std::size(kCsvColumns); ++i) csv << (i ? "," : "") << kCsvColumns[i];
        csv << "\n";
    }
    // The table is the output; the game's own log lines stay in each run's (temporary) log.
    engine::Log::SetEchoToStderr(false);
    int code = 0;
    bool first = true;
    for (const Profile& p : kProfiles) {
        if (!o.profile.empty() && o.profile != p.name) continue;
        std::vector<Row> rows;
        std::string why;
        const bool ok = PlayProfile(p, o, argv0, rows, &why);
        if (!first) out << "\n";
        first = false;
        // Printed for a failed profile too, with the levels it did complete.
        PrintTable(out, p, o, rows);
        out.flush();
        for (const Row& r : rows) {
            // Without --csv the stream was never opened, and these writes simply do nothing.
            csv << p.name;
            for (const auto& c : Cells(r)) csv << "," << c;
            csv << "\n";
        }
        if (!ok) {
            err << "tinttown: simulate: profile " << p.name << ": " << why << "\n";
            // A failed profile sets the exit code, but the remaining ones still play.
            code = 1;
        }
    }
    engine::Log::SetEchoToStderr(true);
    // The flush brings out write errors such as a full disk. The is_open test comes first because
    // a stream never opened would report failure as well.
    if (csv.is_open() && !csv.flush()) {
        err << "tinttown: simulate: cannot write the CSV file " << o.csv << "\n";
        code = 1;
    }
    return code;
}

}  // namespace tinttown_app
