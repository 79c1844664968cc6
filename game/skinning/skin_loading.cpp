/*
 * Small steps shared by the skinners: naming the skin on show, comparing it with a requested name,
 * and starting a load.
 */
#include "game/skinning/skin_loading.h"

#include "platform/core/guard.h"
#include "platform/core/log.h"

std::string ShownSkin::name() const {
    // The asset takes precedence when both members are set.
    if (asset) return asset->name;
    if (engine::GameObject* go = instance.get()) return go->name();
    return {};
}

bool SkinLoading::IsShown(const ShownSkin& shown, std::string_view skinName) {
    // With nothing shown the name is empty, so the first test keeps an empty request from counting
    // as a match.
    if (!shown || shown.name() != skinName) return false;
    engine::Log::Info(kSameSkin);
    return true;
}

engine::ResourceLoader* SkinLoading::Loader(const engine::Component& skinner) {
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!loader) return engine::Fail(skinner, "no resource loader", loader);
    return loader;
}

std::shared_ptr<engine::ResourceRequest> SkinLoading::Request(const engine::Component& skinner,
                                                              std::string_view path, std::type_index kind) {
    engine::ResourceLoader* loader = Loader(skinner);
    // Loader has already written the error when this returns null.
    return loader ? loader->LoadAsync(path, kind) : nullptr;
}
