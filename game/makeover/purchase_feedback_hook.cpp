/*
 * Answers each purchase the level flow raises with visible feedback. Start subscribes to the
 * event; its listener passes the object that is still selected to OnPurchase, which places the
 * sparkle at the centre of the object's renderers, chooses whether the object or its whole house
 * bounces, and leaves the rest to PlayAt. The choice is geometric: WouldSwallow tests the
 * neighbours' piece centres against the object's grown meshes.
 */
#include "game/makeover/purchase_feedback_hook.h"

#include <algorithm>
#include <vector>

#include "casual_kit/consumables/purchase_feedback.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/facade.h"
#include "game/makeover/house.h"
#include "game/makeover/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

void PurchaseFeedbackHook::Start() {
    LevelManager* level = LevelManager::Instance.get();
    if (!level) return engine::Fail(*this, "no LevelManager to show purchases of");
    // The listener holds a checked handle instead of `this`, so a call that comes after the hook
    // is gone does nothing.
    engine::Ref<PurchaseFeedbackHook> self(this);
    purchased = level->CustomizationPurchased.AddListener([self](int price) {
        PurchaseFeedbackHook* hook = self.get();
        LevelManager* flow = LevelManager::Instance.get();
        if (hook && flow) hook->OnPurchase(flow->GetCurrentSelectedObject(), price);
    });
}

engine::Vec3 PurchaseFeedbackHook::CentreOf(const CustomizableObject& object) {
    return CentreOfPieces(object.gameObject());
}

engine::Vec3 PurchaseFeedbackHook::CentreOfPieces(const engine::GameObject& g) {
    // The first box replaces the default one, which would otherwise count towards the result. The
    // centre is that of the joint box, not a mean of centres: spans 0..2 and 4..10 give 5, not 4.
    bool any = false;
    engine::Bounds all;
    for (engine::Renderer* r : g.GetComponentsInChildren<engine::Renderer>()) {
        engine::Bounds b = r->bounds();
        if (!any) {
            all = b;
            any = true;
        } else {
            all.Encapsulate(b.min());
            all.Encapsulate(b.max());
        }
    }
    return any ? all.center : g.transform().position();
}

namespace {
std::vector<const engine::MeshRenderer*> PiecesOf(const engine::GameObject& g) {
    std::vector<const engine::MeshRenderer*> pieces;
    for (const engine::MeshRenderer* r : g.GetComponentsInChildren<engine::MeshRenderer>())
        if (r->mesh()) pieces.push_back(r);
    return pieces;
}

// `world` inside the renderer's (convex) mesh grown by `scale` about `pivot`, by more than a hair.
bool InsideGrown(const engine::MeshRenderer& r, engine::Vec3 world, engine::Vec3 pivot, float scale) {
    // Shrinking the point towards the pivot equals growing the mesh, which stays untouched.
    // `scale` must not be 0; OnPurchase passes at least 1.
    const engine::Vec3 shrunk = pivot + (world - pivot) / scale;
    const engine::Vec3 local =
        engine::Vec3(r.gameObject().transform().worldToLocalMatrix() * engine::Vec4(shrunk, 1.f));
    return r.mesh()->ConvexContains(local, 0.005f);
}
}  // namespace

bool PurchaseFeedbackHook::WouldSwallow(const CustomizableObject& object, const House& house, float scale) {
    const auto own = PiecesOf(object.gameObject());
    const engine::Vec3 pivot = object.transform().position();
    auto inside = [&](engine::Vec3 p, float s) {
        for (const engine::MeshRenderer* r : own)
            if (InsideGrown(*r, p, pivot, s)) return true;
        return false;
    };
    for (Facade* f : house.GetFacades())
        for (int i = 0; f && i < f->ObjectCount(); ++i) {
            const CustomizableObject* other = f->GetObject(i);
            if (!other || other == &object) continue;
            for (const engine::MeshRenderer* r : PiecesOf(other->gameObject())) {
                const engine::Vec3 c = r->bounds().center;
                // Only centres that the growth newly covers count. With a wall reaching 2 units
                // from its pivot and a window centred at 2.2, scale 1.2 tests 2.2 / 1.2 = 1.83,
                // which is inside, while scale 1 tests 2.2, which is outside: true.
                if (inside(c, scale) && !inside(c, 1.f)) return true;
            }
        }
    return false;
}

void PurchaseFeedbackHook::OnPurchase(CustomizableObject* object, int price) {
    if (!object) return;
    const engine::Vec3 centre = CentreOf(*object);
    // Comes before the feedback check, so the sparkle plays even when no feedback is set.
    if (engine::ParticleSystem* sparkle = sparkleVFX.get()) {
        sparkle->transform().SetPosition(centre);
        sparkle->Play();
    }
    const ZCasualGameKit::PurchaseFeedback* fb = feedback.get();
    if (!fb) return;
    // The spawn animation leaves every object at scale 1, which the bounce returns it to; a
    // house stands at its template's scale 1 too.
    engine::Transform* bounced = &object->transform();
    LevelManager* flow = LevelManager::Instance.get();
    // A bounceScale below 1 is tested as 1, where nothing can be newly covered, so the object
    // itself bounces.
    if (House* house = flow ? flow->GetCurrentHouse() : nullptr;
        house && WouldSwallow(*object, *house, std::max(fb->bounceScale, 1.f)))
        bounced = &house->transform();
    PlayAt(price, centre, bounced, "object");
}

void PurchaseFeedbackHook::Reflect(engine::TypeBuilder<PurchaseFeedbackHook>& t) {
    t.Base<FeedbackHook>();
}

TINTTOWN_COMPONENT(PurchaseFeedbackHook);
