// Text: a UI label. The desktop renderer lays the text out inside the element's rectangle with
// the given size (in canvas units), alignment and style; the model only holds the values.
#pragma once
#include <array>
#include <string>

#include "platform/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
constexpr auto EnumNames(TextAnchor) {
    return std::to_array<const char*>({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                       "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
}
constexpr auto EnumNames(FontStyle) {
    return std::to_array<const char*>({"Normal", "Bold", "Italic", "BoldAndItalic"});
}

class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.f;

    Text() { color = kBlack; }

    static void Reflect(TypeBuilder<Text>& t);
};

}  // namespace engine
