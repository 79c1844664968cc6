// MaterialSkinner: an object skinner whose skins are materials: the loaded material becomes the
// first material of the renderer on the holder (or on this object). The renderer is found at
// creation. A skin that is not found leaves the renderer without a first material; the event is
// raised either way. The material is a shared asset: the skinner and the renderer only refer to it.
#pragma once
#include "game/skinning/base_skinner.h"
#include "platform/render/renderer.h"

class MaterialSkinner : public BaseSkinner {
  public:
    void Awake() override;
    void LoadSkin(std::string skinName, bool immediate) override;
    // Makes obj (taken as a material; none if it is not one) the renderer's first material.
    void ApplySkin(std::shared_ptr<engine::Asset> obj) override;

    static void Reflect(engine::TypeBuilder<MaterialSkinner>& t);

  protected:
    engine::FrameRoutine LoadingSkin(std::string skinName) override;

  private:
    engine::Ref<engine::Renderer> myRenderer;
};
