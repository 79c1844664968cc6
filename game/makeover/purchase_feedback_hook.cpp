#include "game/makeover/purchase_feedback_hook.h"

#include "casual_kit/consumables/purchase_feedback.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

void PurchaseFeedbackHook::Start() {
    LevelManager* level = LevelManager::Instance.get();
    if (!level) {
        engine::Log::Error(engine::ErrorPrefix(*this) + "no LevelManager to show purchases of");
        return;
    }
    engine::Ref<PurchaseFeedbackHook> self(this);
    purchased = level->CustomizationPurchased.AddListener([self](int price) {
        PurchaseFeedbackHook* hook = self.get();
        LevelManager* flow = LevelManager::Instance.get();
        if (hook && flow) hook->OnPurchase(flow->GetCurrentSelectedObject(), price);
    });
}

engine::Vec3 PurchaseFeedbackHook::CentreOf(const CustomizableObject& object) {
    bool any = false;
    engine::Bounds all;
    for (engine::Renderer* r : object.gameObject().GetComponentsInChildren<engine::Renderer>()) {
        engine::Bounds b = r->bounds();
        if (!any) {
            all = b;
            any = true;
        } else {
            all.Encapsulate(b.min());
            all.Encapsulate(b.max());
        }
    }
    return any ? all.center : object.transform().position();
}

void PurchaseFeedbackHook::OnPurchase(CustomizableObject* object, int price) {
    if (!object) return;
    const engine::Vec3 centre = CentreOf(*object);
    if (engine::ParticleSystem* sparkle = sparkleVFX.get()) {
        sparkle->transform().SetPosition(centre);
        sparkle->Play();
    }
    ZCasualGameKit::PurchaseFeedback* fb = feedback.get();
    if (!fb) return;
    engine::Camera* cam = camera ? camera.get() : engine::Camera::main();
    if (!cam) {
        engine::Log::Error(engine::ErrorPrefix(*this) + "no camera to find the object on screen");
        return;
    }
    // The spawn animation leaves every object at scale 1, which the bounce returns it to.
    fb->Play(static_cast<float>(price), cam->WorldToScreenPoint(centre), &object->transform(),
             engine::Vec3(1));
}

void PurchaseFeedbackHook::Reflect(engine::TypeBuilder<PurchaseFeedbackHook>& t) {
    t.Field("feedback", &PurchaseFeedbackHook::feedback)
        .Field("sparkleVFX", &PurchaseFeedbackHook::sparkleVFX)
        .Field("camera", &PurchaseFeedbackHook::camera);
}

TINTTOWN_COMPONENT(PurchaseFeedbackHook);
