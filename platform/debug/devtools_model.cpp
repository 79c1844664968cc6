/*
 * Presents the live scene as flat rows for an inspector and writes typed text back into component
 * fields, the preference store and the time scale. Rows carry ids, and each edit looks its object
 * or component up again by id, so a target destroyed since the rows were made is noticed, not
 * dereferenced. A field edit goes from text to JSON by the field's kind, then through the field's
 * own read function, which has the last word. Edits that take a why argument refuse through one
 * helper that also logs the reason.
 */
#include "platform/debug/devtools_model.h"

#include <cctype>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {

namespace {

// A codec's view of an edit: no other objects or assets to point at, and the first problem kept.
class EditContext : public LoadContext {
  public:
    Object* ResolveRef(std::string_view) override { return nullptr; }
    std::shared_ptr<Asset> LoadAsset(std::string_view, std::type_index) override { return nullptr; }
    // A codec may complain several times about one value; the refusal line has room for one
    // reason, and the first is nearest the cause.
    void Error(std::string_view p) override {
        if (problem.empty()) problem = std::string(p);
    }
    std::string problem;
};

// Scene files set the Transform apart from the registry; the inspector edits it like any field.
const std::vector<FieldInfo>& TransformFields() {
    // Static because FieldsOf hands out pointers to these elements: they must outlive the call,
    // and the list must not change once built.
    static const std::vector<FieldInfo> fields = {
        MakeField<Transform>("localPosition", &Transform::localPosition),
        MakeField<Transform>("localRotation", &Transform::localRotation),
        MakeField<Transform>("localScale", &Transform::localScale),
    };
    return fields;
}

// Every registered field of a component, its bases' included, in declaration order; the
// Transform's own three.
std::vector<const FieldInfo*> FieldsOf(const Component& c) {
    std::vector<const FieldInfo*> out;
    if (dynamic_cast<const Transform*>(&c)) {
        for (const FieldInfo& f : TransformFields()) out.push_back(&f);
        return out;
    }
    std::vector<const TypeInfo*> chain;
    // The walk runs from the derived type to its bases, and inserting at the front reverses it:
    // for C derived from B derived from A the chain ends as A, B, C. A component with no
    // registered type gives an empty chain and so no fields.
    for (const TypeInfo* t = Registry::TypeOf(c); t; t = t->base) chain.insert(chain.begin(), t);
    for (const TypeInfo* t : chain)
        for (const FieldInfo& f : t->fields) out.push_back(&f);
    return out;
}

const FieldInfo* FindField(const Component& c, std::string_view name) {
    // The first match wins, and bases come first, so a base's field hides a derived one of the
    // same name.
    for (const FieldInfo* f : FieldsOf(c))
        if (f->name == name) return f;
    return nullptr;
}

// The casts are needed because isspace is undefined for negative values, which a plain char can
// hold for bytes outside ASCII. Text of nothing but spaces comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// "1, 2, 3", "1 2 3" or "[1, 2, 3]" as a JSON list; a color may also be "#RRGGBB(AA)".
std::optional<Json> VectorJson(std::string_view text, std::string* problem) {
    text = Trim(text);
    // Passed on for every vector kind, not just colors; the codec decides whether a text fits the
    // field.
    if (!text.empty() && text.front() == '#') return Json(std::string(text));
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    Json list = Json::array();
    size_t i = 0;
    // Commas and spaces both separate, and a run of them counts as one: in "1, 2 3" the tokens
    // start at 0, 3 and 5. The number of values is not checked here, so "1 2" for a Vector3
    // reaches the codec as a list of two, and empty text as an empty list.
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ',' || std::isspace(static_cast<unsigned char>(text[i])))) ++i;
        size_t end = i;
        while (end < text.size() && text[end] != ',' && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        // Reached when just separators were left, as after the last number in "1, 2, ".
        if (end == i) break;
        std::string_view token = text.substr(i, end - i);
        std::optional<float> v = ParseFloat(token);
        // JSON has no way to write infinity or NaN, so a value of that sort is refused along with
        // text that does not parse.
        if (!v || !std::isfinite(*v)) {
            *problem = Quoted(token) + " is not a number";
            return std::nullopt;
        }
        list.push_back(*v);
        i = end;
    }
    return list;
}

// The JSON a scene file would hold for the typed text; the field's codec judges it.
std::optional<Json> EditJson(FieldKind kind, std::string_view text, std::string* problem) {
    switch (kind) {
        case FieldKind::Text:
            // Not trimmed, unlike the other kinds: spaces at the ends are part of the text.
            return Json(std::string(text));
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Color:
        case FieldKind::Rotation:
            return VectorJson(text, problem);
        default: {
            // Numbers and bools as JSON reads them; anything else goes on as a text, which the
            // codec names in its refusal ("expected a number, got a text"), or takes as an enum name.
            std::string_view t = Trim(text);
            Json j = Json::parse(t.begin(), t.end(), nullptr, /*allow_exceptions=*/false);
            // "5" stays a number and "true" a bool, while "red" fails to parse and becomes a text.
            // Lists, objects and null do parse but are turned back into the typed characters, so
            // the codec sees them as text too.
            if (j.is_discarded() || j.is_structured() || j.is_null()) return Json(std::string(t));
            return j;
        }
    }
}

// Returns false in every case so that a caller can refuse in one return statement. The log gets
// the message even when the caller passes no why.
bool Refuse(std::string* why, const std::string& message) {
    Log::Error(message);
    if (why) *why = message;
    return false;
}

// Parents come before their children and siblings keep their order, so the flat list can be drawn
// as a tree from depth alone: a root has 0, its child 1, a grandchild 2.
void AddRows(const GameObject& go, int depth, std::vector<InspectorModel::ObjectRow>& out) {
    out.push_back({go.id(), go.name(), depth, go.activeSelf(), !go.Children().empty()});
    for (const auto& child : go.Children()) AddRows(*child, depth + 1, out);
}

}  // namespace

InspectorModel::InspectorModel(Engine& engine) : eng(engine) {}

std::vector<InspectorModel::ObjectRow> InspectorModel::Tree() const {
    std::vector<ObjectRow> rows;
    for (const auto& root : eng.scene().Roots()) AddRows(*root, 0, rows);
    return rows;
}

void InspectorModel::Select(ObjectId object) {
    // The id is not checked here; one that names no live object simply makes selected() return
    // null.
    selection = Ref<GameObject>::FromId(object);
}

bool InspectorModel::SelectByName(std::string_view name) {
    GameObject* go = eng.scene().Find(name);
    // A name that is not found leaves the earlier selection in place.
    if (!go) return false;
    selection = go;
    return true;
}

GameObject* InspectorModel::selected() const {
    return selection.get();
}

bool InspectorModel::SetActive(ObjectId object, bool active) {
    GameObject* go = Ref<GameObject>::FromId(object).get();
    if (!go) return false;
    go->SetActive(active);
    return true;
}

std::vector<InspectorModel::ComponentRow> InspectorModel::SelectedComponents() const {
    const GameObject* go = selection.get();
    return go ? ComponentsOf(*go) : std::vector<ComponentRow>{};
}

std::vector<InspectorModel::ComponentRow> InspectorModel::ComponentsOf(const GameObject& object) {
    std::vector<ComponentRow> rows;
    for (const auto& c : object.Components()) {
        ComponentRow row{c->id(), TypeName(*c), {}};
        for (const FieldInfo* f : FieldsOf(*c)) {
            // A field without a show function is still listed, with an empty value. The editable
            // flag comes from the same test SetField applies, so the two agree on what can be
            // edited.
            row.fields.push_back({f->name, f->kind, f->show ? f->show(*c) : std::string(),
                                  FieldKindEditable(f->kind), f->choices});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool InspectorModel::SetField(ObjectId component, std::string_view field, std::string_view text,
                              std::string* why) {
    // The checks run from the outside in: component, field, editable kind, text, enum range,
    // codec. The component is looked up first because the error prefix is made from it.
    Component* c = Ref<Component>::FromId(component).get();
    if (!c) return Refuse(why, "Inspector: the component to edit is gone");
    const std::string prefix = ErrorPrefix(*c);
    const FieldInfo* f = FindField(*c, field);
    if (!f) return Refuse(why, prefix + "no field " + Quoted(field));
    if (!FieldKindEditable(f->kind))
        return Refuse(why, prefix + Quoted(field) + " holds a " + FieldKindName(f->kind) +
                               " and cannot be set from text");
    // Doubles as the failure flag: the failing steps below each put a reason here, and an empty
    // string at the end means the value was written.
    std::string problem;
    std::optional<Json> json = EditJson(f->kind, text, &problem);
    // Scene data may number an enum freely; a person typing one gets held to the names it has.
    if (json && json->is_number_integer() && !f->choices.empty() &&
        (json->get<long long>() < 0 || json->get<long long>() >= static_cast<long long>(f->choices.size()))) {
        // With three choices the valid numbers are 0 to 2, so typing 3 gives "no value 3 (0 to
        // 2)". Dropping the JSON afterwards keeps the codec from writing the number.
        problem = "no value " + std::string(Trim(text)) + " (0 to " +
                  ToText(static_cast<int>(f->choices.size()) - 1) + ")";
        json.reset();
    }
    EditContext ctx;
    // A codec can return false without calling Error, so a general reason stands in; otherwise the
    // empty problem would pass for success.
    if (json && !f->read(*c, *json, ctx))
        problem = ctx.problem.empty() ? "the value does not fit" : ctx.problem;
    if (!problem.empty())
        return Refuse(why, prefix + "cannot set " + f->name + " to " + Quoted(text) + ": " + problem);
    return true;
}

std::vector<PrefStore::Entry> InspectorModel::StoreEntries() const {
    PrefStore* store = PrefStore::Current();
    // No open store and an empty store look the same to the caller.
    return store ? store->List() : std::vector<PrefStore::Entry>{};
}

std::optional<std::string> InspectorModel::StoreValue(std::string_view key) const {
    PrefStore* store = PrefStore::Current();
    if (!store) return std::nullopt;
    // nullopt likewise covers both a missing store and a missing key.
    auto entry = store->Find(key);
    if (!entry) return std::nullopt;
    return entry->value;
}

bool InspectorModel::SetStoreValue(std::string_view key, PrefStore::Kind kind, std::string_view text,
                                   std::string* why) {
    PrefStore* store = PrefStore::Current();
    if (!store) return Refuse(why, "Inspector: no preference store is open");
    if (key.empty()) return Refuse(why, "Inspector: a store key cannot be empty");
    switch (kind) {
        case PrefStore::Kind::Int: {
            // Trimmed first, so " 12 " is stored as 12. Nothing is written when the parse fails,
            // and the old value stays.
            std::optional<int> v = ParseInt(Trim(text));
            if (!v)
                return Refuse(why, "Inspector: " + Quoted(text) +
                                       " is not an int (a whole number from -2147483648 to 2147483647)");
            store->SetInt(key, *v);
            return true;
        }
        case PrefStore::Kind::Float: {
            std::optional<float> v = ParseFloat(Trim(text));
            if (!v || !std::isfinite(*v))
                return Refuse(
                    why, "Inspector: " + Quoted(text) + " is not a float (a finite number such as 12.5)");
            store->SetFloat(key, *v);
            return true;
        }
        case PrefStore::Kind::Text:
            // Stored exactly as typed, outer spaces included; no text is refused here.
            store->SetString(key, text);
            return true;
    }
    // Reached when kind holds a value that none of the cases names; nothing has been stored then.
    return false;
}

bool InspectorModel::DeleteStoreKey(std::string_view key, std::string* why) {
    PrefStore* store = PrefStore::Current();
    if (!store) return Refuse(why, "Inspector: no preference store is open");
    // Asked first so that a mistyped key is refused and not taken for a successful delete.
    if (!store->HasKey(key)) return Refuse(why, "Inspector: no key " + Quoted(key));
    store->DeleteKey(key);
    return true;
}

float InspectorModel::timeScale() const {
    return Time::timeScale();
}

bool InspectorModel::SetTimeScale(float scale, std::string* why) {
    // Zero and negative scales pass this test and go on to Time::SetTimeScale; just NaN and the
    // infinities stop here.
    if (!std::isfinite(scale)) return Refuse(why, "Inspector: the time scale must be a finite number");
    Time::SetTimeScale(scale);
    return true;
}

}  // namespace engine
