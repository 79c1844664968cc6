// Material: how a surface looks: a shader look ("lit", "unlit", "outline"; a back end draws an
// unknown look as "lit"), a main color, a main texture (the property "_MainTex") and further
// named textures, colors and numbers. Loaded from JSON data assets,
//   {"type": "Material", "fields": {"color": "#C04030", "mainTexture": {"asset": "Textures/Brick"},
//    "shader": "lit", "textures": [{"name": "_DetailTex", "texture": {"asset": "Textures/Noise"}}]}}
// and shared read-only; renderers change only their own instances (Renderer::materials), which
// are copies keeping the asset's name so skin checks by name keep working.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/field_codec.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/texture.h"

namespace engine {

struct MaterialTexture {
    std::string name;
    std::shared_ptr<Texture> texture;
    static void Reflect(RecordBuilder<MaterialTexture>& r);
};

struct MaterialColor {
    std::string name;
    Color value = kWhite;
    static void Reflect(RecordBuilder<MaterialColor>& r);
};

struct MaterialFloat {
    std::string name;
    float value = 0;
    static void Reflect(RecordBuilder<MaterialFloat>& r);
};

class Material : public Asset {
  public:
    static constexpr std::string_view kMainTex = "_MainTex";
    static constexpr std::string_view kColor = "_Color";

    Material() = default;
    Material(std::string name, Color color, std::string shader = "lit");

    Color color = kWhite;
    std::shared_ptr<Texture> mainTexture;
    std::string shader = "lit";
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    std::vector<MaterialTexture> textures;  // named textures other than "_MainTex"
    std::vector<MaterialColor> colors;      // named colors other than "_Color"
    std::vector<MaterialFloat> floats;

    // "_MainTex" is mainTexture; another name is added on first set.
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    // "_Color" is color.
    void SetColor(std::string_view property, Color value);
    void SetColor(Color value) { color = value; }
    Color GetColor(std::string_view property) const;  // white when unknown
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0) const;
    bool HasProperty(std::string_view property) const;

    // A copy for one renderer's own use; `owner` is that renderer (see Renderer::materials).
    std::shared_ptr<Material> Instance(ObjectId owner) const;
    ObjectId instanceOwner() const { return owner; }

    static void Reflect(RecordBuilder<Material>& r);
    // The looks a back end draws; a loaded file naming another is reported and drawn as "lit".
    static bool KnownShader(std::string_view look);
    void CheckLoaded(LoadContext& ctx);

  private:
    ObjectId owner;  // none for an asset shared by many renderers
};

}  // namespace engine
