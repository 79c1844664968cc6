// TextureSkinner: an object skinner whose skins are textures: the loaded texture becomes the
// main texture ("_MainTex") of the first material instance of the renderer on the holder (or on
// this object), found at creation. A skin that is not found clears that texture; the event is
// raised either way. The texture is a shared asset the skinner only refers to.
#pragma once
#include "game/skinning/base_skinner.h"
#include "platform/render/renderer.h"

class TextureSkinner : public BaseSkinner {
  public:
    void Awake() override;
    void LoadSkin(std::string skinName, bool immediate) override;
    // Sets "_MainTex" of the renderer's own first material to obj (none if it is not a texture).
    void ApplySkin(std::shared_ptr<engine::Asset> obj) override;

    static void Reflect(engine::TypeBuilder<TextureSkinner>& t);

  protected:
    engine::FrameRoutine LoadingSkin(std::string skinName) override;

  private:
    engine::Ref<engine::Renderer> myRenderer;
};
