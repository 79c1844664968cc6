/*
 * Hands a label's text, color, size and alignment to the type builder, each under its own string
 * name.
 */
#include "platform/render/text_mesh.h"

#include "platform/core/game_object.h"

namespace engine {

TINTTOWN_COMPONENT(TextMesh);

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    t.Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("size", &TextMesh::size)
        .Field("alignment", &TextMesh::alignment);
}

}  // namespace engine
