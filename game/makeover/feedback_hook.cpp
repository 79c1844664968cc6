/*
 * Sends a purchase's price and its place on screen to the kit's feedback effect. A hook with no
 * feedback returns silently before the camera is looked up, so the missing-camera line appears
 * only where something would have played. A world position has to become a screen point here,
 * because that is what the effect is given.
 */
#include "game/makeover/feedback_hook.h"

#include <string>

#include "casual_kit/consumables/purchase_feedback.h"
#include "platform/core/guard.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

TINTTOWN_COMPONENT(FeedbackHook);

void FeedbackHook::PlayAt(int price, engine::Vec3 world, engine::Transform* bounced, std::string_view what) {
    ZCasualGameKit::PurchaseFeedback* fb = feedback.get();
    if (!fb) return;
    engine::Camera* cam = camera ? camera.get() : engine::Camera::main();
    if (!cam) return engine::Fail(*this, "no camera to find the " + std::string(what) + " on screen");
    fb->Play(static_cast<float>(price), cam->WorldToScreenPoint(world), bounced, engine::Vec3(1));
}

void FeedbackHook::Reflect(engine::TypeBuilder<FeedbackHook>& t) {
    t.Field("feedback", &FeedbackHook::feedback)
        .Field("sparkleVFX", &FeedbackHook::sparkleVFX)
        .Field("camera", &FeedbackHook::camera);
}
