/*
 * Drives a list of ObjectSkinners with a single load: LoadSkin checks the request, SkinLoading
 * runs the routine, and ApplySkin passes the resulting template to each skinner. The group keeps
 * no skin of its own, so CurrentSkin asks the first skinner.
 */
#include "game/skinning/group_object_skinner.h"

#include "game/skinning/skin_loading.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/data/prefab.h"

TINTTOWN_COMPONENT(GroupObjectSkinner);

namespace {
// Exists for its side effect: initializing the constant registers the model check for this type
// during static initialization.
const bool modelCheckRegistered = SkinLoading::RegisterModelCheck<GroupObjectSkinner>();
}  // namespace

void GroupObjectSkinner::Reflect(engine::TypeBuilder<GroupObjectSkinner>& t) {
    t.Event("OnSkinChanged", &GroupObjectSkinner::OnSkinChanged)
        .Field("objectSkinners", &GroupObjectSkinner::objectSkinners)
        .Field("objectID", &GroupObjectSkinner::objectID)
        .Field("skinsPath", &GroupObjectSkinner::skinsPath)
        .Field("defaultSkin", &GroupObjectSkinner::defaultSkin)
        .Field("autoLoadSavedSkin", &GroupObjectSkinner::autoLoadSavedSkin)
        .Operation("LoadSkin", &GroupObjectSkinner::LoadSkin);
}

void GroupObjectSkinner::Start() {
    if (autoLoadSavedSkin) LoadSkin(SkinLoading::StartSkin(*this));
}

// An empty list and a first skinner that is gone both read as no current skin, even if later
// skinners show one.
engine::GameObject* GroupObjectSkinner::CurrentSkin() const {
    if (objectSkinners.empty() || !objectSkinners[0]) return nullptr;
    return objectSkinners[0]->CurrentSkin();
}

void GroupObjectSkinner::LoadSkin(std::string skinName) {
    if (!SkinNames::IsPlain(skinName, *this)) return;
    if (objectSkinners.empty()) return engine::Fail(*this, "no object skinners to skin");
    StartRoutine(LoadingSkin(std::move(skinName)));
}

// Not a coroutine itself: the current skin is read when this is called, and the routine built by
// SkinLoading is handed back to be started.
engine::FrameRoutine GroupObjectSkinner::LoadingSkin(std::string skinName) {
    return SkinLoading::Loading(this, ShownSkin{nullptr, CurrentSkin()}, std::move(skinName),
                                typeid(engine::Prefab));
}

void GroupObjectSkinner::ApplySkin(std::shared_ptr<engine::Asset> model) {
    // The cast fails for null and for other asset kinds alike. Testing before the loop gives one
    // error line for the group and leaves every skinner's model in place.
    if (!std::dynamic_pointer_cast<engine::Prefab>(model))
        return engine::Fail(engine::kWordForWord, SkinLoading::kLoadFailed);
    for (const auto& skinner : objectSkinners) {
        if (skinner)
            skinner->ApplySkin(model);
        else
            engine::Log::Error(engine::ErrorPrefix(*this) + "an object skinner of the list is missing");
    }
    OnSkinChanged.Invoke();
}
