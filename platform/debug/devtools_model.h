// InspectorModel: what the live inspector shows and changes in a running game, with no drawing
// of its own, so the desktop overlay stays a thin view and tests reach every edit without a
// window. It lists the scene tree, the components of the selected object with their registered
// fields as name, kind and value text, and sets a field from text through the field's codec
// (the same checks as scene data: a bad value is refused with a reason and the field keeps its
// value). The Transform, which scene files set apart from the registry, shows its local
// position, rotation and scale the same way. Store edits go through PrefStore's own setters, so
// they commit with the frame's other writes; the time scale goes through Time.
//
// Holds the engine (not owned; it must outlive the model) and a checked handle to the
// selection, which reads as none once the object is destroyed. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/field_text.h"
#include "platform/core/object.h"
#include "platform/services/pref_store.h"

namespace engine {

class Component;
class Engine;
class GameObject;
struct FieldInfo;

class InspectorModel {
  public:
    struct ObjectRow {
        ObjectId id;
        std::string name;
        int depth = 0;  // 0 for a root
        bool active = true;
        bool hasChildren = false;
    };
    struct FieldRow {
        std::string name;
        FieldKind kind = FieldKind::Other;
        std::string value;
        bool editable = false;
        std::vector<std::string> choices;  // an enum's names, in value order
    };
    struct ComponentRow {
        ObjectId id;
        std::string type;
        std::vector<FieldRow> fields;
    };

    explicit InspectorModel(Engine& engine);

    // Every object of the scene, inactive ones too, depth first in child order.
    std::vector<ObjectRow> Tree() const;
    void Select(ObjectId object);
    // Selects the first object of that name, depth first; false (selection kept) when none.
    bool SelectByName(std::string_view name);
    GameObject* selected() const;
    bool SetActive(ObjectId object, bool active);

    // The components of the selected object, the Transform first (empty with no selection).
    std::vector<ComponentRow> SelectedComponents() const;
    static std::vector<ComponentRow> ComponentsOf(const GameObject& object);

    // Sets a field of a component from text: numbers as typed ("2.5"), bools as true or false,
    // texts as they are, vectors, colors and Euler rotations as "1, 2, 3" (or [1, 2, 3]; a color
    // also "#RRGGBB"), enums by name or number. False with the reason in why (also logged as an
    // error line), the field unchanged, when the component is gone, has no such field, the field
    // cannot be edited as text or the value does not fit it.
    bool SetField(ObjectId component, std::string_view field, std::string_view text, std::string* why);

    // The current store's entries sorted by key (empty without a store).
    std::vector<PrefStore::Entry> StoreEntries() const;
    std::optional<std::string> StoreValue(std::string_view key) const;
    // Writes a key of the given kind from text (ints and finite floats only); false with the reason.
    bool SetStoreValue(std::string_view key, PrefStore::Kind kind, std::string_view text, std::string* why);
    bool DeleteStoreKey(std::string_view key, std::string* why);

    float timeScale() const;
    // Negative scales stop the clock (0); a scale that is not a finite number is refused.
    bool SetTimeScale(float scale, std::string* why);

  private:
    Engine& eng;
    Ref<GameObject> selection;
};

}  // namespace engine
