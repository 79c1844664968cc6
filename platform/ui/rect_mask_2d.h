// RectMask2D: clips the UI below its object to its own rectangle, for drawing and for the
// pointer. A scroll view's viewport carries one so content scrolled out of view is neither
// drawn nor clicked. Nested masks intersect.
#pragma once
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {

class RectMask2D : public Component {
  public:
    static void Reflect(TypeBuilder<RectMask2D>& t);
};

}  // namespace engine
