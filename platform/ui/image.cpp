/*
 * Exposes the image's fields to reflection and guards the setter for the fill fraction.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/render/sprite.h"

namespace engine {

TINTTOWN_COMPONENT(Image);

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fill)
        .Field("preserveAspect", &Image::preserveAspect);
}

void Image::SetFillAmount(float amount) {
    // NaN is caught before the clamp, because range comparisons with it are false; 1.4 is stored
    // as 1.
    if (std::isnan(amount)) return Fail(*this, "fillAmount: not a number, kept at the old value");
    fill = Clamp01(amount);
}

}  // namespace engine
