/*
 * Start picks the start skin and hands it to the virtual LoadSkin, so the subclass decides the
 * kind of asset. The two OfKind helpers then pass that kind on to the shared loading steps. The
 * current skin sits in two fields, an asset or a model instance, which CurrentSkin folds into one
 * value.
 */
#include "game/skinning/base_skinner.h"

#include "game/skinning/model_skins.h"

TINTTOWN_COMPONENT(BaseSkinner);

void BaseSkinner::Reflect(engine::TypeBuilder<BaseSkinner>& t) {
    SkinSettings::Reflect(t, "curSkin", &BaseSkinner::curSkin);
}

void BaseSkinner::Start() {
    if (LoadsStartSkin()) LoadSkin(SkinLoading::StartSkin(*this), /*immediate=*/false);
}

void BaseSkinner::LoadSkin(std::string, bool) {}

void BaseSkinner::ApplySkin(std::shared_ptr<engine::Asset>) {}

engine::FrameRoutine BaseSkinner::LoadingSkin(std::string) {
    // This wait makes the body a coroutine, which lets it yield a FrameRoutine without a return
    // statement.
    co_await engine::NextFrame{};
}

void BaseSkinner::ClearSkin() {
    ModelSkins::Remove(curSkin);
    curSkinAsset.reset();  // shared with the resources: only let go
}

BaseSkinner::Skin BaseSkinner::CurrentSkin() const {
    Skin s;
    s.asset = curSkinAsset;
    // The asset wins: an instance is reported only when no asset is held.
    if (!s.asset) s.instance = curSkin;
    return s;
}

void BaseSkinner::LoadSkinOfKind(std::string skinName, bool immediate, std::type_index kind) {
    SkinLoading::Load(*this, std::move(skinName), immediate, kind);
}

engine::FrameRoutine BaseSkinner::LoadingSkinOfKind(std::string skinName, std::type_index kind) {
    return SkinLoading::Loading(this, CurrentSkin(), std::move(skinName), kind);
}
