// Scene and template files as the game reads them: the bytes become a scene file, loaded into a
// fresh scene through the scene loader (creation hooks included), and a template file, loaded
// asynchronously through the resource loader (its walk over the file's references to load them
// ahead included) and instantiated into that scene; then the first frames run. The resource root
// is a copy of the game's resources, so that asset references in the input find real assets, and the game's
// and kits' libraries are linked, so that every real component type is registered.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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

// A template's root object is named after its file: the file takes the name of the input's first
// object when that can be a file name, so that the template reader gets past that check.
std::string TemplateName(const uint8_t* data, size_t size) {
    const engine::Json doc = engine::Json::parse(data, data + size, nullptr, false);
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array() && !doc["objects"].empty() &&
        doc["objects"][0].is_object() && doc["objects"][0].contains("name") &&
        doc["objects"][0]["name"].is_string()) {
        const std::string name = doc["objects"][0]["name"].get<std::string>();
        const bool plain =
            !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
            });
        if (plain) return name;
    }
    return "House_Fuzz";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    world = new World;
    world->root = fuzz::ScratchDir() / "resources";
    std::filesystem::copy(std::filesystem::path(TINTTOWN_RESOURCES_DIR), world->root,
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(world->root / "Templates");
    engine::PrefStore::SetCurrent(world->prefs.get());
    engine::AnalyticsKit::SetCurrent(world->analytics.get());
    world->loader = std::make_unique<engine::ResourceLoader>(world->root);
    engine::ResourceLoader::SetCurrent(world->loader.get());
    world->loader->SetHandOver(engine::ResourceLoader::HandOver::NextFrame);
    world->eng = std::make_unique<engine::Engine>();
    world->loader->AttachTo(*world->eng);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ResourceLoader& loader = *world->loader;
    fuzz::WriteFile(world->root / "Scenes" / "Fuzz.json", data, size);
    const std::string name = TemplateName(data, size);
    const std::filesystem::path templateFile = world->root / "Templates" / (name + ".json");
    fuzz::WriteFile(templateFile, data, size);
    loader.ClearCache();
    loader.ClearErrors();
    world->prefs->DeleteAll();

    engine::Scene& scene = world->eng->NewScene();
    engine::SceneLoader::Load("Scenes/Fuzz", scene, loader);
    auto request = loader.LoadAsync<engine::Prefab>("Templates/" + name);
    // Handed over in the frame after the request (the game's fixed-step mode): run frames.
    for (int frame = 0; frame < 100 && !request->isDone() && loader.PendingCount() > 0; ++frame)
        world->eng->RunFrame();
    if (auto prefab = std::dynamic_pointer_cast<engine::Prefab>(request->asset()); prefab && prefab->root)
        scene.Instantiate(*prefab->root);
    // The first frames, as after the game's start scene: every Start, then Update and the
    // hand-over of the loads they asked for.
    world->eng->RunFrames(3);
    // Tear the scene down while the input's assets are still cached, as a level change does.
    world->eng->NewScene();
    std::filesystem::remove(templateFile);
    return 0;
}
