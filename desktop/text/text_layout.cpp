/*
 * Turns UTF-8 text into positioned glyph quads inside a box, with y pointing up. LayoutText
 * decodes the bytes, breaks the code points into measured lines, places the block by its
 * alignment, then walks a pen along each baseline and appends quads to the caller's list.
 * Advances, metrics and glyph boxes are scaled from the bake's size step to the wanted size by one
 * factor, so measuring and drawing agree.
 */
#include "desktop/text/text_layout.h"

#include <algorithm>

namespace desktop {

using engine::Rect;
using engine::Vec2;

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A bad sequence costs one byte, not its announced length, so decoding can pick up again
        // at the next valid character.
        if (extra < 0 || i + size_t(extra) >= text.size()) {  // a stray or cut-off sequence
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shifted mask leaves the lead byte's payload bits: E2 82 AC starts as 2, grows to
        // 0x82, then to 0x20AC, the euro sign.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((n >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

namespace {

struct Line {
    size_t begin, end;  // code point range, end exclusive, trailing spaces dropped
    float width;
};

float Advance(const FontBake& bake, uint32_t cp, float scale) {
    return bake.Find(cp).advance * scale;
}

// Breaks code points into lines: at '\n', and at spaces (or anywhere) to fit maxWidth.
std::vector<Line> BreakLines(const FontBake& bake, const std::vector<uint32_t>& cps, float scale, bool wrap,
                             float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    // `<=` lets an empty text, or one ending in '\n', yield a last empty line, so at least one
    // line comes back.
    while (start <= cps.size()) {
        float width = 0;
        size_t i = start;
        size_t lastSpace = std::string_view::npos;
        float widthAtSpace = 0;
        bool broke = false;
        for (; i < cps.size() && cps[i] != '\n'; ++i) {
            float a = Advance(bake, cps[i], scale);
            if (cps[i] == ' ') {
                lastSpace = i;
                widthAtSpace = width;
            }
            // With advances of 10 and a maxWidth of 40, "aa bb" overflows at the last b: the line
            // ends at the space with width 20 and the next one starts at "bb". `i > start` lets
            // the first character of a line stay even when it is too wide, without which a very
            // narrow box would loop forever. Spaces may hang over the edge.
            if (wrap && width + a > maxWidth + 0.01f && i > start && cps[i] != ' ') {
                if (lastSpace != std::string_view::npos) {
                    lines.push_back({start, lastSpace, widthAtSpace});
                    start = lastSpace + 1;
                } else {
                    lines.push_back({start, i, width});
                    start = i;
                }
                broke = true;
                break;
            }
            width += a;
        }
        if (broke) continue;
        // Trailing spaces leave the width as well, so centred and right-aligned lines are placed
        // by their visible end.
        size_t end = i;
        while (end > start && cps[end - 1] == ' ') width -= Advance(bake, cps[--end], scale);
        lines.push_back({start, end, width});
        if (i >= cps.size()) break;
        start = i + 1;  // past the '\n'
    }
    return lines;
}

}  // namespace

// Expects a single line: nothing is broken here, and a '\n' would count as the '?' it falls back
// to.
float MeasureLine(const FontBake& bake, std::string_view text, float size) {
    if (bake.pixelSize <= 0) return 0;
    float scale = size / float(bake.pixelSize);
    float w = 0;
    for (uint32_t cp : DecodeUtf8(text)) w += Advance(bake, cp, scale);
    return w;
}

Rect LayoutText(const FontBake& bake, std::string_view text, const Rect& box, const TextStyle& style,
                std::vector<TextQuad>& out) {
    if (text.empty() || bake.pixelSize <= 0 || !(style.size > 0)) return Rect();
    const float scale = style.size / float(bake.pixelSize);
    std::vector<uint32_t> cps = DecodeUtf8(text);
    // Carriage returns of Windows line ends show nothing; a tab is a space.
    std::erase(cps, uint32_t('\r'));
    // Done before breaking, so a tab is also a place to wrap.
    std::replace(cps.begin(), cps.end(), uint32_t('\t'), uint32_t(' '));
    const std::vector<Line> lines = BreakLines(bake, cps, scale, style.wrap, box.width);

    const float ascent = bake.ascent * scale;
    const float descent = bake.descent * scale;
    const float step = bake.lineHeight() * scale * style.lineSpacing;
    // BreakLines gives at least one line, so the subtraction cannot wrap around. Two lines with
    // ascent 12, descent -4 and step 16 make 32; centred in a box of height 100 at y = 0, top is
    // 66 and the baselines are 54 and 38.
    const float blockHeight = (ascent - descent) + step * float(lines.size() - 1);
    float top = box.yMax();
    if (style.vAlign == VAlign::Middle) top = box.y + (box.height + blockHeight) * 0.5f;
    if (style.vAlign == VAlign::Bottom) top = box.y + blockHeight;

    Rect bounds;
    bool any = false;
    float baseline = top - ascent;
    for (const Line& line : lines) {
        float x = box.x;
        if (style.hAlign == HAlign::Center) x = box.x + (box.width - line.width) * 0.5f;
        if (style.hAlign == HAlign::Right) x = box.xMax() - line.width;
        if (line.end > line.begin) {
            Rect lr(x, baseline + descent, line.width, ascent - descent);
            // The first non-empty line sets the bounds by itself; merging it with the default Rect
            // would count that as text.
            bounds =
                any ? Rect::MinMax(glm::min(bounds.min(), lr.min()), glm::max(bounds.max(), lr.max())) : lr;
            any = true;
        }
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = bake.Find(cps[i]);
            // A glyph without area, such as a space, moves the pen but adds no quad.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                TextQuad q;
                q.min = Vec2(x + g.x0 * scale, baseline + g.y0 * scale);
                q.max = Vec2(x + g.x1 * scale, baseline + g.y1 * scale);
                // v0 belongs to the glyph's bottom edge and is the larger v, so uvMin goes with
                // the min corner and does not hold the smaller v.
                q.uvMin = Vec2(g.u0, g.v0);
                q.uvMax = Vec2(g.u1, g.v1);
                out.push_back(q);
            }
            x += g.advance * scale;
        }
        baseline -= step;
    }
    return bounds;
}

}  // namespace desktop
