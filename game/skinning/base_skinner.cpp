#include "game/skinning/base_skinner.h"

#include "game/skinning/skin_names.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/data/resource_loader.h"

TINTTOWN_COMPONENT(BaseSkinner);

namespace {
constexpr const char* kSameSkin = "No need to load the skin again.";
}

std::string BaseSkinner::Skin::name() const {
    if (asset) return asset->name;
    if (engine::GameObject* go = instance.get()) return go->name();
    return {};
}

void BaseSkinner::Reflect(engine::TypeBuilder<BaseSkinner>& t) {
    t.Event("OnSkinChanged", &BaseSkinner::OnSkinChanged)
        .Field("controlledByGroup", &BaseSkinner::controlledByGroup)
        .Field("objectID", &BaseSkinner::objectID)
        .Field("skinsPath", &BaseSkinner::skinsPath)
        .Field("defaultSkin", &BaseSkinner::defaultSkin)
        .Field("skinHolder", &BaseSkinner::skinHolder)
        .Field("curSkin", &BaseSkinner::curSkin)
        .Field("autoLoadSavedSkin", &BaseSkinner::autoLoadSavedSkin)
        .Field("autoLoadSavedSkinImmediately", &BaseSkinner::autoLoadSavedSkinImmediately)
        .Operation("LoadSkin", &BaseSkinner::LoadSkin)
        .Operation("ClearSkin", &BaseSkinner::ClearSkin);
}

std::string BaseSkinner::Who() const {
    return "Skinner on '" + gameObject().name() + "': ";
}

engine::Transform& BaseSkinner::Holder() const {
    if (engine::Transform* h = skinHolder.get()) return *h;
    return transform();
}

void BaseSkinner::Start() {
    if (controlledByGroup || !autoLoadSavedSkin) return;
    LoadSkin(SkinNames::SavedOrDefault(objectID, defaultSkin, Who()), false);
}

void BaseSkinner::LoadSkin(std::string, bool) {}

void BaseSkinner::ApplySkin(std::shared_ptr<engine::Asset>) {}

engine::FrameRoutine BaseSkinner::LoadingSkin(std::string) {
    co_await engine::NextFrame{};
}

void BaseSkinner::ClearSkin() {
    if (engine::GameObject* go = curSkin.get()) engine::Scene::Destroy(go);
    curSkin.Reset();
    curSkinAsset.reset();  // shared with the resources: only let go
}

BaseSkinner::Skin BaseSkinner::CurrentSkin() const {
    Skin s;
    s.asset = curSkinAsset;
    if (!s.asset) s.instance = curSkin;
    return s;
}

void BaseSkinner::LoadSkinOfKind(const std::string& skinName, bool immediate, std::type_index kind) {
    if (!SkinNames::IsPlain(skinName, Who())) return;
    if (!immediate) {
        StartRoutine(LoadingSkinOfKind(skinName, kind));
        return;
    }
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!loader) {
        engine::Log::Error(Who() + "no resource loader");
        return;
    }
    ApplySkin(loader->Load(SkinNames::PathOf(skinsPath, skinName), kind));
}

engine::FrameRoutine BaseSkinner::LoadingSkinOfKind(std::string skinName, std::type_index kind) {
    if (CurrentSkin() && CurrentSkin().name() == skinName) {
        engine::Log::Info(kSameSkin);
        co_return;
    }
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!loader) {
        engine::Log::Error(Who() + "no resource loader");
        co_return;
    }
    auto request = loader->LoadAsync(SkinNames::PathOf(skinsPath, skinName), kind);
    while (!request->isDone()) co_await engine::NextFrame{};
    ApplySkin(request->asset());
}
