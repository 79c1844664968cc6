/*
 * Names the box's center and size fields for the component's reflection.
 */
#include "platform/render/cull_group.h"

namespace engine {

TINTTOWN_COMPONENT(CullGroup);

void CullGroup::Reflect(TypeBuilder<CullGroup>& t) {
    t.Field("center", &CullGroup::center).Field("size", &CullGroup::size);
}

}  // namespace engine
