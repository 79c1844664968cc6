/*
 * Stores a surface's look and resolves its properties by name. "_MainTex" and "_Color" lead
 * straight to their own fields; other names are searched for in separate lists of textures, colors
 * and floats, which the setters extend when a name is new. Materials read from data have their
 * shader checked by CheckLoaded, and Instance makes the copies that may be changed for one owner.
 */
#include "platform/render/material.h"

#include "platform/data/data_asset.h"

namespace engine {

TINTTOWN_DATA_ASSET(Material);

void MaterialTexture::Reflect(RecordBuilder<MaterialTexture>& r) {
    r.Field("name", &MaterialTexture::name).Field("texture", &MaterialTexture::texture);
}
void MaterialColor::Reflect(RecordBuilder<MaterialColor>& r) {
    r.Field("name", &MaterialColor::name).Field("value", &MaterialColor::value);
}
void MaterialFloat::Reflect(RecordBuilder<MaterialFloat>& r) {
    r.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
}

void Material::Reflect(RecordBuilder<Material>& r) {
    r.Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("shader", &Material::shader)
        .Field("mainTextureScale", &Material::mainTextureScale)
        .Field("mainTextureOffset", &Material::mainTextureOffset)
        .Field("textures", &Material::textures)
        .Field("colors", &Material::colors)
        .Field("floats", &Material::floats);
}

// Names are compared exactly, so "Lit" is unknown. A look added here also belongs in the message
// in CheckLoaded.
bool Material::KnownShader(std::string_view look) {
    return look == "lit" || look == "unlit" || look == "outline" || look == "transparent";
}

void Material::CheckLoaded(LoadContext& ctx) {
    if (KnownShader(shader)) return;
    LocationScope at(ctx, "shader");
    ctx.Error("unknown shader \"" + shader +
              "\" (known: lit, unlit, outline, transparent); drawn as \"lit\"");
    // Replaced only after the message has quoted the unknown name; from here on the material reads
    // as "lit".
    shader = "lit";
}

// The shader text is stored unchecked. The name is a member of the base class, so it is assigned
// in the body rather than in the initializer list.
Material::Material(std::string n, Color c, std::string s) : color(c), shader(std::move(s)) {
    name = std::move(n);
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    // The main texture never enters the list, so code reading mainTexture directly and code asking
    // by name see the same one.
    if (property == kMainTex) {
        mainTexture = std::move(texture);
        return;
    }
    for (auto& t : textures)
        if (t.name == property) {
            t.texture = std::move(texture);
            return;
        }
    // A null texture is stored like any other, so the name then counts as present in HasProperty.
    textures.push_back({std::string(property), std::move(texture)});
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (property == kMainTex) return mainTexture;
    for (auto& t : textures)
        if (t.name == property) return t.texture;
    // Null can mean an unknown name or a property set to no texture; HasProperty tells them apart.
    return nullptr;
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == kColor) {
        color = value;
        return;
    }
    for (auto& c : colors)
        if (c.name == property) {
            c.value = value;
            return;
        }
    colors.push_back({std::string(property), value});
}

Color Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    for (auto& c : colors)
        if (c.name == property) return c.value;
    return kWhite;
}

void Material::SetFloat(std::string_view property, float value) {
    // Numbers have no reserved names and their own list, so a float may share its name with a
    // color or texture without replacing it.
    for (auto& f : floats)
        if (f.name == property) {
            f.value = value;
            return;
        }
    floats.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property, float fallback) const {
    for (auto& f : floats)
        if (f.name == property) return f.value;
    return fallback;
}

bool Material::HasProperty(std::string_view property) const {
    // These two are fields of every material, so they count as present even when mainTexture is
    // null.
    if (property == kMainTex || property == kColor) return true;
    for (auto& t : textures)
        if (t.name == property) return true;
    for (auto& c : colors)
        if (c.name == property) return true;
    for (auto& f : floats)
        if (f.name == property) return true;
    return false;
}

std::shared_ptr<Material> Material::Instance(ObjectId instanceFor) const {
    // The property lists are copied, so setting a property on the copy leaves this material alone;
    // the textures themselves stay shared through their pointers.
    auto copy = std::make_shared<Material>(*this);
    copy->owner = instanceFor;
    return copy;
}

}  // namespace engine
