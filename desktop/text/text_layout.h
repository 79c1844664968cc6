// Text layout: places the glyphs of a UTF-8 string inside a box, the way a UI label shows it:
// lines broken at '\n' and, when wrapping, at the last space that keeps a line inside the box
// (a word longer than the box is broken between characters); each line aligned left, centred
// or right; the block of lines placed at the top, middle or bottom of the box. Lines are
// lineSpacing times the font's line height apart. A block taller than the box overflows it
// (labels do not clip). Carriage returns are dropped and tabs read as spaces. Pure: glyph
// boxes from a FontBake in, quads out.
#pragma once
#include <string_view>
#include <vector>

#include "desktop/text/font_atlas.h"
#include "platform/core/math.h"
#include "platform/core/rect.h"

namespace desktop {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 40;  // pixels per em
    float lineSpacing = 1;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = true;
};

struct TextQuad {
    engine::Vec2 min, max;      // pixels, y up
    engine::Vec2 uvMin, uvMax;  // atlas coordinates of min and max
};

// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

// Appends the quads of `text` laid out in `box`; returns the bounds of the laid-out lines
// (their pen boxes: ascent to descent, start to advance), empty for empty text.
engine::Rect LayoutText(const FontBake& bake, std::string_view text, const engine::Rect& box,
                        const TextStyle& style, std::vector<TextQuad>& out);

// Width in pixels of one line of text at the style's size (no wrapping).
float MeasureLine(const FontBake& bake, std::string_view text, float size);

}  // namespace desktop
