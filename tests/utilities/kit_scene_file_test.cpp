// The kit's components read from a scene file through the real object-file loader: every field
// name and reference kind that designers write is accepted and takes effect.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/data/object_file.h"
#include "platform/render/camera.h"
#include "utilities/audio/motion_to_sound.h"
#include "utilities/audio/sfx_player.h"
#include "utilities/camera/global_cam_man.h"
#include "utilities/camera/z_camera.h"
#include "utilities/helpers/safe_area_manager.h"
#include "utilities/input/joystick.h"
#include "utilities/input/paged_scroll_rect.h"
#include "utilities/input/z_pointer_event_system_3d.h"
#include "utilities/motion/scale_to_scale_motion.h"
#include "utilities/motion/trans_to_trans_motion.h"

using namespace engine;
using namespace ZUtilities;

// Parses one scene description, builds an object tree from it, moves the roots into an engine's
// scene with their creation hooks, and runs one frame. The checks then read component state that
// depends on the loaded fields and references, such as the camera framing, the current page and
// the listener that stops a motion. The order matters: loader errors are reported first, hooks run
// on objects that already belong to the scene, and the frame follows the last hook. The camera
// manager is reached through static calls, so it is reset at both ends of the test.
TEST(KitSceneFile, EveryComponentLoadsFromSceneData) {
    // The reset comes before the engine is created, so this scene's cameras do not meet state left
    // by an earlier test in the same process.
    GlobalCamMan::ResetForTests();
    Engine e;
    // References take two forms here: a bare object id such as "a" or "stick", and "id/Type" such
    // as "view/ZCameraView" for one component of that object. They may point forward: "sfx" names
    // s0 and s1 before either is declared. Enums are given by name ("Envelope") or by number
    // (wrapMode 4).
    const char* scene = R"({"objects": [
      {"id": "view", "name": "HouseView", "transform": {"position": [0, 0, 0], "scale": [4, 2, 1]},
       "components": [{"type": "ZCameraView", "fields": {"coveringType": "Envelope", "pivot": "Top",
                                                        "distanceFromCam": 3}}]},
      {"id": "cam", "name": "Main Camera", "transform": {"position": [0, 0, 10]},
       "components": [{"type": "Camera", "fields": {}},
                      {"type": "ZCamera", "fields": {"initialView": {"ref": "view/ZCameraView"},
                                                    "camAdaptionType": "Pos"}}]},
      {"id": "pulse", "name": "Pulse", "components": [{"type": "ScaleToScaleMotion", "fields": {
          "scaleA": [1, 1, 1], "scaleB": [1.2, 1.2, 1.2], "wrapMode": 4, "cycleDuration": 0.5,
          "easingType": {"Easing": "EaseInOut", "Parameters": {"EaseInOut": {"EasingPower": 3}}},
          "firstCycleDelay": {"Min": 0, "Max": 0}, "newCyclesDelay": {"Min": 0.1, "Max": 0.2}}}]},
      {"id": "a", "name": "A"}, {"id": "b", "name": "B", "transform": {"position": [5, 0, 0]}},
      {"id": "walker", "name": "Walker", "components": [{"type": "TransToTransMotion", "fields": {
          "pointA": {"ref": "a"}, "pointB": {"ref": "b"}, "controlRotation": false}}]},
      {"id": "sfx", "name": "SFX", "components": [{"type": "SFXPlayer", "fields": {
          "sources": [{"ref": "s0/SFXSource"}, {"ref": "s1/SFXSource"}], "dontDestroyOnLoad": true,
          "OnMuteStateChanged": [{"target": {"ref": "pulse/ScaleToScaleMotion"}, "operation": "Stop", "args": []}]}}]},
      {"id": "s0", "name": "Source0", "parent": "sfx",
       "components": [{"type": "AudioSource", "fields": {}}, {"type": "SFXSource", "fields": {}}]},
      {"id": "s1", "name": "Source1", "parent": "sfx",
       "components": [{"type": "AudioSource", "fields": {}}, {"type": "SFXSource", "fields": {}}]},
      {"id": "slider", "name": "Slider", "components": [{"type": "AudioSource", "fields": {}},
          {"type": "MotionToSound", "fields": {"minimumMotionThreshold": 0.02, "pitchRange": {"Min": 1, "Max": 2},
                                               "endClipVolume": {"Min": 0.5, "Max": 0.5}}}]},
      {"id": "hover", "name": "Hover", "components": [{"type": "ZPointerEventSystem3D", "fields": {
          "detectMultipleObjects": false, "maxMultipleObjects": 4, "detectableLayers": 1}}]},
      {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform", "fields": {}},
          {"type": "Canvas", "fields": {}},
          {"type": "SafeAreaManager", "fields": {"safeAreaTransforms": [{"ref": "panel/RectTransform"}],
                                                "fakeNotchInEditor": true, "fakeNotchSize": 0.05}}]},
      {"id": "panel", "name": "Panel", "parent": "canvas", "components": [{"type": "RectTransform", "fields": {}}]},
      {"id": "base", "name": "Base", "parent": "canvas", "active": false,
       "components": [{"type": "RectTransform", "fields": {}}]},
      {"id": "stick", "name": "Stick", "parent": "base", "components": [{"type": "RectTransform", "fields": {}}]},
      {"id": "pad", "name": "Pad", "parent": "canvas", "components": [{"type": "Joystick", "fields": {
          "sizeToScreenWidth": 0.2, "joystickRT": {"ref": "base/RectTransform"}, "stickRT": {"ref": "stick"}}}]},
      {"id": "pages", "name": "Pages", "parent": "canvas", "components": [{"type": "RectTransform", "fields": {}},
          {"type": "ScrollRect", "fields": {}},
          {"type": "PagedScrollRect", "fields": {"pagesCount": 3, "scrollDirection": "Vertical",
              "pageChangePercentage": 0.3, "changingPageDuration": 0.5, "forceStartPage": true, "startPageNumber": 2}}]}
    ]})";
    ObjectTree tree = ObjectFile::Build(Json::parse(scene), "Scenes/KitTest", nullptr);
    ASSERT_TRUE(tree.parsed);
    // A loader error fails the test with its own text but does not end it, so one run shows every
    // rejected field.
    for (const std::string& err : tree.errors) ADD_FAILURE() << err;
    // The loop variable must be a reference, because each root is moved out of the tree and into
    // the scene.
    for (auto& root : tree.roots) {
        GameObject* g = e.scene().Adopt(std::move(root));
        e.scene().RunCreationHooks(*g);
    }
    e.RunFrame();

    auto* zcam = e.scene().FindObjectOfType<ZCamera>();
    ASSERT_NE(zcam, nullptr);
    EXPECT_LT(zcam->transform().position().y, 0.f);  // framed with the Top pivot at creation
    // The static pointer must be the very object from the scene, not just any non-null player.
    EXPECT_EQ(SFXPlayer::Instance, e.scene().FindObjectOfType<SFXPlayer>());
    auto* pulse = e.scene().FindObjectOfType<ScaleToScaleMotion>();
    // The motion has to be running here; otherwise the check after Mute would also pass for a
    // pulse that never started.
    EXPECT_TRUE(pulse->IsPlaying());
    SFXPlayer::Instance->Mute(true);  // the scene-set listener stops the pulse
    // No frame runs between Mute and this check, so the listener must act inside the Mute call.
    EXPECT_FALSE(pulse->IsPlaying());
    // startPageNumber counts from 1 and CurrentPage from 0, so page 2 in the scene reads as 1
    // here.
    EXPECT_EQ(e.scene().FindObjectOfType<PagedScrollRect>()->CurrentPage(), 1);
    // 0.2 * 1080 = 216. The scene sets no screen size, so the 1080 comes from the engine's own
    // setup.
    EXPECT_FLOAT_EQ(e.scene().FindObjectOfType<Joystick>()->JoystickSize(), 0.2f * 1080.f);
    // Marker A has no transform entry and stands at the origin, so the walker is still at its
    // start; any progress towards B at x = 5 would give a positive x.
    EXPECT_EQ(e.scene().Find("Walker")->transform().position(), Vec3(0, 0, 0));
    // This runs while the engine is still alive, since the local is destroyed only when the test
    // body ends.
    GlobalCamMan::ResetForTests();
}
