/*
 * Compares the objects under the pointer's ray with those remembered from earlier frames and
 * notifies only the differences, so an object that stays hit hears nothing more. Start must have
 * found a camera before Update does any work; Update then builds the ray and hands it to one of
 * two paths. Each path keeps its own hover record and reports through Enter and Exit.
 */
#include "utilities/input/z_pointer_event_system_3d.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "utilities/input/z_pointer_handlers.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(ZPointerEventSystem3D);

void ZPointerEventSystem3D::Reflect(engine::TypeBuilder<ZPointerEventSystem3D>& t) {
    t.Field("detectMultipleObjects", &ZPointerEventSystem3D::detectMultipleObjects)
        .Field("maxMultipleObjects", &ZPointerEventSystem3D::maxMultipleObjects)
        .Field("detectableLayers", &ZPointerEventSystem3D::detectableLayers);
}

void ZPointerEventSystem3D::Start() {
    cam = engine::Camera::main();
    if (!cam) engine::Log::Error(engine::ErrorPrefix(*this) + "the scene has no main camera to cast from");
}

// A null object is ignored, so callers can pass a handle's result unchecked. An object without a
// receiver still counts as hovered; it is just not told.
void ZPointerEventSystem3D::Enter(engine::GameObject* go) {
    if (!go) return;
    if (auto* receiver = go->GetComponent<IZPointerEnter>()) receiver->OnZPointerEnter();
}

void ZPointerEventSystem3D::Exit(engine::GameObject* go) {
    if (!go) return;
    if (auto* receiver = go->GetComponent<IZPointerExit>()) receiver->OnZPointerExit();
}

void ZPointerEventSystem3D::Update() {
    if (!cam) return;
    const engine::Ray ray = cam->ScreenPointToRay(engine::Input::pointerPosition());
    if (detectMultipleObjects)
        UpdateMultiple(ray);
    else
        UpdateSingle(ray);
}

void ZPointerEventSystem3D::UpdateMultiple(const engine::Ray& ray) {
    // A negative limit becomes 0. The empty buffer then skips the cast and counts as no hits, so
    // everything hovered exits.
    curRayHits.resize(static_cast<size_t>(std::max(0, maxMultipleObjects)));
    curRayHitList.clear();
    const int hits = curRayHits.empty() ? 0
                                        : engine::Physics::RaycastNonAlloc(
                                              ray, curRayHits.data(), static_cast<int>(curRayHits.size()),
                                              engine::Physics::kInfinity, detectableLayers);
    if (hits == 0) {
        for (size_t i = 0; i < curHoveredObjects.size(); ++i) Exit(curHoveredObjects[i].get());
        curHoveredObjects.clear();
        return;
    }
    for (int i = 0; i < hits; ++i) {
        engine::GameObject* go = curRayHits[i].gameObject();
        if (!go) continue;
        curRayHitList.emplace_back(go);
        // The list searched here also grows here, so an object hit twice in one cast is entered
        // once. With A hovered and hits B and C, the list becomes A, B, C before the next loop
        // exits A.
        if (std::find(curHoveredObjects.begin(), curHoveredObjects.end(), go) == curHoveredObjects.end()) {
            Enter(go);
            curHoveredObjects.emplace_back(go);
        }
    }
    // The index moves on only when an entry is kept, because erasing shifts the next entry into
    // position i. A handle that yields null fails the test and is erased too, with Exit doing
    // nothing.
    for (size_t i = 0; i < curHoveredObjects.size();) {
        engine::GameObject* go = curHoveredObjects[i].get();
        if (go && std::find(curRayHitList.begin(), curRayHitList.end(), go) != curRayHitList.end()) {
            ++i;
            continue;
        }
        Exit(go);
        curHoveredObjects.erase(curHoveredObjects.begin() + static_cast<long>(i));
    }
}

void ZPointerEventSystem3D::UpdateSingle(const engine::Ray& ray) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, detectableLayers)) {
        engine::GameObject* go = hit.gameObject();
        // A hit without an object leaves the hover unchanged.
        if (!go || go == curHoveredObject.get()) return;
        Exit(curHoveredObject.get());
        Enter(go);
        // Stored after both notifications, so HoveredObject() still gives the previous object
        // while they run.
        curHoveredObject = go;
    } else if (curHoveredObject) {
        Exit(curHoveredObject.get());
        curHoveredObject.Reset();
    } else {
        curHoveredObject.Reset();
    }
}

}  // namespace ZUtilities
