// ObjectMotion: base of the designer-attached motions. Plays in cycles shaped by an easing
// curve, each after a random pause, once (any wrap mode but 2 and 4), looping (2) or back and
// forth (4). A cycle eases its progress and hands it to ApplyMotion; it never steps at progress
// 1, so a cycle ends close to, not on, its target. Configured entirely in scene data. The cycle
// routine belongs to this component and ends with Stop, another Play, or disabling it.
#pragma once
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/routine_slot.h"
#include "utilities/motion/easing_type.h"
#include "utilities/motion/float_range.h"

namespace ZUtilities {

class ObjectMotion : public engine::Component {
  public:
    static constexpr int kWrapLoop = 2;
    static constexpr int kWrapPingPong = 4;

    void OnEnable() override;
    void OnDisable() override;

    // Shows the motion at eased progress t; `inverted` runs it from the end state back.
    virtual void ApplyMotion(float t, bool inverted) {}
    // Returns the object to its rest state.
    virtual void GoToNormalState() {}

    // Restarts from the first cycle after a pause drawn from firstCycleDelay; ignored while the
    // object is inactive.
    void Play();
    // Leaves the object where the last step put it.
    void Stop();
    void SetPlayOnEnable(bool active) { playOnEnable = active; }
    bool IsPlaying() const { return motionEnum.IsRunning(); }

    static void Reflect(engine::TypeBuilder<ObjectMotion>& t);

  protected:
    bool playOnEnable = true;
    int wrapMode = kWrapPingPong;
    EasingType easingType{MotionType::EaseInOut, EasingEquationsParameters()};
    float cycleDuration = 0.5f;
    FloatRange firstCycleDelay;
    FloatRange newCyclesDelay;
    engine::RoutineSlot motionEnum;

  private:
    engine::FrameRoutine C_Cycles(float delay, bool inverted);
};

}  // namespace ZUtilities
