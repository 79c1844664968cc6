// ModelSkinner: an object skinner whose skins are models: the loaded template is created as a
// child of the holder (or of this object), replacing the previous instance, which is destroyed.
// The skinner owns the instance it created. A name that finds no template keeps the current
// model and writes "Couldn't load the skin.".
#pragma once
#include "game/skinning/base_skinner.h"

class ModelSkinner : public BaseSkinner {
  public:
    void LoadSkin(std::string skinName, bool immediate) override;
    // Replaces the current instance with one of obj, a model template.
    void ApplySkin(std::shared_ptr<engine::Asset> obj) override;

    static void Reflect(engine::TypeBuilder<ModelSkinner>& t);

  protected:
    engine::FrameRoutine LoadingSkin(std::string skinName) override;
};
