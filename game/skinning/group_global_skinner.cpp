/*
 * Skins a group through three coroutines of one shape: check the request, compare it with the
 * first renderer, change every renderer that can take the skin, then raise OnSkinChanged. A color
 * is applied without waiting, while a material or texture suspends on a resource request and is
 * applied by PutMaterial or PutTexture on resuming. The skinners list is read again after that
 * wait, so its content at that moment decides who gets the skin.
 */
#include "game/skinning/group_global_skinner.h"

#include "game/skinning/skin_loading.h"
#include "game/skinning/skin_names.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/data/resource_loader.h"

TINTTOWN_COMPONENT(GroupGlobalSkinner);

namespace {
// Colors count as equal when the squared channel differences sum below this.
constexpr float kSameColorTolerance = 1e-10f;

// The sum is a squared distance, so no square root is needed: channels 0.000005 apart give 2.5e-11
// and count as equal, while one channel 0.001 apart gives 1e-6 and counts as different.
bool SameColor(engine::Color a, engine::Color b) {
    const engine::Color d = a - b;
    return glm::dot(d, d) < kSameColorTolerance;
}

// A loaded material or texture; for none, "Couldn't load the skin." and nothing changes.
bool Found(const engine::Asset* loaded) {
    if (loaded) return true;
    return engine::Fail(engine::kWordForWord, SkinLoading::kLoadFailed, false);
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
    // Clearing first lets the operation run repeatedly without listing a renderer twice; it also
    // drops entries that were set by hand.
    skinners.clear();
    for (engine::Renderer* r :
         gameObject().GetComponentsInChildren<engine::Renderer>(/*includeInactive=*/false))
        skinners.emplace_back(r);
}

engine::Material* GroupGlobalSkinner::TargetMaterial(const engine::Ref<engine::Renderer>& renderer,
                                                     int slot) const {
    if (!renderer) return engine::Fail(*this, "a renderer of the group is missing", nullptr);
    const auto& own = renderer->materials();
    // The size is cast to int so that the comparison stays signed. With two materials, slots 0 and
    // 1 pass, while -1 and 2 are refused, as is a slot that holds null.
    if (slot < 0 || slot >= static_cast<int>(own.size()) || !own[slot])
        return engine::Fail(*this,
                            "renderer '" + renderer->gameObject().name() + "' has no material at slot " +
                                engine::ToText(slot),
                            nullptr);
    return own[slot].get();
}

bool GroupGlobalSkinner::HasRenderers() const {
    if (!skinners.empty()) return true;
    return engine::Fail(*this, "no renderers to skin", false);
}

bool GroupGlobalSkinner::CanSkinWith(const engine::Asset* named, const char* kind) const {
    if (!HasRenderers()) return false;
    if (named) return true;
    return engine::Fail(*this, std::string("the customization names no ") + kind, false);
}

std::shared_ptr<engine::ResourceRequest> GroupGlobalSkinner::Request(const std::string& folder,
                                                                     const std::string& name,
                                                                     std::type_index kind) const {
    // The name is checked before it becomes part of a path. Null therefore means either a refused
    // name or no loader, and the calling routines just end on it.
    if (!SkinNames::IsPlain(name, *this)) return nullptr;
    return SkinLoading::Request(*this, SkinNames::PathOf(folder, name), kind);
}

engine::FrameRoutine GroupGlobalSkinner::LoadingSkin(engine::Color skinColor) {
    if (!HasRenderers()) co_return;
    // A missing first renderer or slot ends the whole request, whereas in the loop below the same
    // fault leaves out only that renderer.
    const engine::Material* reference = TargetMaterial(skinners[0], 0);
    if (!reference) co_return;
    if (SameColor(reference->color, skinColor)) {
        engine::Log::Info(SkinLoading::kSameSkin);
        co_return;
    }
    for (const auto& r : skinners) {
        if (engine::Material* m = TargetMaterial(r, 0)) {
            // Drops the texture an earlier skin may have left, so that the paint color is not
            // combined with it.
            m->SetTexture(engine::Material::kMainTex, nullptr);
            m->color = skinColor;
        }
    }
    OnSkinChanged.Invoke();
    co_await engine::NextFrame{};
}

// The name test comes before the request, so a skin already shown costs no load. FirstMaterial is
// used because, unlike TargetMaterial, it writes no error: a first renderer without a material can
// still receive one here.
engine::FrameRoutine GroupGlobalSkinner::LoadingSkin(std::shared_ptr<engine::Material> skinMaterial) {
    if (!CanSkinWith(skinMaterial.get(), "material")) co_return;
    if (SkinLoading::IsShown(ShownSkin{FirstMaterial(skinners[0]), nullptr}, skinMaterial->name)) co_return;
    auto request = Request(materialsPath, skinMaterial->name, typeid(engine::Material));
    if (!request) co_return;
    co_await *request;  // a cached load goes on at once
    PutMaterial(request->As<engine::Material>());
}

engine::FrameRoutine GroupGlobalSkinner::LoadingSkin(std::shared_ptr<engine::Texture> skinTexture,
                                                     int materialIndex) {
    if (!CanSkinWith(skinTexture.get(), "texture")) co_return;
    // Worked out once and used for both the test and PutTexture, so the slot compared is the slot
    // changed. An index of 2 stays 2 on a double-sided group and becomes 0 otherwise.
    const int slot = TextureSlot(materialIndex);
    const engine::Material* reference = TargetMaterial(skinners[0], slot);
    if (!reference || SkinLoading::IsShown(ShownSkin{reference->mainTexture, nullptr}, skinTexture->name))
        co_return;
    auto request = Request(texturesPath, skinTexture->name, typeid(engine::Texture));
    if (!request) co_return;
    co_await *request;  // a cached load goes on at once
    PutTexture(request->As<engine::Texture>(), slot);
}

std::shared_ptr<engine::Material> GroupGlobalSkinner::FirstMaterial(
    const engine::Ref<engine::Renderer>& renderer) {
    if (!renderer) return nullptr;
    const auto& own = renderer->materials();
    return own.empty() ? nullptr : own[0];
}

void GroupGlobalSkinner::PutMaterial(const std::shared_ptr<engine::Material>& loaded) {
    if (!Found(loaded.get())) return;
    // A missing renderer is reported and passed over, so the others still get the material and the
    // event is raised once for the group.
    for (const auto& r : skinners) {
        if (r)
            r->SetMaterial(0, loaded);
        else
            engine::Log::Error(engine::ErrorPrefix(*this) + "a renderer of the group is missing");
    }
    OnSkinChanged.Invoke();
}

void GroupGlobalSkinner::PutTexture(const std::shared_ptr<engine::Texture>& loaded, int slot) {
    if (!Found(loaded.get())) return;
    for (const auto& r : skinners) {
        if (engine::Material* m = TargetMaterial(r, slot)) {
            // White undoes a paint color set earlier, which would otherwise stay on the material
            // and tint the texture.
            m->color = engine::kWhite;
            m->SetTexture(engine::Material::kMainTex, loaded);
        }
    }
    OnSkinChanged.Invoke();
}
