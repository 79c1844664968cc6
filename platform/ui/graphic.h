// Graphic: base of everything the UI draws (Image, Text): a color and whether it catches the
// pointer (raycastTarget). The draw list and the event system's hit test walk graphics; a
// graphic needs a RectTransform on its object to have a place on screen.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace engine {

class RectTransform;
class Canvas;

class Graphic : public Component {
  public:
    Color color = kWhite;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    static void Reflect(TypeBuilder<Graphic>& t);
};

}  // namespace engine
