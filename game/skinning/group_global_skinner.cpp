#include "game/skinning/group_global_skinner.h"

#include "game/skinning/skin_names.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/data/resource_loader.h"

TINTTOWN_COMPONENT(GroupGlobalSkinner);

namespace {
constexpr const char* kSameSkin = "No need to load the skin again.";
constexpr const char* kLoadFailed = "Couldn't load the skin.";
// Colors count as equal when the squared channel differences sum below this.
constexpr float kSameColorTolerance = 1e-10f;

bool SameColor(engine::Color a, engine::Color b) {
    const engine::Color d = a - b;
    return glm::dot(d, d) < kSameColorTolerance;
}
}  // namespace

void GroupGlobalSkinner::Reflect(engine::TypeBuilder<GroupGlobalSkinner>& t) {
    t.Base<GroupBaseSkinner>()
        .Field("isDoubleSided", &GroupGlobalSkinner::isDoubleSided)
        .Field("initializeSkinnersArrayOnAwake", &GroupGlobalSkinner::initializeSkinnersArrayOnAwake)
        .Field("materialsPath", &GroupGlobalSkinner::materialsPath)
        .Field("texturesPath", &GroupGlobalSkinner::texturesPath)
        .Operation("SetSkinners", &GroupGlobalSkinner::SetSkinners);
}

void GroupGlobalSkinner::Awake() {
    if (initializeSkinnersArrayOnAwake) SetSkinners();
}

void GroupGlobalSkinner::SetSkinners() {
    skinners.clear();
    for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(false))
        skinners.emplace_back(r);
}

engine::Material* GroupGlobalSkinner::TargetMaterial(const engine::Ref<engine::Renderer>& renderer,
                                                     int slot) const {
    const std::string who = "GroupGlobalSkinner on '" + gameObject().name() + "': ";
    if (!renderer) {
        engine::Log::Error(who + "a renderer of the group is missing");
        return nullptr;
    }
    const auto& own = renderer->materials();
    if (slot < 0 || slot >= static_cast<int>(own.size()) || !own[slot]) {
        engine::Log::Error(who + "renderer '" + renderer->gameObject().name() + "' has no material at slot " +
                           engine::ToText(slot));
        return nullptr;
    }
    return own[slot].get();
}

engine::FrameRoutine GroupGlobalSkinner::LoadingSkin(engine::Color skinColor) {
    if (skinners.empty()) {
        engine::Log::Error("GroupGlobalSkinner on '" + gameObject().name() + "': no renderers to skin");
        co_return;
    }
    const engine::Material* reference = TargetMaterial(skinners[0], 0);
    if (!reference) co_return;
    if (SameColor(reference->color, skinColor)) {
        engine::Log::Info(kSameSkin);
        co_return;
    }
    for (const auto& r : skinners) {
        if (engine::Material* m = TargetMaterial(r, 0)) {
            m->SetTexture(engine::Material::kMainTex, nullptr);
            m->color = skinColor;
        }
    }
    OnSkinChanged.Invoke();
    co_await engine::NextFrame{};
}

engine::FrameRoutine GroupGlobalSkinner::LoadingSkin(std::shared_ptr<engine::Material> skinMaterial) {
    const std::string who = "GroupGlobalSkinner on '" + gameObject().name() + "': ";
    if (skinners.empty()) {
        engine::Log::Error(who + "no renderers to skin");
        co_return;
    }
    if (!skinMaterial) {
        engine::Log::Error(who + "the customization names no material");
        co_return;
    }
    if (skinners[0]) {
        const auto& own = skinners[0]->materials();
        if (!own.empty() && own[0] && own[0]->name == skinMaterial->name) {
            engine::Log::Info(kSameSkin);
            co_return;
        }
    }
    if (!SkinNames::IsPlain(skinMaterial->name, who)) co_return;
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!loader) {
        engine::Log::Error(who + "no resource loader");
        co_return;
    }
    auto request = loader->LoadAsync<engine::Material>(materialsPath + "/" + skinMaterial->name);
    while (!request->isDone()) co_await engine::NextFrame{};

    std::shared_ptr<engine::Material> loaded = request->As<engine::Material>();
    if (!loaded) {
        engine::Log::Error(kLoadFailed);
        co_return;
    }
    for (const auto& r : skinners) {
        if (!r) {
            engine::Log::Error(who + "a renderer of the group is missing");
            continue;
        }
        r->SetMaterial(0, loaded);
    }
    OnSkinChanged.Invoke();
}

engine::FrameRoutine GroupGlobalSkinner::LoadingSkin(std::shared_ptr<engine::Texture> skinTexture,
                                                     int materialIndex) {
    const std::string who = "GroupGlobalSkinner on '" + gameObject().name() + "': ";
    if (skinners.empty()) {
        engine::Log::Error(who + "no renderers to skin");
        co_return;
    }
    if (!skinTexture) {
        engine::Log::Error(who + "the customization names no texture");
        co_return;
    }
    const int slot = TextureSlot(materialIndex);
    const engine::Material* reference = TargetMaterial(skinners[0], slot);
    if (!reference) co_return;
    if (reference->mainTexture && reference->mainTexture->name == skinTexture->name) {
        engine::Log::Info(kSameSkin);
        co_return;
    }
    if (!SkinNames::IsPlain(skinTexture->name, who)) co_return;
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!loader) {
        engine::Log::Error(who + "no resource loader");
        co_return;
    }
    auto request = loader->LoadAsync<engine::Texture>(texturesPath + "/" + skinTexture->name);
    while (!request->isDone()) co_await engine::NextFrame{};

    std::shared_ptr<engine::Texture> loaded = request->As<engine::Texture>();
    if (!loaded) {
        engine::Log::Error(kLoadFailed);
        co_return;
    }
    for (const auto& r : skinners) {
        if (engine::Material* m = TargetMaterial(r, slot)) {
            m->color = engine::kWhite;
            m->SetTexture(engine::Material::kMainTex, loaded);
        }
    }
    OnSkinChanged.Invoke();
}
