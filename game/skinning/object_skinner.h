// ObjectSkinner: a stand-alone model skinner that a GroupObjectSkinner can drive. It places a
// model skin (a template under its folder, created as a child of the holder or of this object)
// and owns the instance, destroying it when replaced or cleared. Before the first frame, unless
// controlled by a group, it may load its start skin: the name stored under `objectID` + "_SKIN",
// or `defaultSkin`. Skin names that could step out of the folder are refused with an error
// line before anything is loaded. Overlapping loads are not cancelled; the last one wins. It is
// not a BaseSkinner and its operations are not virtual; it shares BaseSkinner's settings
// (SkinSettings) and loading steps (SkinLoading) instead.
#pragma once
#include <memory>
#include <string>

#include "game/skinning/skin_settings.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

class ObjectSkinner final : public engine::Component, public SkinSettings {
  public:
    void Start() override;

    // Immediate: load the template now and place it. Otherwise start the loading routine, which
    // skips the skin already shown.
    void LoadSkin(std::string skinName, bool immediate);
    // Replaces the current instance with one of the template `obj`.
    void ApplySkin(std::shared_ptr<engine::Asset> obj);
    void ClearSkin();
    // The current model instance, or none.
    engine::GameObject* CurrentSkin() const { return curSkinGO.get(); }

    static void Reflect(engine::TypeBuilder<ObjectSkinner>& t);

  private:
    friend class SkinLoading;

    engine::FrameRoutine LoadingSkin(std::string skinName);

    engine::Ref<engine::GameObject> curSkinGO;
};
