// ZCameraView: a designer-placed rectangle that a camera can frame. The rectangle is centred on
// the object's position, lies in the plane of its right and up axes, and is local scale x wide
// and local scale y high (the parent's scale is not applied); it is seen from its forward side.
// The two editor commands are operations: AlignWithMainCamera fits the view to what the main
// camera shows at distanceFromCam, AlignCameraWithView frames this view with the main camera.
#pragma once
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "utilities/camera/camera_framing_types.h"

namespace ZUtilities {

class ZCameraView : public engine::Component {
  public:
    ZUtilities::CoveringType CoveringType() const { return coveringType; }
    ZUtilities::Pivot Pivot() const { return pivot; }
    float DistanceFromCam() const { return distanceFromCam; }
    void SetFraming(ZUtilities::CoveringType covering, ZUtilities::Pivot newPivot) {
        coveringType = covering;
        pivot = newPivot;
    }

    // "Align With Main Cam": the view becomes the main camera's picture at distanceFromCam.
    void AlignWithMainCamera();
    // "Align Cam With View": the main camera's ZCamera frames this view at once.
    void AlignCameraWithView();

    static void Reflect(engine::TypeBuilder<ZCameraView>& t);

  private:
    ZUtilities::CoveringType coveringType = ZUtilities::CoveringType::Envelope;
    ZUtilities::Pivot pivot = ZUtilities::Pivot::Center;
    float distanceFromCam = 5.f;  // editor only
};

}  // namespace ZUtilities
