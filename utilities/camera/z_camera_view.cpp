/*
 * Carries out a view's two editor commands, which work in opposite directions. One computes the
 * view's transform from the main camera; the other passes the view to the ZCamera on the main
 * camera's object. Both look the camera up at the call and, if it is missing, report that and
 * change nothing.
 */
#include "utilities/camera/z_camera_view.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "utilities/camera/z_camera.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(ZCameraView);

void ZCameraView::Reflect(engine::TypeBuilder<ZCameraView>& t) {
    t.Field("coveringType", &ZCameraView::coveringType)
        .Field("pivot", &ZCameraView::pivot)
        .Field("distanceFromCam", &ZCameraView::distanceFromCam)
        .Operation("AlignWithMainCamera", &ZCameraView::AlignWithMainCamera)
        .Operation("AlignCameraWithView", &ZCameraView::AlignCameraWithView);
}

void ZCameraView::AlignWithMainCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return engine::Fail(*this, "Align With Main Cam: the scene has no main camera");
    const engine::Transform& ct = cam->transform();
    const engine::Vec3 f = ct.forward();
    const float d = distanceFromCam;
    // Height of the camera's picture at distance d: a field of view of 60 degrees and d = 5 give 2
    // * 5 * tan(30°), about 5.77.
    const float height = 2.f * d * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    transform().SetPosition(ct.position() + f * d);
    // Turned back towards the camera, because a view is seen from its forward side.
    transform().SetRotation(engine::LookRotation(-f, engine::Vec3(0, 1, 0)));
    transform().localScale = engine::Vec3(height * cam->aspect(), height, 1.f);
}

void ZCameraView::AlignCameraWithView() {
    engine::Camera* cam = engine::Camera::main();
    ZCamera* zcam = cam ? cam->gameObject().GetComponent<ZCamera>() : nullptr;
    if (!zcam) return engine::Fail(*this, "Align Cam With View: the main camera has no ZCamera");
    zcam->CoverViewEditor(this);
}

}  // namespace ZUtilities
