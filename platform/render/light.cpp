/*
 * Lists the light's fields under the names reflection knows them by; the rest of its code is
 * inline.
 */
#include "platform/render/light.h"

#include "platform/core/game_object.h"

namespace engine {

TINTTOWN_COMPONENT(Light);

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("ambient", &Light::ambient);
}

}  // namespace engine
