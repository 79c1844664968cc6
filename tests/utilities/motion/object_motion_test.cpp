// Object motions: the ping-pong, loop and one-shot cycle timelines, clamped curves, markers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "tests/support/scene_fields.h"
#include "utilities/motion/scale_to_scale_motion.h"
#include "utilities/motion/trans_to_trans_motion.h"

using namespace engine;
using ZUtilities::ObjectMotion;
using ZUtilities::ScaleToScaleMotion;
using ZUtilities::TransToTransMotion;

namespace {
// Builds a motion on an inactive object, configures it from scene data, then activates it, as
// a scene load does.
template <class T>
T* MakeMotion(Engine& e, const char* fields, GameObject** out = nullptr,
              std::map<std::string, Object*, std::less<>> refs = {}) {
    GameObject* go = e.scene().CreateObject("mover");
    // The object must be inactive before the component is added. On an active object a motion that
    // plays on enable would start with default fields, before the scene data is applied.
    go->SetActive(false);
    T* m = go->AddComponent<T>();
    testsupport::SceneFields data;
    // refs maps the names used in {"ref": ...} to live objects; a motion without markers can leave
    // it empty.
    data.refs = std::move(refs);
    // The first error is read only if there is one, because the message is built from a list that
    // may be empty.
    EXPECT_TRUE(data.Apply(*m, Json::parse(fields))) << (data.errors.empty() ? "" : data.errors[0]);
    go->SetActive(true);
    if (out) *out = go;
    return m;
}

// Local scale x after each of n frames.
std::vector<float> Record(Engine& e, Transform& t, int n) {
    std::vector<float> xs;
    for (int i = 0; i < n; ++i) {
        e.RunFrame();
        // The sample is taken after the frame, so xs[i] is the scale at the end of recorded frame
        // i + 1.
        xs.push_back(t.localScale.x);
    }
    return xs;
}
}  // namespace

TEST(ScaleToScaleMotion, PingPongGrowsHoldsAFrameThenShrinks) {
    Engine e;
    GameObject* go;
    MakeMotion<ScaleToScaleMotion>(e,
                                   R"({"scaleA": [1, 1, 1], "scaleB": [1.2, 1.2, 1.2], "cycleDuration": 0.5,
        "wrapMode": 4, "easingType": {"Easing": "EaseInOut"}})",
                                   &go);
    Transform& t = go->transform();
    // 75 frames cover growth, shrinking and the start of the third cycle, which begins at frame 63
    // (xs[62]).
    std::vector<float> xs = Record(e, t, 75);

    // Frames 1..30 grow (progress 0 to 29/30); frame 31 reaches the end without a step; the 0 s
    // pause lets frame 31 pass; frame 32 starts the inverted cycle at scaleB exactly.
    EXPECT_FLOAT_EQ(xs[0], 1.f);  // first step at progress 0
    for (int i = 1; i < 30; ++i) EXPECT_GT(xs[i], xs[i - 1]) << i;
    // At progress 29/30 the eased value is 1 - 2 * (1/30)^2 = 0.9978, so the scale is 1 + 0.2 *
    // 0.9978 = 1.1996.
    EXPECT_GT(xs[29], 1.199f);
    EXPECT_LT(xs[29], 1.2f);    // close to, not on, the target
    EXPECT_EQ(xs[30], xs[29]);  // no step at progress 1
    EXPECT_FLOAT_EQ(xs[31], 1.2f);
    for (int i = 32; i < 61; ++i) EXPECT_LT(xs[i], xs[i - 1]) << i;
    // The way back ends just as short of its goal: about 1 + 0.2 * 0.0022 = 1.0004.
    EXPECT_LT(xs[60], 1.001f);
    EXPECT_GT(xs[60], 1.f);
    EXPECT_EQ(xs[61], xs[60]);
    EXPECT_FLOAT_EQ(xs[62], 1.f);  // forward again
    EXPECT_GT(xs[63], xs[62]);
}

TEST(ScaleToScaleMotion, LoopRestartsForwardAndOtherWrapModesStopAfterOneCycle) {
    {
        Engine e;
        GameObject* go;
        MakeMotion<ScaleToScaleMotion>(e, R"({"scaleA": [1, 1, 1], "scaleB": [2, 2, 2], "cycleDuration": 0.5,
            "wrapMode": 2, "easingType": {"Easing": "Linear"}})",
                                       &go);
        std::vector<float> xs = Record(e, go->transform(), 40);
        EXPECT_LT(xs[29], 2.f);
        // A ping-pong motion would stand at 2 in this frame, so 1 shows that the direction was not
        // inverted.
        EXPECT_FLOAT_EQ(xs[31], 1.f);  // the next cycle runs forward again
        EXPECT_GT(xs[35], xs[34]);
    }
    for (int wrap : {0, 1, 8}) {
        Engine e;
        GameObject* go;
        auto* m = MakeMotion<ScaleToScaleMotion>(e, R"({"scaleA": [1, 1, 1], "scaleB": [2, 2, 2],
            "cycleDuration": 0.5, "easingType": {"Easing": "Linear"}})",
                                                 &go);
        testsupport::SceneFields data;
        // Only wrapMode is named, so the other fields keep their values. The motion has been
        // active since MakeMotion, and Play then starts it under the new mode.
        ASSERT_TRUE(data.Apply(*m, Json{{"wrapMode", wrap}}));
        m->Play();
        std::vector<float> xs = Record(e, go->transform(), 90);
        EXPECT_FALSE(m->IsPlaying()) << wrap;
        EXPECT_LT(xs.back(), 2.f) << wrap;  // stops short of the exact end value
        // The last linear step is at 29/30, which gives 1 + 0.9667 = 1.9667.
        EXPECT_GT(xs.back(), 1.9f) << wrap;
        // Index 40 lies after the cycle's end in frame 31; the same value 49 frames later means no
        // second cycle began.
        EXPECT_EQ(xs[40], xs.back()) << wrap;
    }
}

TEST(ScaleToScaleMotion, OvershootingCurvesAreClampedAtTheScales) {
    Engine e;
    GameObject* go;
    MakeMotion<ScaleToScaleMotion>(e,
                                   R"({"scaleA": [1, 1, 1], "scaleB": [1.2, 1.2, 1.2], "cycleDuration": 0.5,
        "easingType": {"Easing": "EaseOutBack", "Parameters": {"EaseInOutBack": {"BackPower": 3}}}})",
                                   &go);
    float highest = 0;
    int atTop = 0;
    for (float x : Record(e, go->transform(), 30)) {
        highest = std::max(highest, x);
        // Exact equality works because a clamped step lands on scaleB itself. With a power of 3
        // the curve is above 1 from t = 0.25 on, so roughly 22 of the 30 steps end here.
        if (x == 1.2f) ++atTop;
    }
    EXPECT_FLOAT_EQ(highest, 1.2f);
    EXPECT_GT(atTop, 3);  // the overshoot is cut flat, not followed
}

TEST(ScaleToScaleMotion, DelaysPlayStopAndRestState) {
    Engine e;
    Random::Seed(3);
    GameObject* go = e.scene().CreateObject("mover");
    go->transform().localScale = Vec3(3, 3, 3);  // the rest state is captured at creation
    go->SetActive(false);
    auto* m = go->AddComponent<ScaleToScaleMotion>();
    testsupport::SceneFields data;
    ASSERT_TRUE(
        data.Apply(*m, Json::parse(R"({"scaleA": [1, 1, 1], "scaleB": [2, 2, 2], "playOnEnable": false,
        "firstCycleDelay": {"Min": 0.5, "Max": 0.5}, "easingType": {"Easing": "Linear"}})")));
    m->Play();  // inactive object: ignored
    go->SetActive(true);
    // Neither the earlier Play nor the activation may have started it: the call was dropped, not
    // remembered, and playOnEnable is false.
    EXPECT_FALSE(m->IsPlaying());
    e.RunFrames(5);
    EXPECT_EQ(go->transform().localScale.x, 3.f);

    m->Play();
    e.RunFor(0.45);
    // During the pause not even scaleA is written, or this would read 1.
    EXPECT_EQ(go->transform().localScale.x, 3.f);  // still in the first-cycle pause
    e.RunFor(0.2);
    float x = go->transform().localScale.x;
    EXPECT_GE(x, 1.f);
    EXPECT_LT(x, 1.5f);
    m->Stop();
    e.RunFrames(10);
    EXPECT_EQ(go->transform().localScale.x, x);  // left where the last step put it

    m->GoToNormalState();
    // The scale goes back to the 3 captured at creation, not to scaleA and not to where Stop left
    // it.
    EXPECT_EQ(go->transform().localScale, Vec3(3, 3, 3));
}

TEST(ScaleToScaleMotion, DisablingEndsTheCyclesAndEnablingReplays) {
    Engine e;
    GameObject* go;
    auto* m = MakeMotion<ScaleToScaleMotion>(e, R"({"scaleA": [1, 1, 1], "scaleB": [2, 2, 2]})", &go);
    e.RunFrames(5);
    EXPECT_TRUE(m->IsPlaying());
    m->SetEnabled(false);
    EXPECT_FALSE(m->IsPlaying());
    float x = go->transform().localScale.x;
    e.RunFrames(5);
    // Disabling freezes the scale where it was and does not restore the rest state.
    EXPECT_EQ(go->transform().localScale.x, x);
    m->SetEnabled(true);
    EXPECT_TRUE(m->IsPlaying());
    // The first step after enabling is at progress 0, so the motion starts over and does not
    // resume from x.
    e.RunFrame();
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.f);  // a fresh first cycle
}

TEST(ScaleToScaleMotion, OperationsAreBoundByName) {
    Engine e;
    GameObject* go;
    auto* m = MakeMotion<ScaleToScaleMotion>(e, R"({"playOnEnable": false})", &go);
    EXPECT_TRUE(InvokeOperation(*m, "Play", {}));
    EXPECT_TRUE(m->IsPlaying());
    EXPECT_TRUE(InvokeOperation(*m, "Stop", {}));
    EXPECT_FALSE(m->IsPlaying());
    // The operation takes its argument as a Value and only sets the flag for later, so the object
    // is switched off and on to make it count.
    EXPECT_TRUE(InvokeOperation(*m, "SetPlayOnEnable", {Value(true)}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(m->IsPlaying());
}

TEST(ScaleToScaleMotion, ACopyDoesNotShareTheRunningCycle) {
    Engine e;
    GameObject* go;
    auto* m = MakeMotion<ScaleToScaleMotion>(e, R"({"scaleA": [1, 1, 1], "scaleB": [2, 2, 2]})", &go);
    // The original must be in mid-cycle when it is copied, or there would be no running routine
    // that the copy could wrongly share.
    e.RunFrames(3);
    GameObject* copy = e.scene().Instantiate(*go);
    auto* cm = copy->GetComponent<ScaleToScaleMotion>();
    ASSERT_NE(cm, nullptr);
    cm->Stop();
    // If the copy had taken over the original's routine handle, stopping the copy would have ended
    // this one too.
    EXPECT_TRUE(m->IsPlaying());
}

TEST(TransToTransMotion, StartsOnPointAAndFollowsTheMarkers) {
    Engine e;
    GameObject* a = e.scene().CreateObject("A");
    GameObject* b = e.scene().CreateObject("B");
    a->transform().SetPosition(Vec3(0, 0, 0));
    b->transform().SetPosition(Vec3(10, 0, 0));
    // B differs from A in scale and rotation as well as position, so each of the three channels
    // can be checked on its own.
    b->transform().localScale = Vec3(3, 3, 3);
    b->transform().SetRotation(Euler(0, 90, 0));
    GameObject* go = e.scene().CreateObject("mover");
    // The mover starts away from A, so finding it on A after activation proves that enabling moved
    // it.
    go->transform().SetPosition(Vec3(-5, 7, 0));
    go->SetActive(false);
    auto* m = go->AddComponent<TransToTransMotion>();
    testsupport::SceneFields data;
    data.refs = {{"A", a}, {"B", b}};
    ASSERT_TRUE(data.Apply(*m, Json::parse(R"({"pointA": {"ref": "A"}, "pointB": {"ref": "B"},
        "cycleDuration": 1, "easingType": {"Easing": "Linear"}, "firstCycleDelay": {"Min": 0.5, "Max": 0.5}})")));
    go->SetActive(true);
    EXPECT_EQ(go->transform().position(), Vec3(0, 0, 0));  // put on pointA when enabled

    e.RunFor(0.5);  // the pause ends in the frame at or after 0.5 s: first step at progress 0
    e.RunFor(0.5);  // about halfway through the cycle
    Vec3 p = go->transform().position();
    EXPECT_NEAR(p.x, 5.f, 0.5f);
    // The expected scale and angle come from the measured x, so the exact frame of the step does
    // not matter. At x = 5 the scale is 1 + 2 * 5 / 10 = 2 and the angle 9 * 5 = 45 degrees.
    EXPECT_NEAR(go->transform().localScale.x, 1 + 2 * p.x / 10, 1e-4f);
    EXPECT_NEAR(AngleBetween(go->transform().rotation(), Euler(0, 9 * p.x, 0)), 0.f, 0.05f);

    b->transform().SetPosition(Vec3(30, 0, 0));  // the marker moves: the next step follows it
    e.RunFrame();
    // With B at 30 instead of 10, the same progress gives three times the x, and one frame of the
    // 1 s cycle adds 1/60. From p.x = 5 that is 3 * (5 + 0.1667) = 15.5.
    EXPECT_NEAR(go->transform().position().x, 3 * (p.x + 10.f / 60.f), 0.01f);
}

TEST(TransToTransMotion, ControlFlagsChooseWhatChangesAndInvertedRunsBack) {
    Engine e;
    GameObject* a = e.scene().CreateObject("A");
    GameObject* b = e.scene().CreateObject("B");
    b->transform().SetPosition(Vec3(4, 0, 0));
    b->transform().localScale = Vec3(2, 2, 2);
    GameObject* go = e.scene().CreateObject("mover");
    go->SetActive(false);
    auto* m = go->AddComponent<TransToTransMotion>();
    testsupport::SceneFields data;
    data.refs = {{"A", a}, {"B", b}};
    ASSERT_TRUE(data.Apply(*m, Json::parse(R"({"pointA": {"ref": "A"}, "pointB": {"ref": "B"},
        "controlScale": false, "playOnEnable": false})")));
    go->SetActive(true);
    // ApplyMotion is called directly, with no cycle running because playOnEnable is false.
    // Inverted, 0.25 runs from B: 4 + (0 - 4) * 0.25 = 3.
    m->ApplyMotion(0.25f, true);
    EXPECT_EQ(go->transform().position(), Vec3(3, 0, 0));  // from B back to A
    // With scale under control this step would have given 1.75, a quarter of the way from 2 to 1.
    EXPECT_EQ(go->transform().localScale, Vec3(1, 1, 1));  // scale not controlled
    // Unclamped, 1.5 would put the object at x = 6.
    m->ApplyMotion(1.5f, false);
    EXPECT_EQ(go->transform().position(), Vec3(4, 0, 0));  // clamped at B
}

TEST(TransToTransMotion, MissingMarkersAreReportedNotFollowed) {
    Engine e;
    // The capture is set up before the component is added, so a message logged on creation or
    // enabling is caught as well.
    LogCapture cap;
    GameObject* go = e.scene().CreateObject("mover");
    go->transform().SetPosition(Vec3(1, 2, 3));
    auto* m = go->AddComponent<TransToTransMotion>();
    e.RunFrames(3);
    // The direct call is tried besides the frames, since it reaches the markers without going
    // through a cycle.
    m->ApplyMotion(0.5f, false);
    // The object stays where it was and does not jump to the origin in place of a missing marker.
    EXPECT_EQ(go->transform().position(), Vec3(1, 2, 3));
    EXPECT_TRUE(cap.Contains("TransToTransMotion on 'mover': needs both pointA and pointB"));
}
