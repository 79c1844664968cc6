// Write: the model as the game's files. The template has, per customizable object, its
// skinned pieces under "Pieces", its details beside them, its outline copy, its view and (for
// the walls) the shell it spawns as under "PiecesB"; the low-detail twin keeps the same
// facades, objects and choices with the pieces alone. Numbers are rounded to 4 decimals, so
// the text, and a rerun's bytes, do not depend on float noise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "tools/houses/house_model.h"
#include "tools/houses/palette.h"

namespace houses {

namespace {

using Json = nlohmann::ordered_json;

// Goes through double so the printed text is short: 0.62f widens to about 0.6200000048, scales to
// 6200.00005, rounds to 6200 and comes back as 0.62. A tiny negative such as -0.00003 rounds to
// -0.0, which compares equal to zero and is returned as plain 0.0, so no "-0.0" reaches the text.
double Round(float v) {
    const double r = std::round(double(v) * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;
}
Json Vec(vec3 v) {
    return Json::array({Round(v.x), Round(v.y), Round(v.z)});
}
Json Color(vec3 v) {
    return Json::array({Round(v.x), Round(v.y), Round(v.z), 1});
}
// The id alone names an object; "id/Type" names a component on it. Nothing here checks that the
// target exists, so the strings must match the ids that Template gives out.
Json Ref(const std::string& id) {
    return Json{{"ref", id}};
}
// Paths carry no extension; the functions that write the files add ".json" themselves.
Json Asset(const std::string& path) {
    return Json{{"asset", path}};
}

// Leaves out each part that equals its default, and Object then drops a transform that ends up
// empty. The comparison is on the unrounded value, so a tiny nonzero offset is still written, as
// zeros.
Json Transform(vec3 position, vec3 euler, vec3 scale) {
    Json t = Json::object();
    if (position != vec3(0)) t["position"] = Vec(position);
    if (euler != vec3(0)) t["euler"] = Vec(euler);
    if (scale != vec3(1)) t["scale"] = Vec(scale);
    return t;
}

// The ordered JSON type keeps keys in the order they are set here. This function's name hides the
// struct of the same name within the unnamed namespace, which is why the code below spells the
// type houses::Object.
Json Object(const std::string& id, const std::string& name, const std::string& parent, Json transform,
            Json components, bool active = true) {
    Json o;
    o["id"] = id;
    o["name"] = name;
    if (!active) o["active"] = false;
    if (!parent.empty()) o["parent"] = parent;
    if (!transform.empty()) o["transform"] = std::move(transform);
    o["components"] = std::move(components);
    return o;
}

Json Renderer(const Piece& p, const std::string& material) {
    return Json::array({Json{
        {"type", "MeshRenderer"},
        {"fields", Json{{"mesh", p.mesh}, {"materials", Json::array({Asset("Materials/" + material)})}}}}});
}

// Adds one object per piece, with the piece's index at the end of its id. A nonempty `material`
// replaces each piece's own, which is how the outline copy is made.
void Pieces(Json& objects, const std::vector<Piece>& pieces, const std::string& prefix,
            const std::string& parent, bool low, const std::string& suffix = "",
            const std::string& material = "") {
    int i = 0;
    for (const Piece& p : pieces) {
        // The index advances before the low-detail skip, so a piece has the same id in both
        // templates: if the second of three is dropped, the low twin holds 0 and 2.
        const std::string id = prefix + std::to_string(i++);
        if (low && !p.keepInLow) continue;
        objects.push_back(Object(id, p.name + suffix, parent, Transform(p.position, p.euler, p.scale),
                                 Renderer(p, material.empty() ? p.material : material)));
    }
}

// Used both for the template's references and for the files Write emits, so the two can't drift
// apart. Object names must be unique in a house, and choice names in an object, or two choices
// share one path.
std::string ChoicePath(const House& h, const houses::Object& o, const Choice& c) {
    return "Customizations/" + h.name + "/" + o.name + "_" + c.name;
}

Json Skinner() {
    return Json::array(
        {Json{{"type", "GroupGlobalSkinner"}, {"fields", Json{{"initializeSkinnersArrayOnAwake", true}}}}});
}

// Emits the house first, then the facades, the customizable objects, and last the props and
// upgrades. References are plain strings, so they may name objects added further down. The low
// twin skips views, outlines, shells and animators, and never refers to them.
std::string Template(const House& h, bool low) {
    Json objects = Json::array();
    Json facades = Json::array(), statics = Json::array(), upgrades = Json::array();
    for (const Facade& f : h.facades) facades.push_back(Ref(f.id + "/Facade"));
    if (!low)
        for (const Group& g : h.props) statics.push_back(Ref(g.id));
    for (const Group& g : h.upgrades) upgrades.push_back(Ref(g.id));
    objects.push_back(Object("house", low ? h.name + "_Low" : h.name, "", Json::object(),
                             Json::array({Json{{"type", "House"},
                                               {"fields", Json{{"facades", facades},
                                                               {"spawnedStaticObjectsByScale", statics},
                                                               {"facadeTransitionDuration", 1.5},
                                                               {"upgrades", upgrades}}}}})));
    for (size_t fi = 0; fi < h.facades.size(); ++fi) {
        const Facade& f = h.facades[fi];
        Json list = Json::array();
        for (const houses::Object& o : h.objects)
            if (size_t(o.facade) == fi) list.push_back(Ref(o.id + "/CustomizableObject"));
        // Turns the facade's outward yaw into the building's rotation: 180 (front) gives 0, 0
        // (back) gives 180, and the sides keep 90 and -90. All four equal 180 minus the yaw, up to
        // a full turn.
        const float turn = f.yaw == 180 ? 0.f : f.yaw == 0 ? 180.f : f.yaw;
        objects.push_back(
            Object(f.id, f.name, "house", Json::object(),
                   Json::array({Json{{"type", "Facade"},
                                     {"fields", Json{{"customizableObjects", list},
                                                     {"targetBuildingRotation", Vec({0, turn, 0})}}}}})));
    }
    for (const houses::Object& o : h.objects) {
        Json choices = Json::array();
        for (const Choice& c : o.choices) choices.push_back(Asset(ChoicePath(h, o, c)));
        Json fields{{"customizations", choices},
                    {"groupSkinner", Ref(o.id + "_pieces/GroupGlobalSkinner")},
                    {"displayName", o.display}};
        if (!low) {
            fields["objectZCamera"] = Ref(o.id + "_view/ZCameraView");
            fields["OutlineGO"] = Ref(o.id + "_outline");
            // Under the same condition as the "_b" object added below; if the two differed, the
            // field would refer to an object that isn't there.
            if (!o.shell.empty()) fields["groupBSkinner"] = Ref(o.id + "_b/GroupGlobalSkinner");
        }
        Json components = Json::array({Json{{"type", "CustomizableObject"}, {"fields", fields}}});
        if (!low)
            components.push_back(
                Json{{"type", "Animator"},
                     {"fields", Json{{"controller", Asset(o.sweep ? "Animations/CustomizableSweep"
                                                                  : "Animations/Customizable")}}}});
        objects.push_back(Object(o.id, o.name, h.facades[size_t(o.facade)].id,
                                 Transform(o.anchor, vec3(0), vec3(1)), components));
        objects.push_back(Object(o.id + "_pieces", "Pieces", o.id, Json::object(), Skinner()));
        Pieces(objects, o.pieces, o.id + "_p", o.id + "_pieces", low);
        // The extras hang from the object itself and not from "Pieces", which keeps them outside
        // the group whose skinner the choices use.
        Pieces(objects, o.extras, o.id + "_x", o.id, low);
        if (low) continue;
        if (!o.shell.empty()) {
            objects.push_back(Object(o.id + "_b", "PiecesB", o.id, Json::object(), Skinner(), false));
            Pieces(objects, o.shell, o.id + "_b", o.id + "_b", false);
        }
        objects.push_back(
            Object(o.id + "_outline", "Outline", o.id, Json::object(),
                   Json::array({Json{{"type", "OutlinableLerpColor"},
                                     {"fields", Json{{"color1", Json::array({1, 0.84, 0.12, 1})},
                                                     {"color2", Json::array({1, 1, 1, 1})},
                                                     {"speed", 0.6}}}}}),
                   false));
        // Copies only the skinned pieces, at the same poses, so the outline covers what a choice
        // paints and not the extras. Its parent starts inactive, and the copies with it.
        Pieces(objects, o.pieces, o.id + "_o", o.id + "_outline", false, "Outline", "Outline");
        const float yaw = h.facades[size_t(o.facade)].yaw;
        objects.push_back(
            Object(o.id + "_view", "View", o.id,
                   Transform(o.viewPosition - o.anchor, {-10, yaw, 0}, {o.viewWidth, o.viewWidth, 1}),
                   Json::array({Json{{"type", "ZCameraView"}}})));
    }
    // Props wait to be spawned (the low twin shows them at once); upgrades wait to be bought.
    for (const std::vector<Group>* list : {&h.props, &h.upgrades})
        for (const Group& g : *list) {
            // The list's address tells props from upgrades: upgrades start inactive in both
            // templates, props only in the full one.
            const bool active = low && list == &h.props;
            objects.push_back(Object(g.id, g.name, "house", Transform(g.position, vec3(0), vec3(1)),
                                     Json::array(), active));
            Pieces(objects, g.pieces, g.id + "_", g.id, low);
        }
    Json root{{"objects", objects}};
    std::string text = root.dump(1);
    text += "\n";
    return text;
}

// The choice icon that shows a texture under a tint, as the content generator draws it.
std::string LookIcon(const std::string& texture, vec3 tint) {
    // Clamping first keeps each channel to two hex digits, so the six digits and the terminator
    // fit the buffer. Clapboard under (0.62, 0.74, 0.88) gives 158, 189 and 224, hence
    // "UI/Looks/Clapboard_9EBDE0".
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", byte(tint.x), byte(tint.y), byte(tint.z));
    return "UI/Looks/" + texture + "_" + hex;
}

// A Color choice names no asset, since PaintColor is what it applies; the other kinds write
// PaintColor beside their material or texture.
std::string ChoiceText(const Choice& c) {
    Json fields;
    switch (c.kind) {
        case Kind::Color:
            fields["customizationType"] = "Color";
            break;
        case Kind::Material:
            fields["customizationType"] = "Material";
            fields["Material"] = Asset(c.asset);
            break;
        case Kind::Texture:
            fields["customizationType"] = "Texture";
            fields["Texture"] = Asset(c.asset);
            break;
    }
    if (!c.icon.empty()) fields["Icon"] = Asset(LookIcon(c.icon, c.iconTint));
    fields["PaintColor"] = Color(c.paint);
    fields["Value"] = c.value;
    fields["Price"] = c.price;
    return Json{{"type", "Customization"}, {"fields", fields}}.dump() + "\n";
}

}  // namespace

// Appends to `out` without clearing it, so several houses can share one list. Price and PlaceViews
// must have filled the model before this, as their results are copied out as they stand.
void Write(const House& house, std::vector<File>& out) {
    out.push_back({"Houses/" + house.name + ".json", Template(house, false)});
    out.push_back({"Houses/" + house.name + "_Low.json", Template(house, true)});
    for (const houses::Object& o : house.objects)
        for (const Choice& c : o.choices) out.push_back({ChoicePath(house, o, c) + ".json", ChoiceText(c)});
}

// Depends on no house, so one call per run is enough; a second call on the same list would add the
// same paths again.
void WriteSharedMaterials(std::vector<File>& out) {
    for (const SharedMaterial& m : SharedMaterials()) {
        Json fields{{"color", Color(m.color)}};
        if (!m.texture.empty()) fields["mainTexture"] = Asset("Textures/" + m.texture);
        fields["shader"] = "lit";
        fields["mainTextureScale"] = Json::array({2, 2});
        out.push_back({"Materials/Gen_" + m.name + ".json",
                       Json{{"type", "Material"}, {"fields", fields}}.dump() + "\n"});
    }
}

}  // namespace houses
