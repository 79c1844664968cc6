// Test support for the shipped house templates: a headless engine with an in-memory preference
// store and a resource loader on the game's own resources/ tree, so the suites read exactly the
// templates, customizations and materials that a player gets. Each test owns one world.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/makeover/customizable_object.h"
#include "game/makeover/facade.h"
#include "game/makeover/house.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/services/pref_store.h"
#include "utilities/camera/global_cam_man.h"

namespace housestest {

constexpr double kStep = 1.0 / 60.0;

class World {
  public:
    World() : loader(std::string(TINTTOWN_SOURCE_DIR) + "/resources") {
        engine::PrefStore::SetCurrent(store.get());
        engine::ResourceLoader::SetCurrent(&loader);
        loader.AttachTo(e);
        ZUtilities::GlobalCamMan::ResetForTests();
        inFrameHook = e.AddPhaseHook(engine::FramePhase::Input, [this] {
            auto due = std::move(inFrame);
            inFrame.clear();
            for (auto& fn : due) fn();
        });
    }
    ~World() {
        ZUtilities::GlobalCamMan::ResetForTests();
        engine::ResourceLoader::SetCurrent(nullptr);
        engine::PrefStore::SetCurrent(nullptr);
    }

    // One frame; loads still on the loader's worker are waited for first, so a skin load takes
    // the same number of frames on every machine.
    void Frame() {
        for (int spin = 0; loader.PendingCount() > 0 && spin < 2000; ++spin) {
            loader.Poll();
            if (loader.PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        e.RunFrame(kStep);
    }
    // Runs `fn` inside the next frame, at its input phase where taps arrive; then that frame.
    void InFrame(std::function<void()> fn) {
        inFrame.push_back(std::move(fn));
        Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    std::shared_ptr<engine::Prefab> Template(const std::string& path) {
        return loader.Load<engine::Prefab>(path);
    }
    // A copy of the template in the scene, not yet initialized.
    House* Create(const std::string& path) {
        auto prefab = Template(path);
        if (!prefab || !prefab->root) return nullptr;
        engine::GameObject* g = e.scene().Instantiate(*prefab->root);
        return g ? g->GetComponent<House>() : nullptr;
    }

    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::InMemory();
    engine::Engine e;
    engine::ResourceLoader loader;
    std::vector<std::function<void()>> inFrame;
    engine::Connection inFrameHook;
};

}  // namespace housestest
