/*
 * Registers RectMask2D, which has no fields to reflect.
 */
#include "platform/ui/rect_mask_2d.h"

namespace engine {

TINTTOWN_COMPONENT(RectMask2D);

void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

}  // namespace engine
