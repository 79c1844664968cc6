/*
 * Builds a tree of game objects from a parsed document in passes whose order matters. The first
 * pass creates objects and components and records ids; the next resolves parents, after which
 * loops are cut. Only then are component fields read, and last the objects move into their
 * parents, leaving the roots. A bad part is reported and skipped, so one mistake does not cost the
 * whole file.
 */
#include "platform/data/object_file.h"

#include <unordered_map>

#include "platform/core/registry.h"
#include "platform/data/file_load_context.h"

namespace engine {
namespace {

// A component whose fields wait for the later pass. The game object owns the component, and fields
// points into the parsed document, which must outlive the build.
struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const Json* fields;
    size_t index;
};

// One accepted object. owned is emptied when the object moves to its parent or to the roots, while
// object keeps pointing at it, so it can still receive children.
struct Entry {
    size_t index;  // position in "objects"
    std::unique_ptr<GameObject> owned;
    GameObject* object = nullptr;
    int parent = -1;  // entry index
    std::vector<PendingComponent> components;
};

// Reports each unknown key at its own location and goes on; the callers here ignore the result, so
// such a key never stops a load.
bool CheckKeys(const Json& j, std::initializer_list<const char*> known, LoadContext& ctx) {
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) {
            LocationScope at(ctx, it.key());
            ctx.Error("unknown key \"" + it.key() + "\"");
            ok = false;
        }
    }
    return ok;
}

void ReadComponents(const Json& list, Entry& e, LoadContext& ctx) {
    LocationScope at(ctx, "components");
    if (!list.is_array()) {
        ctx.Error(std::string("expected a list, got ") + std::string(JsonKindName(list)));
        return;
    }
    for (size_t ci = 0; ci < list.size(); ++ci) {
        LocationScope atc(ctx, std::to_string(ci));
        const Json& c = list[ci];
        if (!c.is_object()) {
            ctx.Error(std::string("expected a component object, got ") + std::string(JsonKindName(c)));
            continue;
        }
        // From here a component with a missing, unknown or uncreatable type is skipped alone, and
        // the list goes on.
        CheckKeys(c, {"type", "fields"}, ctx);
        if (!c.contains("type") || !c["type"].is_string()) {
            ctx.Error("a component needs a \"type\" text");
            continue;
        }
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        LocationScope att(ctx, "type");
        if (typeName == "Transform") {
            ctx.Error("the Transform is set by the object's \"transform\", not listed as a component");
            continue;
        }
        const TypeInfo* type = Registry::Find(typeName);
        if (!type) {
            ctx.Error("unknown component type \"" + typeName + "\"");
            continue;
        }
        auto made = Registry::Create(*type);
        if (!made) {
            ctx.Error("component type \"" + typeName + "\" cannot be created");
            continue;
        }
        Component* raw = e.object->Attach(std::move(made));
        // The position in the list is kept because skipped components make it differ from the
        // position in e.components, and field errors must name the place in the file.
        e.components.push_back({raw, type, c.contains("fields") ? &c["fields"] : nullptr, ci});
    }
}

std::unique_ptr<GameObject> MakeObject(const Json& o, const std::string& id, LoadContext& ctx) {
    // The id stands in when no name is given.
    std::string name = id;
    if (o.contains("name")) {
        LocationScope at(ctx, "name");
        FieldCodec<std::string>::Read(o["name"], name, ctx);
    }
    auto obj = std::make_unique<GameObject>(name);
    if (o.contains("active")) {
        LocationScope at(ctx, "active");
        bool active = true;
        if (FieldCodec<bool>::Read(o["active"], active, ctx)) obj->SetActive(active);
    }
    if (o.contains("layer")) {
        LocationScope at(ctx, "layer");
        int layer = 0;
        if (FieldCodec<int>::Read(o["layer"], layer, ctx)) obj->SetLayer(layer);
    }
    return obj;
}

// Overwrites only the parts that the file gives; the others keep the values the Transform was
// created with.
void ReadTransform(const Json& t, Transform& xf, LoadContext& ctx) {
    LocationScope at(ctx, "transform");
    if (!t.is_object()) {
        ctx.Error(std::string("expected an object, got ") + std::string(JsonKindName(t)));
        return;
    }
    CheckKeys(t, {"position", "euler", "rotation", "scale"}, ctx);
    if (t.contains("position")) {
        LocationScope p(ctx, "position");
        FieldCodec<Vec3>::Read(t["position"], xf.localPosition, ctx);
    }
    // Both keys set the same localRotation, so when both are given neither is applied.
    if (t.contains("euler") && t.contains("rotation")) {
        ctx.Error("give \"euler\" or \"rotation\", not both");
    } else {
        for (const char* key : {"euler", "rotation"})
            if (t.contains(key)) {
                LocationScope r(ctx, key);
                FieldCodec<Quat>::Read(t[key], xf.localRotation, ctx);
            }
    }
    if (t.contains("scale")) {
        LocationScope s(ctx, "scale");
        FieldCodec<Vec3>::Read(t["scale"], xf.localScale, ctx);
    }
}

// Parents by entry index; a link that would close a loop is reported and dropped.
void BreakCycles(std::vector<Entry>& entries, const Json& objects, LoadContext& ctx) {
    // Each walk follows parents upward until it meets a root, a settled entry or itself. If entry
    // 0 has parent 1 and entry 1 has parent 0, the walk from 0 marks both and returns to 0 in
    // state 1; entry 1, the last one walked, loses its parent and becomes a root, with 0 below it.
    // Settled entries are not walked again, so the cost grows linearly with the number of entries.
    std::vector<int> state(entries.size(), 0);  // 0 unseen, 1 on the current walk, 2 settled
    for (size_t start = 0; start < entries.size(); ++start) {
        std::vector<int> walk;
        int cur = static_cast<int>(start);
        while (cur != -1 && state[cur] == 0) {
            state[cur] = 1;
            walk.push_back(cur);
            cur = entries[cur].parent;
        }
        if (cur != -1 && state[cur] == 1) {
            Entry& last = entries[walk.back()];
            LocationScope a(ctx, std::to_string(last.index));
            LocationScope b(ctx, "parent");
            // A link is only set from a text "parent", so reading it as a string cannot fail here.
            ctx.Error("parent cycle: \"" + objects[last.index]["parent"].get<std::string>() +
                      "\" is already below this object");
            last.parent = -1;
        }
        for (int w : walk) state[w] = 2;
    }
}

}  // namespace

ObjectTree ObjectFile::Build(const Json& doc, std::string_view file, ResourceLoader* loader) {
    ObjectTree tree;
    FileLoadContext ctx(std::string(file), loader);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.Error("expected {\"objects\": [...]}");
        tree.errors = ctx.errors();
        return tree;
    }
    // Set before any object is read: it says that the document has the right shape, not that it is
    // free of errors.
    tree.parsed = true;
    CheckKeys(doc, {"objects"}, ctx);
    const Json& objects = doc["objects"];
    std::vector<Entry> entries;
    std::unordered_map<std::string, int> byId;
    LocationScope atObjects(ctx, "objects");

    for (size_t i = 0; i < objects.size(); ++i) {
        LocationScope at(ctx, std::to_string(i));
        const Json& o = objects[i];
        if (!o.is_object()) {
            ctx.Error(std::string("expected an object, got ") + std::string(JsonKindName(o)));
            continue;
        }
        if (!o.contains("id")) {
            ctx.Error("missing \"id\"; the object is left out");
            continue;
        }
        const Json& idJson = o["id"];
        if (!idJson.is_string() || idJson.get_ref<const std::string&>().empty() ||
            idJson.get_ref<const std::string&>().find('/') != std::string::npos) {
            LocationScope ai(ctx, "id");
            ctx.Error("an id is a non-empty text without '/'; the object is left out");
            continue;
        }
        const std::string& id = idJson.get_ref<const std::string&>();
        // The first object with an id keeps it, so references and parents that name the id mean
        // that one.
        if (byId.count(id)) {
            LocationScope ai(ctx, "id");
            ctx.Error("duplicate id \"" + id + "\" (first at /objects/" +
                      std::to_string(entries[byId[id]].index) + "); the object is left out");
            continue;
        }
        CheckKeys(o, {"id", "name", "active", "parent", "layer", "transform", "components"}, ctx);
        Entry e;
        e.index = i;
        e.owned = MakeObject(o, id, ctx);
        e.object = e.owned.get();
        if (o.contains("transform")) ReadTransform(o["transform"], e.object->transform(), ctx);
        if (o.contains("components")) ReadComponents(o["components"], e, ctx);
        // Stores the position in entries, not in the file: if objects[0] is refused, objects[1]
        // becomes entry 0. Entry::index keeps the file position for error locations.
        byId[id] = static_cast<int>(entries.size());
        ctx.AddId(id, e.object);
        entries.push_back(std::move(e));
    }

    // Parents are resolved once all ids are known, so a child may be listed before its parent.
    for (Entry& e : entries) {
        const Json& o = objects[e.index];
        if (!o.contains("parent") || o["parent"].is_null()) continue;
        LocationScope a(ctx, std::to_string(e.index));
        LocationScope b(ctx, "parent");
        const Json& p = o["parent"];
        if (!p.is_string()) {
            ctx.Error(std::string("expected an id text, got ") + std::string(JsonKindName(p)));
            continue;
        }
        auto it = byId.find(p.get_ref<const std::string&>());
        if (it == byId.end()) {
            ctx.Error("dangling parent \"" + p.get<std::string>() + "\"; the object stays at the root");
        } else if (entries[it->second].object == e.object) {
            ctx.Error("an object cannot be its own parent");
        } else {
            e.parent = it->second;
        }
    }
    // Must run before the objects are moved: in a loop each would be owned by another, and none
    // would be left as a root.
    BreakCycles(entries, objects, ctx);

    // Fields last: every object and component of the file exists by now.
    for (Entry& e : entries)
        for (PendingComponent& pc : e.components) {
            if (!pc.fields) continue;
            LocationScope a(ctx, std::to_string(e.index));
            LocationScope b(ctx, "components");
            LocationScope c(ctx, std::to_string(pc.index));
            LocationScope d(ctx, "fields");
            if (!pc.fields->is_object()) {
                ctx.Error(std::string("expected an object, got ") + std::string(JsonKindName(*pc.fields)));
                continue;
            }
            for (auto it = pc.fields->begin(); it != pc.fields->end(); ++it) {
                LocationScope f(ctx, it.key());
                // The lookup uses the component's registered type; an unknown field is reported
                // and the remaining ones are still read.
                const FieldInfo* field = pc.type->FindField(it.key());
                if (!field) {
                    ctx.Error("unknown field \"" + it.key() + "\" of " + pc.type->name);
                    continue;
                }
                field->read(*pc.component, it.value(), ctx);
            }
        }

    for (Entry& e : entries)
        if (e.parent != -1) entries[e.parent].object->AddChild(std::move(e.owned));
    for (Entry& e : entries)
        if (e.owned) {
            tree.roots.push_back(std::move(e.owned));
            tree.rootIndices.push_back(e.index);
        }
    tree.errors = ctx.errors();
    return tree;
}

}  // namespace engine
