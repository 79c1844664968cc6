/*
 * Shows model skins by name: SkinLoading checks and loads the name, then calls back into
 * ApplySkin, which has ModelSkins swap the instance held in curSkinGO.
 */
#include "game/skinning/object_skinner.h"

#include "game/skinning/model_skins.h"
#include "game/skinning/skin_loading.h"
#include "platform/data/prefab.h"

TINTTOWN_COMPONENT(ObjectSkinner);

namespace {
// Initializing this constant at program start is what registers the check; the value itself
// carries nothing.
const bool modelCheckRegistered = SkinLoading::RegisterModelCheck<ObjectSkinner>();
}  // namespace

void ObjectSkinner::Reflect(engine::TypeBuilder<ObjectSkinner>& t) {
    SkinSettings::Reflect(t, "curSkinGO", &ObjectSkinner::curSkinGO);
}

void ObjectSkinner::Start() {
    if (LoadsStartSkin()) LoadSkin(SkinLoading::StartSkin(*this), /*immediate=*/false);
}

void ObjectSkinner::LoadSkin(std::string skinName, bool immediate) {
    SkinLoading::Load(*this, std::move(skinName), immediate, typeid(engine::Prefab));
}

engine::FrameRoutine ObjectSkinner::LoadingSkin(std::string skinName) {
    return SkinLoading::Loading(this, ShownSkin{nullptr, curSkinGO}, std::move(skinName),
                                typeid(engine::Prefab));
}

void ObjectSkinner::ApplySkin(std::shared_ptr<engine::Asset> obj) {
    // A failed placement keeps the old model, so listeners are not told of a change.
    if (!ModelSkins::Place(obj, SkinLoading::Holder(*this), curSkinGO)) return;
    OnSkinChanged.Invoke();
}

void ObjectSkinner::ClearSkin() {
    ModelSkins::Remove(curSkinGO);
}
