/*
 * Puts a loaded texture on a renderer's material. Awake looks the renderer up once, so it has to
 * run before ApplySkin can succeed. Both ways of loading ask for the Texture kind, and ApplySkin
 * records the result before it raises the event, so listeners already see the new skin.
 */
#include "game/skinning/texture_skinner.h"

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

TINTTOWN_COMPONENT(TextureSkinner);

void TextureSkinner::Reflect(engine::TypeBuilder<TextureSkinner>& t) {
    t.Base<BaseSkinner>();
}

void TextureSkinner::Awake() {
    myRenderer = Holder().gameObject().GetComponent<engine::Renderer>();
}

void TextureSkinner::LoadSkin(std::string skinName, bool immediate) {
    LoadSkinOfKind(std::move(skinName), immediate, typeid(engine::Texture));
}

engine::FrameRoutine TextureSkinner::LoadingSkin(std::string skinName) {
    return LoadingSkinOfKind(std::move(skinName), typeid(engine::Texture));
}

void TextureSkinner::ApplySkin(std::shared_ptr<engine::Asset> obj) {
    engine::Material* material = myRenderer ? myRenderer->material() : nullptr;
    // Returns before the current skin and the event are touched, so the old record stands.
    if (!material) return engine::Fail(*this, "no renderer material to put the texture on");
    // The cast gives null for no asset and for one of another kind; both clear the texture below.
    std::shared_ptr<engine::Texture> texture = std::dynamic_pointer_cast<engine::Texture>(obj);
    material->SetTexture(engine::Material::kMainTex, texture);
    curSkinAsset = texture;
    curSkin.Reset();  // the applied asset, even none, is now the whole current skin
    OnSkinChanged.Invoke();
}
