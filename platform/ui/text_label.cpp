/*
 * Exposes the label's text, size, alignment, style and line spacing to reflection, after the
 * fields described by Graphic.
 */
#include "platform/ui/text_label.h"

namespace engine {

TINTTOWN_COMPONENT(Text);

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("fontStyle", &Text::fontStyle)
        .Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace engine
