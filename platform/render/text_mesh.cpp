/*
 * Lists the label's fields for reflection and gives the alignment values their names.
 */
#include "platform/render/text_mesh.h"

#include "platform/core/game_object.h"

namespace engine {

TINTTOWN_COMPONENT(TextMesh);

// The names follow the order of the enum's values; keep both lists in step when adding an
// alignment.
std::initializer_list<const char*> EnumNames(TextAlignment) {
    static const std::initializer_list<const char*> names{"Left", "Center",
                                                          "Right"};  // must outlive the call
    return names;
}

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    t.Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("size", &TextMesh::size)
        .Field("alignment", &TextMesh::alignment);
}

}  // namespace engine
