#include "app/session.h"

#include <algorithm>
#include <iostream>
#include <random>

#include "app/paths.h"
#include "game/camera/main_camera_controller.h"
#include "game/city/city_drag_controller.h"
#include "game/city/city_manager.h"
#include "game/city/city_overview.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/prefab.h"
#include "platform/data/scene_loader.h"

namespace tinttown_app {

GameSession::GameSession(const Options& o, const char* argv0) : options(o), data(DataDir(o.dataDir)) {
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) engine::Log::Error("Cannot create the data dir " + data.string() + ": " + ec.message());
    engine::Log::SetFile(data / "tinttown.log");
    prefs = engine::PrefStore::OpenFile(data);
    engine::PrefStore::SetCurrent(prefs.get());
    analytics = engine::AnalyticsKit::OpenFile(data);
    engine::AnalyticsKit::SetCurrent(analytics.get());
    seedUsed = o.seedGiven ? o.seed : static_cast<uint32_t>(std::random_device{}());
    engine::Random::Seed(seedUsed);
    resources = std::make_unique<engine::ResourceLoader>(ResourceRoot(o.resources, argv0));
    engine::ResourceLoader::SetCurrent(resources.get());
    // Fixed-step runs (headless, the window's screenshot) hand loads over by frame count, not
    // by the wall clock, so the same seed and steps play the same timeline. The window hands a
    // load over as soon as it is read, so the frame loop never waits for the disk; its recording
    // keeps the frames it did that in, and a replay hands over in those.
    if (o.mode == Mode::Headless || !o.screenshot.empty())
        resources->SetHandOver(engine::ResourceLoader::HandOver::NextFrame);
    // Only a window draws: elsewhere the worker leaves the textures undecoded (nothing reads
    // their pixels), which spares the CPU and the memory of every picture.
    resources->SetPrepareOffMainThread(o.mode == Mode::Window);
    eng = std::make_unique<engine::Engine>();
    resources->AttachTo(*eng);
    commitHook = eng->AddPhaseHook(engine::FramePhase::Commit, [store = prefs.get()] { store->Commit(); });
}

GameSession::~GameSession() {
    // The scene goes first: its components may still read the services while they end.
    eng.reset();
    if (prefs) prefs->Commit();
    engine::ResourceLoader::SetCurrent(nullptr);
    engine::AnalyticsKit::SetCurrent(nullptr);
    engine::PrefStore::SetCurrent(nullptr);
    engine::Log::SetFile({});
}

std::string GameSession::SpotBeyondStreet() const {
    const CityManager* city = CityManager::Instance.get();
    if (options.spot < 0 || !city || options.spot < city->SpotCount()) return {};
    const int lots = city->SpotCount();
    return "--spot " + std::to_string(options.spot) + ": the street has " + std::to_string(lots) +
           (lots == 1 ? " lot, 0" : " lots, 0 to " + std::to_string(lots - 1));
}

bool GameSession::LoadStartScene() {
    std::vector<std::string> candidates;
    if (!options.scene.empty())
        candidates = {options.scene};
    else
        candidates = {kMainScene, "Scenes/Showcase"};
    for (auto& c : candidates) {
        bool present = resources->Exists(c, typeid(engine::Prefab));
        if (!present && options.scene.empty()) {
            if (c == kMainScene)
                engine::Log::Error(std::string(kMainScene) + ".json is missing under " +
                                   resources->root().string() +
                                   ": the game cannot start; trying Scenes/Showcase");
            continue;
        }
        auto result = engine::SceneLoader::Load(c, eng->scene(), *resources);
        if (!result.loaded) {
            engine::Log::Error("Cannot load the scene " + c);
            return false;
        }
        scenePath = c;
        engine::Log::Info("Scene " + c + " loaded");
        if (!options.inspect.empty() && !eng->scene().Find(options.inspect))
            std::cerr << "tinttown: --inspect: the scene " << c << " has no object named \""
                      << options.inspect << "\" (yet); the inspector opens and selects it if one appears\n";
        if (options.city) {
            if (CityManager* city = CityManager::Instance.get(); city && options.spot >= 0)
                if (CityDragController* drag = city->cityDragController.get())
                    drag->SelectPosition(static_cast<float>(options.spotAt));
            if (options.overview)
                for (CityOverview* o : eng->scene().FindObjectsOfType<CityOverview>()) o->SetZoom(1.f, true);
            if (MainCameraController* cam = MainCameraController::Instance.get())
                cam->LoadCityView();
            else
                engine::Log::Error("--city: the scene " + c + " has no street camera");
        }
        return true;
    }
    engine::Log::Error("No scene to start: none of Scenes/Main or Scenes/Showcase under " +
                       resources->root().string());
    return false;
}

}  // namespace tinttown_app
