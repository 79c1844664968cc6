/*
 * Ties the by-name loading of BaseSkinner to materials and writes the result to slot 0 of a
 * renderer. Awake must have found that renderer before ApplySkin can work, and it is looked up
 * only there.
 */
#include "game/skinning/material_skinner.h"

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/render/material.h"

TINTTOWN_COMPONENT(MaterialSkinner);

void MaterialSkinner::Reflect(engine::TypeBuilder<MaterialSkinner>& t) {
    t.Base<BaseSkinner>();
}

void MaterialSkinner::Awake() {
    myRenderer = Holder().gameObject().GetComponent<engine::Renderer>();
}

void MaterialSkinner::LoadSkin(std::string skinName, bool immediate) {
    LoadSkinOfKind(std::move(skinName), immediate, typeid(engine::Material));
}

engine::FrameRoutine MaterialSkinner::LoadingSkin(std::string skinName) {
    return LoadingSkinOfKind(std::move(skinName), typeid(engine::Material));
}

void MaterialSkinner::ApplySkin(std::shared_ptr<engine::Asset> obj) {
    if (!myRenderer) return engine::Fail(*this, "no renderer to put the material on");
    // Null or another asset kind gives a null material here, which is still applied and recorded,
    // so a failed load clears the slot.
    std::shared_ptr<engine::Material> material = std::dynamic_pointer_cast<engine::Material>(obj);
    myRenderer->SetMaterial(0, material);
    curSkinAsset = material;
    curSkin.Reset();  // the applied asset, even none, is now the whole current skin
    OnSkinChanged.Invoke();
}
