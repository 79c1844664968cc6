// Whole-program runs: the real tinttown binary, headless, on a temporary data dir. The saved
// state is read back with `tinttown prefs` and checked against the shipped house templates.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "casual_kit/consumables/consumables_manager.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/facade.h"
#include "game/makeover/house.h"
#include "game/makeover/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/data/scene_loader.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"

namespace fs = std::filesystem;

namespace {
struct RunResult {
    int exitCode = -1;
    std::string out;
};

// Runs the program with the given arguments; stdout is captured, stderr goes to a file.
RunResult Tinttown(const std::string& args, const fs::path& errFile = "/dev/null") {
    std::string cmd = std::string(TINTTOWN_BIN) + " " + args + " 2>" + errFile.string();
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct Entry {
    std::string kind, value;
};
std::map<std::string, Entry> PrefsList(const fs::path& dir) {
    RunResult r = Tinttown("prefs list --data-dir " + dir.string());
    std::map<std::string, Entry> out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        auto t1 = line.find('\t');
        auto t2 = line.find('\t', t1 + 1);
        if (t1 == std::string::npos || t2 == std::string::npos) continue;
        out[line.substr(0, t1)] = {line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)};
    }
    return out;
}

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/tinttown-e2e-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// What the shipped data says: the house templates per level and the coin starting value.
struct GameData {
    int housesCount = 0;
    float startingCoins = 0;
    std::unique_ptr<engine::ResourceLoader> loader;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::InMemory();
    std::unique_ptr<engine::AnalyticsKit> analytics = engine::AnalyticsKit::InMemory();

    GameData() {
        engine::PrefStore::SetCurrent(store.get());
        engine::AnalyticsKit::SetCurrent(analytics.get());
        loader = std::make_unique<engine::ResourceLoader>(fs::path(TINTTOWN_SOURCE_DIR) / "resources");
        eng = std::make_unique<engine::Engine>();
        loader->AttachTo(*eng);
        auto result = engine::SceneLoader::Load("Scenes/Main", eng->scene(), *loader);
        EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front());
        if (LevelManager::Instance) housesCount = LevelManager::Instance->housesCount;
        if (auto& m = ZCasualGameKit::ConsumablesManager::Instance) startingCoins = m->GetConsumableUnits("coins");
    }
    ~GameData() {
        eng.reset();
        engine::PrefStore::SetCurrent(nullptr);
        engine::AnalyticsKit::SetCurrent(nullptr);
    }
    std::shared_ptr<engine::Prefab> HouseOfLevel(int level) {
        return loader->Load<engine::Prefab>("Houses/House_" + std::to_string((level - 1) % housesCount));
    }
};
}  // namespace

TEST(EndToEnd, AutoplayPlaysTwoLevelsAndSavesEverything) {
    TempDir dir;
    RunResult run = Tinttown("--headless --autoplay --levels 2 --seed 5 --data-dir " + dir.path.string(), dir.path / "stderr.txt");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("level 1 complete"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("level 2 complete"), std::string::npos) << run.out;

    auto prefs = PrefsList(dir.path);
    ASSERT_TRUE(prefs.count("CURRENT_LEVEL"));
    EXPECT_EQ(prefs["CURRENT_LEVEL"].value, "3");
    EXPECT_EQ(prefs["TUTORIAL_SHOWN"].value, "1");

    engine::LogCapture quiet;
    GameData data;
    ASSERT_GT(data.housesCount, 0);
    double prices = 0, values = 0;
    int objects = 0;
    for (int level = 1; level <= 2; ++level) {
        auto prefab = data.HouseOfLevel(level);
        ASSERT_TRUE(prefab && prefab->root);
        House* house = prefab->root->GetComponent<House>();
        ASSERT_NE(house, nullptr);
        for (size_t f = 0; f < house->facades.size(); ++f) {
            Facade* facade = house->facades[f].get();
            ASSERT_NE(facade, nullptr);
            for (size_t o = 0; o < facade->customizableObjects.size(); ++o) {
                std::string key = std::to_string(level) + "_" + std::to_string(f) + "_" + std::to_string(o);
                ASSERT_TRUE(prefs.count(key)) << "no choice saved under " << key;
                EXPECT_EQ(prefs[key].kind, "int");
                int index = std::stoi(prefs[key].value);
                auto list = facade->customizableObjects[o]->GetCustomizations();
                ASSERT_GE(index, 0);
                ASSERT_LT(index, static_cast<int>(list.size()));
                prices += list[index]->Price;
                values += list[index]->Value;
                ++objects;
            }
        }
    }
    ASSERT_TRUE(prefs.count("CONSUMABLE_coins_UNITS"));
    EXPECT_EQ(prefs["CONSUMABLE_coins_UNITS"].kind, "float");
    EXPECT_NEAR(std::stod(prefs["CONSUMABLE_coins_UNITS"].value), data.startingCoins + values - prices, 0.01);

    // Analytics: both levels started and completed, one purchase event per object.
    std::ifstream in(dir.path / "analytics.jsonl");
    std::string line;
    std::map<std::string, int> events;
    std::vector<int> started, completedLevels;
    int bought = 0;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        std::string name = j.value("event", "");
        ++events[name];
        if (name == "level_start") started.push_back(j.value("level", 0));
        if (name == "level_complete") completedLevels.push_back(j.value("level", 0));
        if (name == "customization_bought") {
            ++bought;
            ASSERT_TRUE(j.contains("params") && j["params"].contains("customization")) << line;
        }
    }
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    EXPECT_EQ(completedLevels, (std::vector<int>{1, 2}));
    EXPECT_EQ(bought, objects);
}

TEST(EndToEnd, ARestartResumesWhereTheLastRunStopped) {
    TempDir dir;
    ASSERT_EQ(Tinttown("--headless --autoplay --levels 1 --seed 2 --data-dir " + dir.path.string()).exitCode, 0);
    EXPECT_EQ(PrefsList(dir.path)["CURRENT_LEVEL"].value, "2");
    RunResult second = Tinttown("--headless --autoplay --levels 1 --seed 3 --data-dir " + dir.path.string());
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_NE(second.out.find("level 2 complete"), std::string::npos) << second.out;
    auto prefs = PrefsList(dir.path);
    EXPECT_EQ(prefs["CURRENT_LEVEL"].value, "3");
    EXPECT_TRUE(prefs.count("1_0_0"));
    EXPECT_TRUE(prefs.count("2_0_0"));
}

TEST(EndToEnd, CommandLineFailuresAreClear) {
    TempDir dir;
    EXPECT_EQ(Tinttown("--no-such-flag").exitCode, 2);
    EXPECT_EQ(Tinttown("prefs get NOPE --data-dir " + dir.path.string()).exitCode, 1);
    EXPECT_EQ(Tinttown("prefs set K int 12 --data-dir " + dir.path.string()).exitCode, 0);
    EXPECT_EQ(Tinttown("prefs get K --data-dir " + dir.path.string()).out, "12\n");
    EXPECT_EQ(Tinttown("prefs set K int twelve --data-dir " + dir.path.string()).exitCode, 2);
    RunResult v = Tinttown("validate");
    EXPECT_EQ(v.exitCode, 0) << v.out;
}

TEST(EndToEnd, ALevelPlaysInTheWindowWithMouseClicks) {
    // The built-in player clicks through SDL's event queue here, as a person's mouse would.
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (Xvfb)";
    TempDir dir;
    RunResult run = Tinttown("--autoplay --levels 1 --seed 4 --data-dir " + dir.path.string(), dir.path / "stderr.txt");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("level 1 complete"), std::string::npos) << run.out;
    auto prefs = PrefsList(dir.path);
    EXPECT_EQ(prefs["CURRENT_LEVEL"].value, "2");
    EXPECT_EQ(prefs["TUTORIAL_SHOWN"].value, "1");
    EXPECT_TRUE(prefs.count("1_0_0"));
}
