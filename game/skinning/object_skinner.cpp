#include "game/skinning/object_skinner.h"

#include "game/skinning/model_skins.h"
#include "game/skinning/skin_names.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"

TINTTOWN_COMPONENT(ObjectSkinner);

void ObjectSkinner::Reflect(engine::TypeBuilder<ObjectSkinner>& t) {
    t.Event("OnSkinChanged", &ObjectSkinner::OnSkinChanged)
        .Field("controlledByGroup", &ObjectSkinner::controlledByGroup)
        .Field("objectID", &ObjectSkinner::objectID)
        .Field("skinsPath", &ObjectSkinner::skinsPath)
        .Field("defaultSkin", &ObjectSkinner::defaultSkin)
        .Field("skinHolder", &ObjectSkinner::skinHolder)
        .Field("curSkinGO", &ObjectSkinner::curSkinGO)
        .Field("autoLoadSavedSkin", &ObjectSkinner::autoLoadSavedSkin)
        .Field("autoLoadSavedSkinImmediately", &ObjectSkinner::autoLoadSavedSkinImmediately)
        .Operation("LoadSkin", &ObjectSkinner::LoadSkin)
        .Operation("ClearSkin", &ObjectSkinner::ClearSkin);
}

std::string ObjectSkinner::Who() const {
    return "ObjectSkinner on '" + gameObject().name() + "': ";
}

engine::Transform& ObjectSkinner::Holder() const {
    if (engine::Transform* h = skinHolder.get()) return *h;
    return transform();
}

void ObjectSkinner::Start() {
    if (controlledByGroup || !autoLoadSavedSkin) return;
    LoadSkin(SkinNames::SavedOrDefault(objectID, defaultSkin, Who()), false);
}

void ObjectSkinner::LoadSkin(std::string skinName, bool immediate) {
    if (!SkinNames::IsPlain(skinName, Who())) return;
    if (!immediate) {
        StartRoutine(LoadingSkin(std::move(skinName)));
        return;
    }
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!loader) {
        engine::Log::Error(Who() + "no resource loader");
        return;
    }
    ApplySkin(loader->Load(SkinNames::PathOf(skinsPath, skinName), typeid(engine::Prefab)));
}

engine::FrameRoutine ObjectSkinner::LoadingSkin(std::string skinName) {
    if (curSkinGO && curSkinGO->name() == skinName) {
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
    ApplySkin(request->asset());
}

void ObjectSkinner::ApplySkin(std::shared_ptr<engine::Asset> obj) {
    if (!ModelSkins::Place(obj, Holder(), curSkinGO)) return;
    OnSkinChanged.Invoke();
}

void ObjectSkinner::ClearSkin() {
    if (engine::GameObject* go = curSkinGO.get()) engine::Scene::Destroy(go);
    curSkinGO.Reset();
}
