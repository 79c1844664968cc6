/*
 * Registers Text and binds its label settings by name on top of Graphic's own, with EnumNames
 * supplying the names of the two enum types.
 */
#include "platform/ui/text_label.h"

namespace engine {

TINTTOWN_COMPONENT(Text);

std::initializer_list<const char*> EnumNames(TextAnchor) {
    // In the enumerators' order, so a position matches a value: index 4 is MiddleCenter in both.
    static const std::initializer_list<const char*> names{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};  // static: the list must outlive the call
    return names;
}
std::initializer_list<const char*> EnumNames(FontStyle) {
    static const std::initializer_list<const char*> names{
        "Normal", "Bold", "Italic", "BoldAndItalic"};  // static: the list must outlive the call
    return names;
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("fontStyle", &Text::fontStyle)
        .Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace engine
