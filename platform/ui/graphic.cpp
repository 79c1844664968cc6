/*
 * Finds a graphic's place in the UI through the RectTransform on its object; both lookups give
 * null when the owner or that component is absent.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

TINTTOWN_COMPONENT(Graphic);

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return hasOwner() ? gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rootCanvas() : nullptr;
}

}  // namespace engine
