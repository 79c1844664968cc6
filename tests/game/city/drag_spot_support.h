// Test support for the street scrolling and spot suites: a headless engine with an in-memory
// preference store and analytics kit, a resource loader on tests/fixtures/game/city, a
// 1080 x 1920 screen, frame stepping at the fixed step, and copies of the fixture's templates.
// Each test owns one bench; everything it creates dies with it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input_feed.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"
#include "utilities/camera/global_cam_man.h"

namespace dragspot {

constexpr double kStep = 1.0 / 60.0;

class Bench {
  public:
    Bench() : loader(std::string(TINTTOWN_FIXTURES_DIR) + "/game/city") {
        engine::PrefStore::SetCurrent(store.get());
        engine::AnalyticsKit::SetCurrent(analytics.get());
        engine::ResourceLoader::SetCurrent(&loader);
        loader.AttachTo(e);
        engine::InputFeed::SetScreen(1080, 1920);
        ZUtilities::GlobalCamMan::ResetForTests();
        ZUtilities::GlobalCamMan::Initialize();
    }
    ~Bench() {
        ZUtilities::GlobalCamMan::ResetForTests();
        engine::ResourceLoader::SetCurrent(nullptr);
        engine::AnalyticsKit::SetCurrent(nullptr);
        engine::PrefStore::SetCurrent(nullptr);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    void Frame() { e.RunFrame(kStep); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void For(double seconds) { e.RunFor(seconds, kStep); }

    // A copy of a fixture template in the scene (its creation hooks run now); none on failure.
    engine::GameObject* Copy(const std::string& templatePath, engine::Transform* parent = nullptr) {
        auto prefab = loader.Load<engine::Prefab>(templatePath);
        if (!prefab || !prefab->root) return nullptr;
        return e.scene().Instantiate(*prefab->root, parent);
    }
    // Loads Scenes/City (creation hooks now, Start in the next frame). False on any error.
    bool LoadCity() { return engine::SceneLoader::Load("Scenes/City", e.scene(), loader).ok(); }

    engine::GameObject* Find(const std::string& name) const { return e.scene().Find(name); }
    template <class T>
    T* Get(const std::string& name) const {
        engine::GameObject* g = Find(name);
        return g ? g->GetComponent<T>() : nullptr;
    }

    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::InMemory();
    std::unique_ptr<engine::AnalyticsKit> analytics = engine::AnalyticsKit::InMemory();
    mutable engine::Engine e;
    engine::ResourceLoader loader;
};

inline void ExpectNear(engine::Vec3 got, engine::Vec3 want, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace dragspot
