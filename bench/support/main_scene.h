// The game as the program runs it, inside a benchmark: Scenes/Main from the shipped resources,
// headless at the fixed step, with the preference store and analytics on files in a scratch
// data dir (committed at the end of every frame, as app/session.cpp does) and, when asked, a
// street of stored houses that the first frame rebuilds. The coin balance is large enough that
// no purchase or upgrade of a benchmark runs out. Loads are handed over in the frame after
// their request, as in the headless program, unless `realTimeLoads` asks for the window's way (as
// soon as the worker has read them, the frames running on meanwhile).
#pragma once
#include <filesystem>
#include <memory>

#include "platform/core/engine.h"
#include "support/scratch_dir.h"

namespace engine {
class PrefStore;
class AnalyticsKit;
class ResourceLoader;
}  // namespace engine

namespace bench {

class MainScene {
  public:
    explicit MainScene(int storedHouses = 0, bool realTimeLoads = false);
    ~MainScene();
    MainScene(const MainScene&) = delete;
    MainScene& operator=(const MainScene&) = delete;

    engine::Engine& engine() { return *eng; }
    engine::PrefStore& store() { return *prefs; }
    engine::ResourceLoader& loader() { return *resources; }
    bool loaded() const { return sceneLoaded; }
    bool persistent() const;

    // Frames until the level's house is ready to paint (an object selected), then 3 s more so
    // that the camera framing and the panel settle. False when that never happens.
    bool RunUntilPainting(int maxFrames = 60 * 30);
    // Frames until every stored house stands on its spot. False when that never happens.
    bool RunUntilBuilt(int maxFrames = 60 * 60);
    // The camera's jump to the street, then 3 s for the city view to settle. False when the
    // street's scrolling did not come on.
    bool ShowCity();

  private:
    ScratchDir dataDir{"bench-main"};
    std::unique_ptr<engine::PrefStore> prefs;
    std::unique_ptr<engine::AnalyticsKit> analytics;
    std::unique_ptr<engine::ResourceLoader> resources;
    std::unique_ptr<engine::Engine> eng;
    engine::Connection commitHook;
    bool sceneLoaded = false;
};

}  // namespace bench
