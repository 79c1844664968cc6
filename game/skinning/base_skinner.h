// BaseSkinner: the base of the object skinners, which give one scene object a skin chosen by
// name — a material for its renderer, a texture for that renderer's material, or a model placed
// under it. A skin is the asset `skinsPath` + "/" + name in the packaged resources. Before the
// first frame a skinner set to do so loads its start skin: the name stored under `objectID` +
// "_SKIN", or `defaultSkin` when none is stored. Here loading and applying do nothing; the
// subclasses (MaterialSkinner, TextureSkinner, ModelSkinner) give them a kind of asset.
//
// Skin names come from saved data and scene bindings, so a name that could step out of the
// folder is refused with an error line before anything is loaded (SkinNames). The skinner holds
// one current skin: a shared asset it only refers to (materials, textures), or a model instance
// it created and owns (destroyed when replaced or cleared). Overlapping loads are not cancelled;
// the last to finish decides. Routines stop if the object is deactivated or destroyed. The
// settings (SkinSettings) and the loading steps (SkinLoading) are those of ObjectSkinner too.
#pragma once
#include <memory>
#include <string>
#include <typeindex>

#include "game/skinning/skin_loading.h"
#include "game/skinning/skin_settings.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

class BaseSkinner : public engine::Component, public SkinSettings {
  public:
    // The current skin: an applied asset (material, texture skinners) or a model instance.
    using Skin = ShownSkin;

    // The start-up load.
    void Start() override;

    // Immediate: load `skinsPath/skinName` now and apply it. Otherwise start the loading routine,
    // which skips a skin already shown and applies the loaded one when the load is done.
    virtual void LoadSkin(std::string skinName, bool immediate);
    // Applies an asset directly (none is allowed: see the subclasses).
    virtual void ApplySkin(std::shared_ptr<engine::Asset> obj);
    // Forgets the current skin; a model instance is destroyed, a shared asset only let go.
    void ClearSkin();
    Skin CurrentSkin() const;

    static void Reflect(engine::TypeBuilder<BaseSkinner>& t);

  protected:
    virtual engine::FrameRoutine LoadingSkin(std::string skinName);

    // The shared body of the subclasses' LoadSkin and LoadingSkin for one kind of asset.
    void LoadSkinOfKind(std::string skinName, bool immediate, std::type_index kind);
    engine::FrameRoutine LoadingSkinOfKind(std::string skinName, std::type_index kind);
    engine::Transform& Holder() const { return SkinLoading::Holder(*this); }

    // A model already placed under the holder may be entered in scene data; then run time.
    engine::Ref<engine::GameObject> curSkin;
    std::shared_ptr<engine::Asset> curSkinAsset;

  private:
    friend class SkinLoading;
};
