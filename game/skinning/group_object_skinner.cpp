#include "game/skinning/group_object_skinner.h"

#include "game/skinning/skin_names.h"
#include "platform/core/log.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"

TINTTOWN_COMPONENT(GroupObjectSkinner);

void GroupObjectSkinner::Reflect(engine::TypeBuilder<GroupObjectSkinner>& t) {
    t.Event("OnSkinChanged", &GroupObjectSkinner::OnSkinChanged)
        .Field("objectSkinners", &GroupObjectSkinner::objectSkinners)
        .Field("objectID", &GroupObjectSkinner::objectID)
        .Field("skinsPath", &GroupObjectSkinner::skinsPath)
        .Field("defaultSkin", &GroupObjectSkinner::defaultSkin)
        .Field("autoLoadSavedSkin", &GroupObjectSkinner::autoLoadSavedSkin)
        .Operation("LoadSkin", &GroupObjectSkinner::LoadSkin);
}

std::string GroupObjectSkinner::Who() const {
    return "GroupObjectSkinner on '" + gameObject().name() + "': ";
}

void GroupObjectSkinner::Start() {
    if (!autoLoadSavedSkin) return;
    LoadSkin(SkinNames::SavedOrDefault(objectID, defaultSkin, Who()));
}

engine::GameObject* GroupObjectSkinner::CurrentSkin() const {
    if (objectSkinners.empty() || !objectSkinners[0]) return nullptr;
    return objectSkinners[0]->CurrentSkin();
}

void GroupObjectSkinner::LoadSkin(std::string skinName) {
    if (!SkinNames::IsPlain(skinName, Who())) return;
    if (objectSkinners.empty()) {
        engine::Log::Error(Who() + "no object skinners to skin");
        return;
    }
    StartRoutine(LoadingSkin(std::move(skinName)));
}

engine::FrameRoutine GroupObjectSkinner::LoadingSkin(std::string skinName) {
    if (engine::GameObject* current = CurrentSkin(); current && current->name() == skinName) {
        engine::Log::Info("No need to load the skin again.");
        co_return;
    }
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!loader) {
        engine::Log::Error(Who() + "no resource loader");
        co_return;
    }
    auto request = loader->LoadAsync(SkinNames::PathOf(skinsPath, skinName), typeid(engine::Prefab));
    while (!request->isDone()) co_await engine::NextFrame{};

    std::shared_ptr<engine::Asset> model = request->As<engine::Prefab>();
    if (!model) {
        engine::Log::Error("Couldn't load the skin.");
        co_return;
    }
    for (const auto& skinner : objectSkinners) {
        if (skinner)
            skinner->ApplySkin(model);
        else
            engine::Log::Error(Who() + "an object skinner of the list is missing");
    }
    OnSkinChanged.Invoke();
}
