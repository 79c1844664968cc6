/*
 * Ties the shared loading steps to prefabs and leaves placing the model to ModelSkins.
 */
#include "game/skinning/model_skinner.h"

#include "game/skinning/model_skins.h"
#include "game/skinning/skin_loading.h"
#include "platform/data/prefab.h"

TINTTOWN_COMPONENT(ModelSkinner);

namespace {
const bool modelCheckRegistered = SkinLoading::RegisterModelCheck<ModelSkinner>();
}  // namespace

void ModelSkinner::Reflect(engine::TypeBuilder<ModelSkinner>& t) {
    t.Base<BaseSkinner>();
}

void ModelSkinner::LoadSkin(std::string skinName, bool immediate) {
    LoadSkinOfKind(std::move(skinName), immediate, typeid(engine::Prefab));
}

engine::FrameRoutine ModelSkinner::LoadingSkin(std::string skinName) {
    return LoadingSkinOfKind(std::move(skinName), typeid(engine::Prefab));
}

void ModelSkinner::ApplySkin(std::shared_ptr<engine::Asset> obj) {
    // Place receives curSkin, the base's handle to the shown instance; when it reports false, the
    // event is not raised.
    if (!ModelSkins::Place(obj, Holder(), curSkin)) return;
    OnSkinChanged.Invoke();
}
