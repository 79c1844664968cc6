// Support for the whole-program runs: running the real tinttown binary on a temporary data dir,
// reading its saved state back with `tinttown prefs`, and what the shipped data says (house
// templates per level, the starting coins) for checking that state.
#pragma once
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
#include "tests/support/run_process.h"

namespace fs = std::filesystem;

namespace e2e {
struct RunResult {
    int exitCode = -1;
    std::string out;
};

// Runs the program with the given arguments; stdout is captured, stderr goes to a file. A run
// still going at the deadline is killed and fails the test, naming what it waited for.
inline RunResult Tinttown(const std::string& args, const fs::path& errFile = "/dev/null",
                          double deadlineSeconds = testsupport::kProcessDeadlineSeconds) {
    auto r = testsupport::RunProcess(std::string(TINTTOWN_BIN) + " " + args + " 2>" + errFile.string(),
                                     deadlineSeconds);
    if (r.timedOut)
        ADD_FAILURE() << "tinttown " << args << " did not end within " << deadlineSeconds
                      << " s and was killed; its output so far:\n"
                      << r.out;
    return {r.exitCode, std::move(r.out)};
}

struct Entry {
    std::string kind, value;
};
inline std::map<std::string, Entry> PrefsList(const fs::path& dir) {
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
        loader = std::make_unique<engine::ResourceLoader>(fs::path(TINTTOWN_RESOURCES_DIR));
        eng = std::make_unique<engine::Engine>();
        loader->AttachTo(*eng);
        auto result = engine::SceneLoader::Load("Scenes/Main", eng->scene(), *loader);
        EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front());
        if (LevelManager::Instance) housesCount = LevelManager::Instance->housesCount;
        if (auto& m = ZCasualGameKit::ConsumablesManager::Instance)
            startingCoins = m->GetConsumableUnits("coins");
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
}  // namespace e2e
