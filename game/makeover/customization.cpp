#include "game/makeover/customization.h"

#include "platform/core/number_text.h"
#include "platform/data/data_asset.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

// The list is static so its backing array outlives the call (a returned braced list would dangle).

void Customization::Reflect(engine::RecordBuilder<Customization>& r) {
    r.Field("customizationType", &Customization::customizationType)
        .Field("Icon", &Customization::Icon)
        .Field("PaintColor", &Customization::PaintColor)
        .Field("Material", &Customization::Material)
        .Field("Texture", &Customization::Texture)
        .Field("Value", &Customization::Value)
        .Field("Price", &Customization::Price);
}

TINTTOWN_DATA_ASSET(Customization);

void Customization::CheckLoaded(engine::LoadContext& ctx) {
    // A material or texture choice without its asset would show nothing when bought; the
    // skinner would only say so at the moment the player taps it.
    if (customizationType == CustomizationType::Material && !Material) {
        engine::LocationScope at(ctx, "Material");
        ctx.Error("a Material choice needs a material");
    } else if (customizationType == CustomizationType::Texture && !Texture) {
        engine::LocationScope at(ctx, "Texture");
        ctx.Error("a Texture choice needs a texture");
    }
    if (Price >= 0) return;
    engine::LocationScope at(ctx, "Price");
    ctx.Error("a price cannot be negative (" + engine::ToText(Price) + "); read as 0");
    Price = 0;
}
