// GroupGlobalSkinner: the group skinner that does the work. A color goes straight onto the
// first material of every renderer (clearing its main texture); a material or texture is looked
// up by the customization's asset name in a resource folder ("Materials", "Textures" by
// default), loaded asynchronously while the frame loop runs, and put on every renderer. Only the
// name of the customization's asset is used: what is applied is always the loaded resource.
//
// Materials change on each renderer's own instances, so other renderers sharing an asset are not
// affected. On a double-sided group a texture goes to the material slot the caller names instead
// of slot 0. A request for what the reference renderer already shows is skipped ("No need to load
// the skin again."); a missing resource changes nothing ("Couldn't load the skin."). A renderer
// that is gone or lacks the slot a request needs is reported and left out.
#pragma once
#include <string>

#include "game/skinning/group_base_skinner.h"

class GroupGlobalSkinner : public GroupBaseSkinner {
  public:
    void Awake() override;

    static void Reflect(engine::TypeBuilder<GroupGlobalSkinner>& t);

  protected:
    engine::FrameRoutine LoadingSkin(engine::Color skinColor) override;
    engine::FrameRoutine LoadingSkin(std::shared_ptr<engine::Texture> skinTexture,
                                     int materialIndex) override;
    engine::FrameRoutine LoadingSkin(std::shared_ptr<engine::Material> skinMaterial) override;

  private:
    // Fills the renderer list with every active renderer on this object and below it, in
    // hierarchy order (the authoring action "Set Skinners"; also run at creation when asked).
    void SetSkinners();
    // The material a request works on: slot `slot` of the renderer's own instances; none (with
    // an error line) when the renderer is gone or has no material there.
    engine::Material* TargetMaterial(const engine::Ref<engine::Renderer>& renderer, int slot) const;
    int TextureSlot(int materialIndex) const { return isDoubleSided ? materialIndex : 0; }

    bool isDoubleSided = false;
    bool initializeSkinnersArrayOnAwake = false;
    std::string materialsPath = "Materials";
    std::string texturesPath = "Textures";
};
