// Facade: one side of a house and the customizable objects on it, customized strictly in list
// order. It restores its saved choices when the house is initialized, selects its objects one
// after the other for the level flow, stores each bought choice under its customization key and
// reports its milestones to the level flow (LevelFlow), which raises its events. It owns
// nothing: objects and house are referenced by checked handles; the house owns the facade's
// place in the play order.
//
// Saved data is outside input: a stored index outside an object's customization list (or a
// negative one other than -1) is reported and treated as "not customized", so the facade
// resumes at that object instead of reading past the list.
#pragma once
#include <string>
#include <vector>

#include "game/makeover/customizable_object.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

class House;

class Facade : public engine::Component {
  public:
    // Sets the facade's index and house, numbers its objects and restores the saved choices.
    void Initialize(int facadeIndex, House* house);
    void LoadCustomizations();
    // Selects the object to resume at, then raises FacadeActivated with this facade's index.
    void Activate();
    // Outline on, selection panel filled, camera framing the object. Out of range: ignored.
    void SelectObject(int index);
    // After a purchase: the next object, or FacadeCompleted after the last one.
    void SelectNextCustomizableObject();
    void MarkObjectAsCustomized(int ObjectIndex, int customizationIndex);
    // Stores that one object's choice at once (-1 when it has none).
    void SaveCustomization(int objectIndex);
    void SaveAllCustomizations();
    void DeleteCustomizationPrefs();
    void SpawnCustomizableObjectsWithAnimation();
    engine::Vec3 GetTargetBuildingRotation() const { return targetBuildingRotation; }
    // Sum of the Value of each object's current customization (an object without one adds 0).
    float GetFacadeValue() const;

    int GetIndex() const { return myIndex; }
    House* GetHouse() const;
    CustomizableObject* GetSelectedObject() const { return selectedObject.get(); }
    int GetSelectedObjectIndex() const { return selectedObjectIndex; }
    const std::vector<int>& GetCustomizedObjects() const { return customizedObjects; }
    int ObjectCount() const { return static_cast<int>(customizableObjects.size()); }
    CustomizableObject* GetObject(int index) const;
    // What makes the facade unplayable: no objects (nothing to select, so the level would wait
    // for a purchase that cannot come) or an entry that is none. One line per problem, each
    // starting with engine::ErrorPrefix; validate and Initialize report the same lines.
    void CheckObjects(std::vector<std::string>& problems) const;

    static void Reflect(engine::TypeBuilder<Facade>& t);

    // Set by the template.
    std::vector<engine::Ref<CustomizableObject>> customizableObjects;
    engine::Vec3 targetBuildingRotation{0, 0, 0};

  private:
    std::string KeyOf(int objectIndex) const;

    engine::Ref<CustomizableObject> selectedObject;
    int selectedObjectIndex = 0;
    std::vector<int> customizedObjects;
    int myIndex = 0;
    engine::Ref<House> myHouse;
};
