// CustomizableObject: one piece of a facade that the player restyles (a wall, a door, a roof).
// It offers its customizations in slot order, shows the chosen one through its group skinners,
// plays its spawn and skin-change animations, toggles its highlight outline and reports the
// applied choice to its facade. It owns nothing: the skinners, the view, the outline object and
// the animator are scene objects of the house template, referenced by checked handles; the
// customizations are shared read-only assets.
//
// Template requirements: `groupSkinner` is set and lives on a child object (the spawn animation
// activates and deactivates skinner objects, which would stop a routine running on this one);
// `groupBSkinner`, when set, is a second child whose object starts inactive.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/makeover/customization.h"
#include "game/skinning/group_base_skinner.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "utilities/camera/z_camera_view.h"

class Facade;

class CustomizableObject : public engine::Component {
  public:
    CustomizableObject() = default;

    // Makes customization `index` current and shows it: at once when `immediate` (a restored
    // choice), else with the skin-change animation (a preview). An index outside the list is
    // refused with an error line and returns none.
    std::shared_ptr<Customization> SelectCustomization(int index, bool immediate);
    void ApplySelectedCustomization();
    // Marks the object customized and tells the facade; nothing is shown here.
    void ApplyCustomization(int customizationIndex);
    // None before any selection; afterwards the last selected one, bought or not.
    std::shared_ptr<Customization> GetCurrentCustomization() const;
    const std::vector<std::shared_ptr<Customization>>& GetCustomizations() const { return customizations; }
    int CustomizationCount() const { return static_cast<int>(customizations.size()); }
    void EnableOutliner();
    void DisableOutliner();
    bool IsCustomized() const { return customized; }
    ZUtilities::ZCameraView* GetZCamView() const { return objectZCamera.get(); }
    const std::string& GetDisplayName() const { return displayName; }
    int GetCurrentCustomizationIndex() const { return curCustomizationIndex; }
    int GetIndex() const { return myIndex; }
    Facade* GetFacade() const;
    void InitializeObject(int index, Facade* facade);
    void SpawnObjectWithAnimation();

    engine::FrameRoutine C_SpawningCustomizableObject();
    engine::FrameRoutine C_ChangingSkinWithAnimation();

    void Awake() override;

    static void Reflect(engine::TypeBuilder<CustomizableObject>& t);

    // Set by the template.
    std::vector<std::shared_ptr<Customization>> customizations;
    engine::Ref<ZUtilities::ZCameraView> objectZCamera;
    engine::Ref<GroupBaseSkinner> groupSkinner;
    engine::Ref<GroupBaseSkinner> groupBSkinner;
    int faceIndex = 1;
    int backIndex = 0;
    std::string displayName;
    engine::Ref<engine::GameObject> OutlineGO;

  private:
    friend class Facade;

    // Seconds the animator's current clip takes at the current state's speed; 0 when there is
    // no animator, no clip or a speed of 0 (a stalled state must not wait forever).
    float CurrentClipSeconds() const;
    void SetTrigger(const char* trigger);
    static void SetObjectActive(GroupBaseSkinner* skinner, bool active);

    int curCustomizationIndex = -1;
    bool customized = false;
    int myIndex = 0;
    engine::Ref<Facade> myFacade;
    engine::RoutineField switchingEnum;
    engine::Ref<engine::Animator> animator;
    std::shared_ptr<Customization> currentCustomization;
};
