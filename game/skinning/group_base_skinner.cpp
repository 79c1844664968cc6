/*
 * Picks one of three LoadingSkin overloads by the customization's type tag and starts it as a
 * routine on this component. The overloads are virtual, so a subclass replaces the work while this
 * dispatch stays the same. The base versions end after one frame without touching a renderer or
 * raising OnSkinChanged.
 */
#include "game/skinning/group_base_skinner.h"

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"

TINTTOWN_COMPONENT(GroupBaseSkinner);

void GroupBaseSkinner::Reflect(engine::TypeBuilder<GroupBaseSkinner>& t) {
    t.Event("OnSkinChanged", &GroupBaseSkinner::OnSkinChanged).Field("skinners", &GroupBaseSkinner::skinners);
}

void GroupBaseSkinner::LoadSkin(const std::shared_ptr<Customization>& skin, int doubleSidedIndex) {
    if (!skin) return engine::Fail(*this, "no customization to load");
    LoadSkin(*skin, doubleSidedIndex);
}

// Only the member matching the type tag is read, and a null material or texture is passed on as it
// is, so the routine that receives it must check for null.
void GroupBaseSkinner::LoadSkin(const Customization& skin, int doubleSidedIndex) {
    switch (skin.customizationType) {
        case CustomizationType::Color:
            LoadSkin(skin.PaintColor);
            break;
        case CustomizationType::Material:
            LoadSkin(skin.Material);
            break;
        case CustomizationType::Texture:
            LoadSkin(skin.Texture, doubleSidedIndex);
            break;
        default:
            break;  // an unknown type starts nothing
    }
}

void GroupBaseSkinner::LoadSkin(engine::Color color) {
    StartRoutine(LoadingSkin(color));
}

void GroupBaseSkinner::LoadSkin(std::shared_ptr<engine::Texture> texture, int doubleSidedIndex) {
    StartRoutine(LoadingSkin(std::move(texture), doubleSidedIndex));
}

void GroupBaseSkinner::LoadSkin(std::shared_ptr<engine::Material> material) {
    StartRoutine(LoadingSkin(std::move(material)));
}

engine::Object* GroupBaseSkinner::CurrentSkin() const {
    return skinners.empty() ? nullptr : skinners[0].get();
}

// The wait makes this body a coroutine; without it the function would reach its end without
// returning a FrameRoutine.
engine::FrameRoutine GroupBaseSkinner::LoadingSkin(engine::Color) {
    co_await engine::NextFrame{};
}

engine::FrameRoutine GroupBaseSkinner::LoadingSkin(std::shared_ptr<engine::Texture>, int) {
    co_await engine::NextFrame{};
}

engine::FrameRoutine GroupBaseSkinner::LoadingSkin(std::shared_ptr<engine::Material>) {
    co_await engine::NextFrame{};
}
