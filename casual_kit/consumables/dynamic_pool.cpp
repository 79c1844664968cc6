#include "casual_kit/consumables/dynamic_pool.h"

namespace ZCasualGameKit::pooldetail {

void MoveUnder(engine::GameObject& object, engine::Transform* parent) {
    object.transform().SetParent(parent, /*worldPositionStays=*/false);
}

engine::GameObject* CopyUnder(const engine::GameObject& original, engine::Transform* parent) {
    engine::Scene* scene = original.scene() ? original.scene() : engine::Scene::Current();
    if (!scene) return nullptr;
    return scene->Instantiate(original, parent, /*worldPositionStays=*/false);
}

void LogAlreadyInitialized() {
    // "alreayd" (sic): the line is the game's own text, kept letter for letter on purpose.
    engine::Log::Info("The pool is alreayd initialized, no need to do it again.");
}

void LogUnsupportedUnitKind() {
    engine::Log::Error(
        "A pool can hold only scene objects or components of scene objects; this pool stays uninitialized");
}

void LogNoSample() {
    engine::Log::Error("The pool's sample unit was destroyed; the pool cannot grow any more");
}

}  // namespace ZCasualGameKit::pooldetail
