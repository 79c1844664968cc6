// Scene and template files as the game reads them: the bytes become a scene file, loaded into a
// fresh scene through the scene loader (creation hooks included), and a template file, loaded
// through the resource loader and instantiated into that scene. The resource root is a copy of
// the game's resources, so that asset references in the input find real assets, and the game's
// and kits' libraries are linked, so that every real component type is registered.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/data/scene_loader.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"

namespace {

struct World {
    std::filesystem::path root;
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::InMemory();
    std::unique_ptr<engine::AnalyticsKit> analytics = engine::AnalyticsKit::InMemory();
    std::unique_ptr<engine::ResourceLoader> loader;
    std::unique_ptr<engine::Engine> eng;
};

World* world = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    world = new World;
    world->root = fuzz::ScratchDir() / "resources";
    std::filesystem::copy(std::filesystem::path(TINTTOWN_SOURCE_DIR) / "resources", world->root,
                          std::filesystem::copy_options::recursive);
    engine::PrefStore::SetCurrent(world->prefs.get());
    engine::AnalyticsKit::SetCurrent(world->analytics.get());
    world->loader = std::make_unique<engine::ResourceLoader>(world->root);
    engine::ResourceLoader::SetCurrent(world->loader.get());
    world->eng = std::make_unique<engine::Engine>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ResourceLoader& loader = *world->loader;
    fuzz::WriteFile(world->root / "Scenes" / "Fuzz.json", data, size);
    fuzz::WriteFile(world->root / "Houses" / "House_Fuzz.json", data, size);
    loader.ClearCache();
    loader.ClearErrors();
    world->prefs->DeleteAll();

    engine::Scene& scene = world->eng->NewScene();
    engine::SceneLoader::Load("Scenes/Fuzz", scene, loader);
    if (auto prefab = loader.Load<engine::Prefab>("Houses/House_Fuzz"); prefab && prefab->root)
        scene.Instantiate(*prefab->root);
    // Tear the scene down while the input's assets are still cached, as a level change does.
    world->eng->NewScene();
    return 0;
}
