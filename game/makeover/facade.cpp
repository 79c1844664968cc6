/*
 * Leads the player through the objects on one side of a house and keeps one list entry per object,
 * -1 meaning no choice. Initialize numbers the objects and replays stored choices up to the first
 * gap, which becomes the object to resume at; Activate later selects it on screen. Applied choices
 * come back through MarkObjectAsCustomized, and saving copies list entries to the preference
 * store, so marking has to come before saving. SelectNextCustomizableObject then moves to the next
 * object or hands over to the next facade.
 */
#include "game/makeover/facade.h"

#include "game/makeover/house.h"
#include "game/makeover/level_flow.h"
#include "game/makeover/player_pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/registry.h"
#include "platform/data/data_checks.h"
#include "platform/services/pref_store.h"
#include "utilities/camera/global_cam_man.h"

namespace {
constexpr float kObjectFramingSeconds = 1.5f;

// The lambda runs during static initialization and registers the check; the bool exists only to
// give it a place to run. The cast inside relies on the check being registered for this very type.
const bool facadeChecksRegistered = [] {
    engine::DataChecks::Register(typeid(Facade), [](const engine::Component& c, engine::ResourceLoader&,
                                                    std::vector<std::string>& problems) {
        static_cast<const Facade&>(c).CheckObjects(problems);
    });
    return true;
}();
}  // namespace

void Facade::CheckObjects(std::vector<std::string>& problems) const {
    if (customizableObjects.empty()) {
        problems.push_back(engine::ErrorPrefix(*this) +
                           "no customizable objects; a facade needs at least one to be played");
        return;
    }
    for (int i = 0; i < ObjectCount(); ++i)
        if (!customizableObjects[i])
            problems.push_back(engine::ErrorPrefix(*this) + "customizableObjects[" + engine::ToText(i) +
                               "] is none");
}

// Null stands both for an index out of range and for an entry whose handle is empty, so callers
// test the result and not just the index.
CustomizableObject* Facade::GetObject(int index) const {
    if (index < 0 || index >= ObjectCount()) return nullptr;
    return customizableObjects[index].get();
}

House* Facade::GetHouse() const {
    return myHouse.get();
}

// The key depends on list positions, so reordering objects or facades in a template makes stored
// choices land on other pieces. Without a house the id is taken as 0.
std::string Facade::KeyOf(int objectIndex) const {
    return PlayerPrefKeys::CustomizationKey(myHouse ? myHouse->GetID() : 0, myIndex, objectIndex);
}

// Problems are logged but do not stop the setup. An empty entry still gets its -1, which keeps
// list positions equal to object positions.
void Facade::Initialize(int facadeIndex, House* house) {
    std::vector<std::string> problems;
    CheckObjects(problems);
    for (const std::string& line : problems) engine::Log::Error(line);
    myIndex = facadeIndex;
    myHouse = house;
    // Started afresh so that a second initialization cannot leave more entries than objects.
    customizedObjects.clear();
    for (int i = 0; i < ObjectCount(); ++i) {
        if (CustomizableObject* obj = customizableObjects[i].get()) {
            // Both fields must be set before the load below, because restoring a choice calls back
            // into this facade with this index.
            obj->myIndex = i;
            obj->myFacade = this;
        }
        customizedObjects.push_back(-1);
    }
    LoadCustomizations();
}

// Stops at the first object without a usable choice and reads no further. Stored values 2, 0, -1,
// 1, each within its object's list, restore objects 0 and 1 and resume at object 2; the 1 stored
// for object 3 is not restored.
void Facade::LoadCustomizations() {
    engine::PrefStore* store = engine::PrefStore::Current();
    for (int i = 0; i < static_cast<int>(customizedObjects.size()); ++i) {
        std::string key = KeyOf(i);
        int v = store ? store->GetInt(key, -1) : -1;
        CustomizableObject* obj = GetObject(i);
        if (v != -1 && (!obj || v < 0 || v >= obj->CustomizationCount())) {
            engine::Log::Error(
                engine::Format("Stored customization {0} = {1} is not a choice of {2}; resuming there",
                               {key, engine::ToText(v), obj ? obj->gameObject().name() : "none"}));
            v = -1;
        }
        // From here v is either -1 or a valid choice of an existing object, which is why obj is
        // used below without a null test.
        if (v == -1) {
            if (myHouse) myHouse->SetCurrFacade(myIndex, /*loading=*/true);
            selectedObjectIndex = i;
            selectedObject = obj;
            break;
        }
        customizedObjects[i] = v;
        obj->SelectCustomization(v, /*immediate=*/true);
        // Applying also sets the object's own customized flag, which the progress strip reads; the
        // list entry alone would not tick it.
        obj->ApplyCustomization(v);
    }
    // Since the loop breaks at the first gap, a filled last entry in a list that began as all -1
    // means every object is done: 2, 0, 1 completes the house, 2, -1, -1 does not. The empty test
    // protects back(), which needs at least one entry.
    if (myHouse && myHouse->IsLastFacade(myIndex) && !customizedObjects.empty() &&
        customizedObjects.back() != -1)
        myHouse->FullyCustomized();
}

// While the street shows, the activation is handed to the level flow, as selecting here would move
// the camera to the object. Otherwise the selection comes first, so that an object is already
// selected when the activation is reported.
void Facade::Activate() {
    LevelFlow* level = LevelFlow::Instance.get();
    if (level && level->StreetShows()) return level->ReportActivationDeferred(this);
    SelectObject(selectedObjectIndex);
    if (level) level->ReportFacadeActivated(myIndex);
}

// The outline of the object selected before is not touched here; SelectNextCustomizableObject
// turns it off before moving on.
void Facade::SelectObject(int index) {
    CustomizableObject* obj = GetObject(index);
    if (!obj) return;
    selectedObject = obj;
    selectedObjectIndex = index;
    obj->EnableOutliner();
    if (LevelFlow* level = LevelFlow::Instance.get()) level->ReportObjectSelected(obj, index);
    ZUtilities::GlobalCamMan::ChangeView(obj->GetZCamView(), 0.f, kObjectFramingSeconds, nullptr);
}

// The position is searched for in the list. Of 3 objects, position 0 leads to 1, while position 2
// finishes the facade. With nothing selected, a stays -1 and object 0 comes next.
void Facade::SelectNextCustomizableObject() {
    int a = -1;
    if (CustomizableObject* current = selectedObject.get()) {
        current->DisableOutliner();
        for (int i = 0; i < ObjectCount(); ++i)
            if (customizableObjects[i].get() == current) a = i;
    }
    if (a < ObjectCount() - 1) {
        SelectObject(a + 1);
        return;
    }
    // The house is moved on before the completion is reported, and the report still carries this
    // facade's own index. After the last facade only the report goes out.
    if (myHouse && !myHouse->IsLastFacade(myIndex)) myHouse->SetCurrFacade(myIndex + 1, /*loading=*/false);
    if (LevelFlow* level = LevelFlow::Instance.get()) level->ReportFacadeCompleted(myIndex);
}

// Changes the list in memory only. The size test also refuses calls made before Initialize, when
// the list is still empty.
void Facade::MarkObjectAsCustomized(int ObjectIndex, int customizationIndex) {
    if (ObjectIndex < 0 || ObjectIndex >= static_cast<int>(customizedObjects.size()))
        return engine::Fail(*this, "no object " + engine::ToText(ObjectIndex) + " to mark as customized");
    customizedObjects[ObjectIndex] = customizationIndex;
}

void Facade::SaveCustomization(int objectIndex) {
    if (objectIndex < 0 || objectIndex >= static_cast<int>(customizedObjects.size()))
        return engine::Fail(*this, "no object " + engine::ToText(objectIndex) + " to save");
    if (engine::PrefStore* store = engine::PrefStore::Current())
        store->SetInt(KeyOf(objectIndex), customizedObjects[objectIndex]);
}

void Facade::SaveAllCustomizations() {
    for (int i = 0; i < static_cast<int>(customizedObjects.size()); ++i) SaveCustomization(i);
}

// Removes the stored keys only. The list in memory stays, so a later SaveAllCustomizations writes
// them again.
void Facade::DeleteCustomizationPrefs() {
    engine::PrefStore* store = engine::PrefStore::Current();
    if (!store) return;
    for (int i = 0; i < ObjectCount(); ++i) store->DeleteKey(KeyOf(i));
}

// Each routine is started on its own object, so the pieces animate side by side.
void Facade::SpawnCustomizableObjectsWithAnimation() {
    for (auto& ref : customizableObjects)
        if (CustomizableObject* obj = ref.get()) obj->StartRoutine(obj->C_SpawningCustomizableObject());
}

// Previews count too, because the current customization is the last one selected, applied or not.
float Facade::GetFacadeValue() const {
    float value = 0;
    for (auto& ref : customizableObjects) {
        CustomizableObject* obj = ref.get();
        if (!obj) continue;
        if (auto c = obj->GetCurrentCustomization()) value += static_cast<float>(c->Value);
    }
    return value;
}

void Facade::Reflect(engine::TypeBuilder<Facade>& t) {
    t.Field("customizableObjects", &Facade::customizableObjects)
        .Field("targetBuildingRotation", &Facade::targetBuildingRotation)
        .Operation("LoadCustomizations", &Facade::LoadCustomizations)
        .Operation("Activate", &Facade::Activate)
        .Operation("SelectObject", &Facade::SelectObject)
        .Operation("SelectNextCustomizableObject", &Facade::SelectNextCustomizableObject)
        .Operation("MarkObjectAsCustomized", &Facade::MarkObjectAsCustomized)
        .Operation("SaveCustomization", &Facade::SaveCustomization)
        .Operation("SaveAllCustomizations", &Facade::SaveAllCustomizations)
        .Operation("DeleteCustomizationPrefs", &Facade::DeleteCustomizationPrefs)
        .Operation("SpawnCustomizableObjectsWithAnimation", &Facade::SpawnCustomizableObjectsWithAnimation);
}

TINTTOWN_COMPONENT(Facade);
