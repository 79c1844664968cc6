// GameSession: everything one run of the game needs, set up in order and torn down in reverse:
// the log file, the preference store (committed at the end of every frame, on pause and on
// quit), the analytics kit, the resource loader and the engine with the start scene loaded.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/cli.h"
#include "platform/core/engine.h"
#include "platform/data/resource_loader.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"

namespace tinttown_app {

// The game's own scene; without it (and no --scene) the engine's showcase starts, said so.
inline constexpr const char* kMainScene = "Scenes/Main";

class GameSession {
  public:
    GameSession(const Options& options, const char* argv0);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the start scene: --scene, else Scenes/Main, else Scenes/Showcase. False when none loads.
    // After the first frame (the street is built then): why --spot is beyond the street, or "".
    std::string SpotBeyondStreet() const;
    bool LoadStartScene();
    const std::string& sceneName() const { return scenePath; }

    engine::Engine& engine() { return *eng; }
    engine::ResourceLoader& loader() { return *resources; }
    engine::PrefStore& store() { return *prefs; }
    const std::filesystem::path& dataDir() const { return data; }
    // The random seed of the run: --seed, else a fresh one (a recording keeps it).
    uint32_t seed() const { return seedUsed; }

  private:
    Options options;
    std::filesystem::path data;
    std::unique_ptr<engine::PrefStore> prefs;
    std::unique_ptr<engine::AnalyticsKit> analytics;
    std::unique_ptr<engine::ResourceLoader> resources;
    std::unique_ptr<engine::Engine> eng;
    engine::Connection commitHook;  // the frame's preference transaction
    std::string scenePath;
    uint32_t seedUsed = 0;
};

}  // namespace tinttown_app
