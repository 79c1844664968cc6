/*
 * Swaps one model instance for another under a holder, working on a handle that belongs to the
 * caller.
 */
#include "game/skinning/model_skins.h"

#include "game/skinning/skin_loading.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/data/prefab.h"

std::string ModelSkins::WithoutInstanceSuffix(const std::string& name) {
    // The length test keeps the unsigned subtraction from wrapping. "Hat(Clone)" has 10 characters
    // and gives "Hat"; a 3-character name gives an empty string.
    return name.size() < kInstanceSuffixLength ? std::string()
                                               : name.substr(0, name.size() - kInstanceSuffixLength);
}

bool ModelSkins::Place(const std::shared_ptr<engine::Asset>& model, engine::Transform& holder,
                       engine::Ref<engine::GameObject>& current) {
    auto prefab = std::dynamic_pointer_cast<engine::Prefab>(model);
    engine::Scene* scene = holder.gameObject().scene();
    // Keeping the shown model beats destroying it for nothing to replace it.
    if (!prefab || !prefab->root || !scene)
        return engine::Fail(engine::kWordForWord, SkinLoading::kLoadFailed, false);
    // Removal waits until every check has passed, and comes before the handle is overwritten,
    // since afterwards the old instance could no longer be reached through it.
    Remove(current);
    engine::GameObject* instance = scene->Instantiate(*prefab->root, &holder, /*worldPositionStays=*/false);
    instance->SetName(WithoutInstanceSuffix(instance->name()));
    current = instance;
    return true;
}

void ModelSkins::Remove(engine::Ref<engine::GameObject>& current) {
    if (engine::GameObject* go = current.get()) engine::Scene::Destroy(go);
    current.Reset();
}
