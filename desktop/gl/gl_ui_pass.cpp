/*
 * Walks the draw list in order, so later items paint over earlier ones, and turns each visible
 * item into triangles for the shared sprite batch. Images go through BuildImageTriangles and
 * labels through LayoutText, with the two member vectors as scratch space cleared per item. The
 * batch draws only at its End, so the GL state set at the start of Draw has to hold until then.
 */
#include "desktop/gl/gl_ui_pass.h"

#include <cmath>

#include "desktop/gl/gl_api.h"
#include "desktop/gl/gl_program.h"
#include "desktop/gl/ui_geometry.h"
#include "desktop/text/font_set.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace desktop {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

void GlUiPass::Alignment(engine::TextAnchor anchor, HAlign& h, VAlign& v) {
    // Relies on the anchors being numbered row by row from the top left: 5 gives column 5 % 3 = 2,
    // right, and row 5 / 3 = 1, middle.
    const int a = int(anchor);
    h = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
    v = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
}

void GlUiPass::Draw(const std::vector<engine::UiDrawItem>& items, int screenWidth, int screenHeight,
                    GlProgram& spriteProgram, GlSpriteBatch& batch, GlResources& resources,
                    const FontSet* fonts, int* drawCalls) {
    if (items.empty() || screenWidth < 1 || screenHeight < 1) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Quads wind clockwise (bottom left, top left, top right), which GL counts as back faces by
    // default, and a mirrored transform flips that, so culling must be off.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 stores 0.5 + 0.5 x 0.5 =
    // 0.75, where the color factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, with the origin at the bottom left as the scissor rectangles expect.
    const engine::Mat4 pixels = glm::ortho(0.f, float(screenWidth), 0.f, float(screenHeight), -1.f, 1.f);
    batch.Begin(spriteProgram, resources, pixels, drawCalls);
    const engine::Rect screen(0, 0, float(screenWidth), float(screenHeight));
    for (const engine::UiDrawItem& item : items) {
        if (item.color.a <= 0.f || !item.graphic) continue;
        // What cannot reach the screen adds no triangles and no texture or clip change, so a
        // long street's labels cost what is on screen.
        if (item.clipped && !item.clipRect.Overlaps(screen)) continue;
        // Labels are not tested against the screen by their rectangle here, because their lines
        // may spill out of it; AddText does its own tests. A graphic that is neither text nor
        // image draws nothing.
        if (dynamic_cast<const engine::Text*>(item.graphic.get())) {
            if (fonts && fonts->loaded()) AddText(item, screen, batch, resources, *fonts);
        } else if (dynamic_cast<const engine::Image*>(item.graphic.get())) {
            // An image's triangles stay inside its corners.
            if (!item.screenRect.Overlaps(screen)) continue;
            batch.SetClip(item.clipped, item.clipRect);
            AddImage(item, batch, resources);
        }
    }
    // Must run before blending is switched off, as the gathered triangles are drawn here.
    batch.End();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlUiPass::AddImage(const engine::UiDrawItem& item, GlSpriteBatch& batch, GlResources& resources) {
    const auto* image = static_cast<const engine::Image*>(item.graphic.get());
    ImageShape shape;
    shape.corners = item.corners;
    shape.color = item.color;
    shape.type = image->type;
    shape.fillMethod = image->fillMethod;
    shape.fillOrigin = image->fillOrigin;
    shape.fillAmount = image->fillAmount();
    // White times the item color gives a plain colored quad when there is no sprite texture.
    unsigned texture = resources.whiteTexture();
    if (const engine::Sprite* sprite = image->sprite.get(); sprite && sprite->texture()) {
        texture = resources.TextureFor(sprite->texture());
        shape.uvMin = sprite->uvMin();
        shape.uvMax = sprite->uvMax();
        // A 64 x 32 sprite gives 2. Without a usable height the aspect stays 0, which stretches
        // the image over its rectangle.
        if (image->preserveAspect && sprite->rect().height > 0)
            shape.spriteAspect = sprite->rect().width / sprite->rect().height;
    }
    triangles.clear();
    BuildImageTriangles(shape, triangles);
    batch.SetTexture(texture, SamplerKind::Clamp);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        batch.Triangle(triangles[i], triangles[i + 1], triangles[i + 2]);
}

void GlUiPass::AddText(const engine::UiDrawItem& item, const engine::Rect& screen, GlSpriteBatch& batch,
                       GlResources& resources, const FontSet& fonts) {
    const auto* label = static_cast<const engine::Text*>(item.graphic.get());
    if (label->text.empty() || label->fontSize <= 0) return;
    FontAtlas* face = fonts.For(label->fontStyle);
    // Font sizes are canvas units; the label's world scale holds the canvas factor and any
    // animation scale above it.
    const float scale = std::abs(label->gameObject().transform().lossyScale().y);
    // Font size 20 at world scale 1.5 is laid out at 30 pixels. The absolute value keeps a
    // mirrored label's size positive, and a zero scale falls back to the canvas scale.
    const float pixelSize = float(label->fontSize) * (scale > 0 ? scale : item.canvasScale);
    if (!face || pixelSize < 1.f) return;
    // Lines wrap inside the label's width (glyphs may overhang it a little) but may overflow
    // its height, so the cheap test before the layout is the sideways one.
    const float overhang = pixelSize;
    if (item.screenRect.x - overhang >= screen.xMax() || item.screenRect.xMax() + overhang <= screen.x)
        return;
    const FontBake* bake = face->BakeFor(pixelSize);
    if (!bake) return;
    TextStyle style;
    style.size = pixelSize;
    style.lineSpacing = label->lineSpacing;
    Alignment(label->alignment, style.hAlign, style.vAlign);
    quads.clear();
    engine::Rect lines = LayoutText(*bake, label->text, item.screenRect, style, quads);
    // The laid-out block can be taller than the label, so the final screen test uses its real
    // bounds, widened by one font size on each side for glyphs that reach past them.
    lines = engine::Rect(lines.x - overhang, lines.y - overhang, lines.width + 2 * overhang,
                         lines.height + 2 * overhang);
    if (quads.empty() || !lines.Overlaps(screen)) return;
    // Set only once the label is known to be drawn, so a skipped one does not break the current
    // run.
    batch.SetClip(item.clipped, item.clipRect);
    batch.SetTexture(resources.FontTexture(*bake), SamplerKind::ClampNoMip);
    const Vec4 c(item.color);
    for (const TextQuad& q : quads) {
        // Each glyph is an upright rectangle spanned by min and max; its other two corners mix
        // their coordinates, and the uv corners are mixed the same way.
        batch.Quad({Vec3(q.min, 0), q.uvMin, c}, {Vec3(q.min.x, q.max.y, 0), Vec2(q.uvMin.x, q.uvMax.y), c},
                   {Vec3(q.max, 0), q.uvMax, c}, {Vec3(q.max.x, q.min.y, 0), Vec2(q.uvMax.x, q.uvMin.y), c});
    }
}

}  // namespace desktop
