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
// the last to finish decides. Routines stop if the object is deactivated or destroyed.
#pragma once
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/listener_event.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

class BaseSkinner : public engine::Component {
  public:
    // The current skin: an applied asset (material, texture skinners) or a model instance.
    struct Skin {
        std::shared_ptr<engine::Asset> asset;
        engine::Ref<engine::GameObject> instance;
        explicit operator bool() const { return asset || instance; }
        // The asset's name, or the instance's name (the skin name once shortened); empty for none.
        std::string name() const;
    };

    // Raised after every applied skin.
    engine::ListenerEvent<> OnSkinChanged;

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
    void LoadSkinOfKind(const std::string& skinName, bool immediate, std::type_index kind);
    engine::FrameRoutine LoadingSkinOfKind(std::string skinName, std::type_index kind);
    // Where the skin goes: skinHolder, or this object when it is empty.
    engine::Transform& Holder() const;
    std::string Who() const;

    bool controlledByGroup = false;
    std::string objectID;
    std::string skinsPath;
    std::string defaultSkin;
    engine::Ref<engine::Transform> skinHolder;
    // A model already placed under the holder may be entered in scene data; then run time.
    engine::Ref<engine::GameObject> curSkin;
    std::shared_ptr<engine::Asset> curSkinAsset;
    bool autoLoadSavedSkin = false;
    // Declared for scene data; the start-up load is always asynchronous.
    bool autoLoadSavedSkinImmediately = false;
};
