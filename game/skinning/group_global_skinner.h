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
#include <memory>
#include <string>
#include <typeindex>

#include "game/skinning/group_base_skinner.h"
#include "platform/data/resource_request.h"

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
    // The reference renderer's own first material, or none; read quietly for the same-skin test.
    static std::shared_ptr<engine::Material> FirstMaterial(const engine::Ref<engine::Renderer>& renderer);
    // False, with an error line, when the group has no renderers.
    bool HasRenderers() const;
    // False, with an error line, when the group has no renderers or the customization names no
    // asset of that kind ("material", "texture").
    bool CanSkinWith(const engine::Asset* named, const char* kind) const;
    // The asynchronous load of folder/name; none, with an error line, for a name that is not
    // plain or when there is no resource loader.
    std::shared_ptr<engine::ResourceRequest> Request(const std::string& folder, const std::string& name,
                                                     std::type_index kind) const;
    // Put a loaded asset on every renderer and raise the event; none changes nothing and writes
    // "Couldn't load the skin.".
    void PutMaterial(const std::shared_ptr<engine::Material>& loaded);
    void PutTexture(const std::shared_ptr<engine::Texture>& loaded, int slot);

    bool isDoubleSided = false;
    bool initializeSkinnersArrayOnAwake = false;
    std::string materialsPath = "Materials";
    std::string texturesPath = "Textures";
};
