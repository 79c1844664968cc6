// A player's progress through sudden deaths: the real program, playing with the built-in player
// (street visits, collects and upgrades included), is stopped once with SIGTERM and then killed
// with SIGKILL at seeded random moments, restarted on the same data dir each time. After every kill the saved
// state must be whole: the store opens, the street's count matches its records, the level follows the street,
// every stored choice stays as it was, and the coins agree with a ledger kept from the program's log
// ("coins -120 -> 380", one line per change), of which at most the last, unfinished frame may be
// missing from the store. The time away each start credits is at most the time since the kill
// (and the few seconds between two stores of the quit time): a killed session is not paid twice.
//   TINTTOWN_KILLS       number of kills (default 20; scripts/crash_soak.sh runs many more)
//   TINTTOWN_KILL_SEED   seed of the kill moments and the players (default: a new one, printed)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <regex>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "game/city/city_manager.h"
#include "game/makeover/customization.h"

using namespace e2e;

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// One coin line of the log, with what the log says around it.
struct CoinChange {
    enum Kind { Purchase, Upgrade, Reward, Collect, Unfinished } kind;
    double change = 0, balance = 0;
};

// Reads the complete lines of the log from offset on (a line still being written is left for later).
std::vector<std::string> LogLines(const fs::path& log, std::uintmax_t offset) {
    std::ifstream in(log, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::string all((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(all.substr(start, nl - start));
    return lines;
}

// The coin changes of one run, each classified by the event line the game logs with it in the
// same call: a purchase or an upgrade logs its event right after the deduction, a reward comes
// right after the level-complete event, and a collect has no event.
std::vector<CoinChange> CoinChanges(const std::vector<std::string>& lines) {
    static const std::regex coin(R"(\[info\] coins ([+-][0-9.e+-]+) -> ([0-9.e+-]+))");
    std::vector<CoinChange> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, coin)) continue;
        CoinChange c{CoinChange::Collect, std::stod(m[1]), std::stod(m[2])};
        const std::string next = i + 1 < lines.size() ? lines[i + 1] : "";
        if (c.change < 0) {
            c.kind = next.find("LogEvent customization_bough:") != std::string::npos ? CoinChange::Purchase
                     : next.find("LogEvent house_upgraded:") != std::string::npos    ? CoinChange::Upgrade
                                                                                     : CoinChange::Unfinished;
        } else if (i > 0 && lines[i - 1].find("LogEvent LevelComplete:") != std::string::npos) {
            c.kind = CoinChange::Reward;
        }
        out.push_back(c);
    }
    return out;
}

int IntOf(std::map<std::string, Entry>& prefs, const std::string& key, int fallback) {
    return prefs.count(key) ? std::stoi(prefs[key].value) : fallback;
}

// The choice keys "<house id>_<facade>_<object>" with their values.
std::map<std::string, std::string> ChoiceKeys(const std::map<std::string, Entry>& prefs) {
    static const std::regex key(R"([0-9]+_[0-9]+_[0-9]+)");
    std::map<std::string, std::string> out;
    for (auto& [k, e] : prefs)
        if (std::regex_match(k, key)) out[k] = e.value;
    return out;
}

// Totals of the changes that the store holds.
struct Tally {
    double purchases = 0, upgrades = 0, rewards = 0;
    int purchaseCount = 0, upgradeCount = 0, rewardCount = 0;
    void Add(const CoinChange& c) {
        if (c.kind == CoinChange::Purchase) purchases -= c.change, ++purchaseCount;
        if (c.kind == CoinChange::Upgrade) upgrades -= c.change, ++upgradeCount;
        if (c.kind == CoinChange::Reward) rewards += c.change, ++rewardCount;
    }
};

class CrashConsistency {
  public:
    CrashConsistency(const fs::path& dir, GameData& data)
        : dir(dir), data(data), balance(data.startingCoins) {}

    // Checks the saved state after a run whose log starts at offset; `finished` runs ended by
    // themselves, so nothing of them may be missing. `mostAway`, when not negative, bounds the
    // time away the run credited at its start: the run before was killed, and its quit time
    // was stored while it played, so only the time since the kill may count.
    void CheckAfterRun(std::uintmax_t offset, bool finished, double mostAway = -1) {
        RunResult list = Tinttown("prefs list --data-dir " + dir.string());
        ASSERT_EQ(list.exitCode, 0) << "the store does not open: " << list.out;
        auto prefs = PrefsList(dir);
        for (auto& f : fs::directory_iterator(dir))
            EXPECT_EQ(f.path().filename().string().find("prefs.sqlite3.damaged"), std::string::npos)
                << "a kill made the store look damaged: " << f.path();

        const auto lines = LogLines(dir / "tinttown.log", offset);
        for (auto& l : lines) EXPECT_EQ(l.rfind("[error]", 0), std::string::npos) << l;
        static const std::regex away(R"(\[info\] TotalSeconds: (-?[0-9]+))");
        for (auto& l : lines) {
            std::smatch m;
            if (!std::regex_match(l, m, away)) continue;
            const int seconds = std::stoi(m[1]);
            mostCredited = std::max(mostCredited, seconds);
            if (mostAway >= 0) {
                EXPECT_LE(seconds, mostAway) << "the killed session's play was credited again";
            }
            break;
        }

        // The street: records 0 .. count - 1, each whole, the house of level i + 1 on spot i.
        static const std::regex spotKey(R"(SPOT_([0-9]+)HOUSE)");
        const int occupied = IntOf(prefs, "CITY_OCCUPIED_SPOTS", 0);
        int records = 0;
        double upgradeCosts = 0;
        int upgradeCount = 0;
        for (auto& [k, e] : prefs) {
            std::smatch m;
            if (!std::regex_match(k, m, spotKey)) continue;
            ++records;
            const int spot = std::stoi(m[1]);
            EXPECT_LT(spot, occupied) << k << " beyond the count";
            static const std::regex record(R"(([0-9]+),(House_[0-9]+(?:_Low)?),([0-9.e+-]+),(-?[0-9]+))");
            std::smatch r;
            if (!std::regex_match(e.value, r, record)) {
                ADD_FAILURE() << k << " does not parse: " << e.value;
                continue;
            }
            EXPECT_EQ(std::stoi(r[1]), spot + 1) << e.value;
            const double vault = std::stod(r[3]);
            EXPECT_TRUE(std::isfinite(vault) && vault >= 0) << e.value;
            const int u = std::stoi(r[4]);
            EXPECT_GE(u, -1) << e.value;
            for (int n = 0; n <= u; ++n) upgradeCosts += 100 * spot + 10 * n + 10;
            upgradeCount += u + 1;
        }
        EXPECT_EQ(records, occupied) << "CITY_OCCUPIED_SPOTS and the spot records disagree";
        const int level = IntOf(prefs, "CURRENT_LEVEL", 1);
        EXPECT_EQ(level, occupied + 1) << "the level does not follow the street";
        EXPECT_GE(level, lastLevel) << "progress went back";
        lastLevel = level;

        // Every stored choice stays as it was: a resumed level buys none of its bought objects again.
        const auto choices = ChoiceKeys(prefs);
        for (auto& [k, v] : lastChoices) {
            auto it = choices.find(k);
            if (it == choices.end())
                ADD_FAILURE() << "the choice " << k << " was lost";
            else
                EXPECT_EQ(it->second, v) << "the choice " << k << " changed";
        }
        lastChoices = choices;

        // The coins: each change follows from the one before, starting at what the store held.
        const auto changes = CoinChanges(lines);
        std::vector<double> before;
        double running = balance;
        for (auto& c : changes) {
            before.push_back(running);
            EXPECT_NEAR(running + c.change, c.balance, 0.01) << "a coin change went unlogged";
            running = c.balance;
        }
        const double stored = prefs.count("CONSUMABLE_coins_UNITS")
                                  ? std::stod(prefs["CONSUMABLE_coins_UNITS"].value)
                                  : data.startingCoins;
        EXPECT_GE(stored, 0);
        // The store may lack the last frame, killed before its commit: its one change, or the
        // last purchase of a house and the reward it earned in the same frame.
        const size_t n = changes.size();
        size_t kept = n;
        auto matches = [&](size_t k) {
            const double b = k == n ? running : before[k];
            return std::fabs(b - stored) < 0.01;
        };
        if (matches(n)) {
            kept = n;
        } else if (!finished && n >= 1 && matches(n - 1)) {
            kept = n - 1;
            ++framesLost;
        } else if (!finished && n >= 2 && changes[n - 2].kind == CoinChange::Purchase &&
                   changes[n - 1].kind == CoinChange::Reward && matches(n - 2)) {
            kept = n - 2;
            ++framesLost;
        } else {
            ADD_FAILURE() << "the stored coins " << stored
                          << " are none of the balances the log allows (last " << running << ", " << n
                          << " changes this run)";
        }
        for (size_t i = 0; i < kept; ++i) {
            EXPECT_NE(changes[i].kind, CoinChange::Unfinished) << "a change of an unfinished frame was saved";
            if (changes[i].kind == CoinChange::Collect) {
                EXPECT_EQ(changes[i].change, std::floor(changes[i].change)) << "collects are whole coins";
            }
            tally.Add(changes[i]);
        }
        balance = stored;

        // What the ledger holds is what the saved state says was bought, upgraded and earned.
        // A free choice moves no coins, so the ledger counts the priced ones.
        double prices = 0, values = 0;
        int pricedChoices = 0;
        for (auto& [k, v] : choices) {
            int id = 0, f = 0, o = 0;
            ASSERT_EQ(std::sscanf(k.c_str(), "%d_%d_%d", &id, &f, &o), 3) << k;
            auto c = Choice(id, f, o, std::stoi(v));
            ASSERT_TRUE(c) << "the choice " << k << " = " << v << " names no customization";
            prices += c->Price;
            if (c->Price > 0) ++pricedChoices;
            if (id < level) values += c->Value;
        }
        EXPECT_EQ(tally.purchaseCount, pricedChoices) << "purchases and stored priced choices";
        EXPECT_NEAR(tally.purchases, prices, 0.01) << "the coins paid and the choices stored";
        EXPECT_EQ(tally.upgradeCount, upgradeCount);
        EXPECT_NEAR(tally.upgrades, upgradeCosts, 0.01) << "the coins paid and the upgrades stored";
        EXPECT_EQ(tally.rewardCount, level - 1) << "one reward per completed level";
        EXPECT_NEAR(tally.rewards, values, 0.01) << "each reward is its house's value";
    }

    int level() const { return lastLevel; }
    int lostFrames() const { return framesLost; }
    int mostTimeAway() const { return mostCredited; }

  private:
    std::shared_ptr<Customization> Choice(int id, int f, int o, int index) {
        auto prefab = data.HouseOfLevel(id);
        House* house = prefab && prefab->root ? prefab->root->GetComponent<House>() : nullptr;
        if (!house || f >= static_cast<int>(house->facades.size()) || !house->facades[f]) return nullptr;
        Facade* facade = house->facades[f].get();
        if (o >= static_cast<int>(facade->customizableObjects.size()) || !facade->customizableObjects[o])
            return nullptr;
        auto list = facade->customizableObjects[o]->GetCustomizations();
        if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
        return list[index];
    }

    fs::path dir;
    GameData& data;
    double balance;  // what the store held after the last run
    int lastLevel = 1;
    std::map<std::string, std::string> lastChoices;
    Tally tally;
    int framesLost = 0;    // kills that fell between a change and its commit
    int mostCredited = 0;  // the most time away a start credited
};

// Counts the lines a running program appends to its log, reading only what is new.
struct LogFollower {
    LogFollower(const fs::path& log, std::uintmax_t offset) : path(log), at(offset) {}
    // True when something new was read.
    bool Read() {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        char buf[8192];
        const ssize_t n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(at));
        ::close(fd);
        if (n <= 0) return false;
        at += static_cast<std::uintmax_t>(n);
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') {
                partial += buf[i];
                continue;
            }
            ++lines;
            if (partial.rfind("[info] coins ", 0) == 0) ++coinLines;
            if (partial.find("LogEvent LevelComplete:") != std::string::npos) ++levelEnds;
            partial.clear();
        }
        return true;
    }
    fs::path path;
    std::uintmax_t at;
    std::string partial;
    size_t lines = 0, coinLines = 0, levelEnds = 0;
};

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

}  // namespace

TEST(EndToEndCrash, KilledAtRandomMomentsTheSaveStaysWholeAndTheCoinsAddUp) {
    const int kills = EnvInt("TINTTOWN_KILLS", 20);
    const unsigned seed = static_cast<unsigned>(EnvInt("TINTTOWN_KILL_SEED", 0)) ?: std::random_device{}();
    SCOPED_TRACE("TINTTOWN_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    TempDir dir;
    engine::LogCapture quiet;
    GameData data;
    ASSERT_GT(data.housesCount, 0);
    CrashConsistency check(dir.path, data);
    const fs::path log = dir.path / "tinttown.log";

    std::optional<std::chrono::steady_clock::time_point> lastKill;
    int levelEndKills = 0;
    for (int round = 0; round < kills && !testing::Test::HasFatalFailure(); ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1) + " of " + std::to_string(kills));
        const std::uintmax_t offset = SizeOf(log);
        const std::string playerSeed = std::to_string(rng());
        // The quit time is stored every few seconds of play and with each change of the street,
        // to the second: the next start may count the time since the kill, and that much more.
        const double mostAway =
            lastKill ? std::chrono::duration<double>(std::chrono::steady_clock::now() - *lastKill).count() +
                           CityManager::kQuitTimeStorePeriod + 1.5
                     : -1;
        const auto started = std::chrono::steady_clock::now();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            freopen("/dev/null", "w", stdout);
            freopen((dir.path / "run.err").c_str(), "w", stderr);
            // A day of game time: the default hour of an autoplay run can pass within the five
            // seconds of wall clock one session must last.
            execl(TINTTOWN_BIN, TINTTOWN_BIN, "--headless", "--autoplay", "--levels", "100000", "--seconds",
                  "86400", "--seed", playerSeed.c_str(), "--data-dir", dir.path.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // The moment, one of three kinds by turns: once the run has logged a random number of
        // lines (up to about three levels' worth) and a random few milliseconds more; or the
        // instant a random coin change shows in the log, to fall between a change and its
        // commit; or the instant a level ends, before the street's first tick rewrites the new
        // house's record. A bound on the wait only keeps a stuck run from holding up the test.
        const int kind = round % 3;
        const bool atACoinChange = kind == 1, atALevelEnd = kind == 2;
        const bool instant = atACoinChange || atALevelEnd;
        const size_t wanted = atACoinChange ? std::uniform_int_distribution<size_t>(1, 15)(rng)
                              : atALevelEnd ? 1
                                            : std::uniform_int_distribution<size_t>(0, 70)(rng);
        const auto extra = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng));
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        LogFollower follower(log, offset);
        int status = 0;
        bool exited = false;
        auto seen = [&] {
            return atACoinChange ? follower.coinLines : atALevelEnd ? follower.levelEnds : follower.lines;
        };
        while (seen() < wanted && std::chrono::steady_clock::now() < giveUp) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            if (!follower.Read() && !instant) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!instant) std::this_thread::sleep_for(extra);
        // One session plays for a few seconds of the wall clock: longer than the quit time may
        // lag, so a next start that credited it as time away would show.
        if (round == 1 && !exited) std::this_thread::sleep_until(started + std::chrono::seconds(5));
        // The first run is stopped as a closed window is, so the store holds a quit time from
        // then on; the later kills must not have their sessions credited as time away on top.
        const bool stopCleanly = round == 0;
        if (!exited) {
            kill(pid, stopCleanly ? SIGTERM : SIGKILL);
            waitpid(pid, &status, 0);
            lastKill = std::chrono::steady_clock::now();
            if (atALevelEnd && follower.levelEnds > 0) ++levelEndKills;
            if (stopCleanly) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
            }
        }
        if (exited) {
            std::ifstream err(dir.path / "run.err");
            std::string text((std::istreambuf_iterator<char>(err)), {});
            const fs::path kept = fs::temp_directory_path() / ("tinttown-crash-" + std::to_string(seed));
            std::error_code ec;
            fs::remove_all(kept, ec);
            fs::copy(dir.path, kept, fs::copy_options::recursive, ec);
            FAIL() << "the run ended by itself (data dir kept in " << kept << "), status " << status << ":\n"
                   << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
        }
        check.CheckAfterRun(offset, stopCleanly, mostAway);
    }
    // The state the kills left plays on: a whole level, street visit included, and a clean end.
    const std::uintmax_t offset = SizeOf(log);
    RunResult last = Tinttown("--headless --autoplay --levels 1 --seed " + std::to_string(seed % 1000 + 1) +
                              " --data-dir " + dir.path.string());
    ASSERT_EQ(last.exitCode, 0) << last.out;
    const int before = check.level();
    const double mostAway =
        lastKill ? std::chrono::duration<double>(std::chrono::steady_clock::now() - *lastKill).count() +
                       CityManager::kQuitTimeStorePeriod + 1.5
                 : -1;
    check.CheckAfterRun(offset, true, mostAway);
    EXPECT_EQ(check.level(), before + 1);
    std::cout << kills << " kills (seed " << seed << "): " << check.level() - 1 << " levels, "
              << check.lostFrames() << " kills between a coin change and its commit, " << levelEndKills
              << " at a level's end, at most " << check.mostTimeAway() << " s of time away credited\n";
}
