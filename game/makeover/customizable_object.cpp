/*
 * Turns a chosen customization into what one piece shows. Selecting records the choice, then
 * either loads its skin at once or runs a routine that plays a clip and changes the skin around
 * it. Applying is a separate step that writes the choice into the facade's list, so a preview
 * alters the look without counting as customized. The facade sets each piece's index and back
 * reference before it restores choices, because applying needs both.
 */
#include "game/makeover/customizable_object.h"

#include <cmath>

#include "game/makeover/facade.h"
#include "game/skinning/group_base_skinner.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/timed_phase.h"
#include "utilities/camera/z_camera_view.h"
#include "utilities/helpers/yielders.h"

namespace {
constexpr const char* kAnimateTrigger = "Animate";
constexpr const char* kIdleTrigger = "Idle";
// Used for pieces without a B skinner: they stay at zero scale for this delay, then grow, so the
// spawn takes about 1.0 + 0.35 = 1.35 seconds.
constexpr float kPopInDelay = 1.0f;
constexpr float kPopInDuration = 0.35f;
// The B pieces, and both skinners during the spawn animation, always take slot 1.
constexpr int kFixedSkinIndex = 1;
}  // namespace

void CustomizableObject::Awake() {
    animator = gameObject().GetComponent<engine::Animator>();
    DisableOutliner();
}

// With 3 customizations, indexes 0 to 2 pass, while -1 and 3 leave the earlier choice untouched.
// The choice is recorded before anything is shown, so value sums see it even when there is no
// skinner to show it.
std::shared_ptr<Customization> CustomizableObject::SelectCustomization(int index, bool immediate) {
    if (index < 0 || index >= CustomizationCount())
        return engine::Fail(*this,
                            engine::Format("no customization {0} (it has {1})",
                                           {engine::ToText(index), engine::ToText(CustomizationCount())}),
                            nullptr);
    DisableOutliner();
    curCustomizationIndex = index;
    currentCustomization = customizations[index];

    if (immediate) {
        // A skinner whose object is inactive would drop the request; the spawn animation shows it.
        if (groupSkinner && groupSkinner->gameObject().activeInHierarchy())
            groupSkinner->LoadSkin(currentCustomization, faceIndex);
    } else if (groupSkinner) {
        // A new tap cuts the running animation short wherever it is.
        if (switchingEnum) StopRoutine(switchingEnum);
        // The handle is kept so that the next tap can stop this run. Two runs at once would send
        // their idle triggers and hide the B skinner at different moments.
        switchingEnum = StartRoutine(C_ChangingSkinWithAnimation());
    }
    return currentCustomization;
}

// Needs a selection first: the index starts at -1, the value the facade's list uses for no choice.
void CustomizableObject::ApplySelectedCustomization() {
    ApplyCustomization(curCustomizationIndex);
}

// The index is not checked here, and the facade checks only the object's position, so callers pass
// one that SelectCustomization has accepted.
void CustomizableObject::ApplyCustomization(int customizationIndex) {
    customized = true;
    if (myFacade) myFacade->MarkObjectAsCustomized(myIndex, customizationIndex);
}

std::shared_ptr<Customization> CustomizableObject::GetCurrentCustomization() const {
    if (curCustomizationIndex < 0 || curCustomizationIndex >= CustomizationCount()) return nullptr;
    return customizations[curCustomizationIndex];
}

void CustomizableObject::EnableOutliner() {
    if (OutlineGO) OutlineGO->SetActive(true);
}

void CustomizableObject::DisableOutliner() {
    if (OutlineGO) OutlineGO->SetActive(false);
}

Facade* CustomizableObject::GetFacade() const {
    return myFacade.get();
}

// Sets the same two fields that Facade::Initialize writes directly as a friend. Until they are
// set, applying a choice reaches no facade.
void CustomizableObject::InitializeObject(int index, Facade* facade) {
    myIndex = index;
    myFacade = facade;
}

void CustomizableObject::SpawnObjectWithAnimation() {
    StartRoutine(C_SpawningCustomizableObject());
}

// A clip of 0.5 seconds at speed 2 gives 0.25. A negative speed counts by its size, since playing
// backwards takes just as long. The negated comparisons also reject NaN, and the last test turns
// an overflowing division into no wait.
float CustomizableObject::CurrentClipSeconds() const {
    if (!animator) return 0.f;
    float length = animator->GetCurrentClipLength(0);
    float speed = std::fabs(animator->GetCurrentStateSpeed(0));
    if (!(length > 0.f) || !(speed > 0.f)) return 0.f;
    float seconds = length / speed;
    return std::isfinite(seconds) ? seconds : 0.f;
}

void CustomizableObject::SetTrigger(const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

void CustomizableObject::SetObjectActive(GroupBaseSkinner* skinner, bool active) {
    if (skinner) skinner->gameObject().SetActive(active);
}

// The new skin goes to the B skinner, or to the back slot of the front skinner when there is no B.
// It reaches the face slot only after the clip, so the old skin stays there while the clip runs.
engine::FrameRoutine CustomizableObject::C_ChangingSkinWithAnimation() {
    if (groupBSkinner) {
        SetObjectActive(groupBSkinner.get(), /*active=*/true);
        groupBSkinner->LoadSkin(currentCustomization, kFixedSkinIndex);
    } else if (groupSkinner) {
        groupSkinner->LoadSkin(currentCustomization, backIndex);
    }
    SetTrigger(kAnimateTrigger);
    // One frame lets the animator act on the trigger, so that the length measured next belongs to
    // the clip just started and not to the one before it.
    co_await engine::NextFrame{};
    co_await ZUtilities::Yielders::GetWaitForSeconds(CurrentClipSeconds());

    SetTrigger(kIdleTrigger);
    if (groupSkinner) groupSkinner->LoadSkin(currentCustomization, faceIndex);
    if (groupBSkinner) {
        // The B object stays for one more frame, so the front skin and the idle state can take
        // hold before it disappears.
        co_await engine::NextFrame{};
        SetObjectActive(groupBSkinner.get(), /*active=*/false);
    }
}

// With a B skinner, B plays the clip while the front object is hidden, then the front returns.
// Without one, the piece itself grows from nothing. A piece with no choice yet animates without
// loading a skin.
engine::FrameRoutine CustomizableObject::C_SpawningCustomizableObject() {
    if (groupBSkinner) {
        SetObjectActive(groupSkinner.get(), /*active=*/false);
        SetObjectActive(groupBSkinner.get(), /*active=*/true);
        if (currentCustomization) groupBSkinner->LoadSkin(currentCustomization, kFixedSkinIndex);
        SetTrigger(kAnimateTrigger);
        co_await engine::NextFrame{};
        co_await ZUtilities::Yielders::GetWaitForSeconds(CurrentClipSeconds());

        // The front object must be active again before the load below, or its skinner would drop
        // the request.
        SetObjectActive(groupSkinner.get(), /*active=*/true);
        SetTrigger(kIdleTrigger);
        if (currentCustomization && groupSkinner)
            groupSkinner->LoadSkin(currentCustomization, kFixedSkinIndex);
        co_await engine::NextFrame{};
        SetObjectActive(groupBSkinner.get(), /*active=*/false);
        co_return;
    }

    engine::Transform& t = transform();
    t.localScale = engine::Vec3(0, 0, 0);
    co_await ZUtilities::Yielders::GetWaitForSeconds(kPopInDelay);

    SetObjectActive(groupSkinner.get(), /*active=*/true);
    for (auto phase = engine::TimedPhase::Begin(kPopInDuration); phase.Running();
         co_await engine::NextFrame{})
        t.localScale =
            engine::Lerp(engine::Vec3(0, 0, 0), engine::Vec3(1, 1, 1), phase.Progress());  // clamps
    // The phase can run out between two frames, before a progress of exactly 1 was applied, so the
    // full scale is set outright.
    t.localScale = engine::Vec3(1, 1, 1);
}

void CustomizableObject::Reflect(engine::TypeBuilder<CustomizableObject>& t) {
    t.Field("customizations", &CustomizableObject::customizations)
        .Field("objectZCamera", &CustomizableObject::objectZCamera)
        .Field("groupSkinner", &CustomizableObject::groupSkinner)
        .Field("groupBSkinner", &CustomizableObject::groupBSkinner)
        .Field("faceIndex", &CustomizableObject::faceIndex)
        .Field("backIndex", &CustomizableObject::backIndex)
        .Field("displayName", &CustomizableObject::displayName)
        .Field("OutlineGO", &CustomizableObject::OutlineGO)
        .Operation("SelectCustomization", &CustomizableObject::SelectCustomization)
        .Operation("ApplySelectedCustomization", &CustomizableObject::ApplySelectedCustomization)
        .Operation("ApplyCustomization", &CustomizableObject::ApplyCustomization)
        .Operation("EnableOutliner", &CustomizableObject::EnableOutliner)
        .Operation("DisableOutliner", &CustomizableObject::DisableOutliner)
        .Operation("SpawnObjectWithAnimation", &CustomizableObject::SpawnObjectWithAnimation);
}

TINTTOWN_COMPONENT(CustomizableObject);
