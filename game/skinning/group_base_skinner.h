// GroupBaseSkinner: applies one customization (a paint color, a material or a texture) to a
// group of renderers at once — the visible pieces of one customizable object. LoadSkin hands
// the customization to one of three loading routines, started on this skinner, which raise
// OnSkinChanged once the skin is on every renderer. Here the three routines do nothing (wait a
// frame and end): a plain GroupBaseSkinner accepts requests and ignores them; GroupGlobalSkinner
// implements them.
//
// The skinner refers to its renderers (scene objects) by checked handles and owns nothing; which
// skin is shown is read back from the renderers every time. The first renderer is the reference
// for the same-skin test and for CurrentSkin. Requests are never cancelled: overlapping ones each
// apply as they finish, and routines end unapplied if this object is deactivated or destroyed.
#pragma once
#include <memory>
#include <vector>

#include "game/makeover/customization.h"
#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

class GroupBaseSkinner : public engine::Component {
  public:
    // Raised after a skin was applied to the group.
    engine::ListenerEvent<> OnSkinChanged;

    // Starts the routine for the customization's type; returns at once and the skin shows when
    // the routine ends. `doubleSidedIndex` is the material slot that receives a texture on a
    // double-sided group. A type outside Color/Material/Texture starts nothing.
    void LoadSkin(const Customization& skin, int doubleSidedIndex);
    // As above; a missing customization is refused with an error line.
    void LoadSkin(const std::shared_ptr<Customization>& skin, int doubleSidedIndex);

    // The reference renderer (the first of the group), or none.
    engine::Object* CurrentSkin() const;
    const std::vector<engine::Ref<engine::Renderer>>& Skinners() const { return skinners; }

    static void Reflect(engine::TypeBuilder<GroupBaseSkinner>& t);

  protected:
    virtual engine::FrameRoutine LoadingSkin(engine::Color color);
    virtual engine::FrameRoutine LoadingSkin(std::shared_ptr<engine::Texture> texture, int doubleSidedIndex);
    virtual engine::FrameRoutine LoadingSkin(std::shared_ptr<engine::Material> material);

    // The renderers of the group, in order; the first is the reference renderer.
    std::vector<engine::Ref<engine::Renderer>> skinners;

  private:
    void LoadSkin(engine::Color color);
    void LoadSkin(std::shared_ptr<engine::Texture> texture, int doubleSidedIndex);
    void LoadSkin(std::shared_ptr<engine::Material> material);
};
