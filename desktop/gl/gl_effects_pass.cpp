/*
 * Blends world text and then particles over the 3D scene, both as coloured quads through the
 * shared sprite batch. Draw sets depth and blend state, opens the batch with the camera's
 * matrices, lets the two helpers pick a texture and add quads, then closes the batch and restores
 * depth writes and blending. Corner positions are worked out here in world space, so one
 * view-projection serves every quad.
 */
#include "desktop/gl/gl_effects_pass.h"

#include "desktop/gl/gl_api.h"
#include "desktop/gl/gl_program.h"
#include "desktop/text/font_atlas.h"

namespace desktop {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

void GlEffectsPass::Draw(const engine::RenderFrame& frame, GlProgram& spriteProgram, GlSpriteBatch& batch,
                         GlResources& resources, FontAtlas* font, int* drawCalls) {
    if (!frame.hasCamera || (frame.particles.empty() && frame.texts.empty())) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is weighted by source alpha, but alpha itself is added at full weight: 0.5 over an
    // opaque 1 gives 0.5 + 1 * 0.5 = 1, where weighting it by itself would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch.Begin(spriteProgram, resources, frame.projection * frame.view, drawCalls);
    if (font) AddTexts(frame, batch, resources, *font);
    AddParticles(frame, batch, resources);
    batch.End();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlEffectsPass::AddParticles(const engine::RenderFrame& frame, GlSpriteBatch& batch,
                                 GlResources& resources) {
    // The camera's right and up in world space: the rows of the view's rotation.
    const Vec3 right(frame.view[0][0], frame.view[1][0], frame.view[2][0]);
    const Vec3 up(frame.view[0][1], frame.view[1][1], frame.view[2][1]);
    batch.SetTexture(resources.discTexture(), SamplerKind::Clamp);
    for (const engine::ParticleSystem* system : frame.particles) {
        if (!system) continue;
        for (const engine::Particle& p : system->particles()) {
            if (p.color.a <= 0.f || p.size <= 0.f) continue;
            // Half extents along the camera axes: a particle of size 2 reaches 1 unit each way
            // from its position.
            const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const Vec4 c(p.color);
            batch.Quad({p.position - r - u, Vec2(0, 0), c}, {p.position - r + u, Vec2(0, 1), c},
                       {p.position + r + u, Vec2(1, 1), c}, {p.position + r - u, Vec2(1, 0), c});
        }
    }
}

void GlEffectsPass::AddTexts(const engine::RenderFrame& frame, GlSpriteBatch& batch, GlResources& resources,
                             FontAtlas& font) {
    const FontBake* bake = font.BakeFor(kWorldTextBake);
    // Rules out a zero line height before it divides in k below.
    if (!bake || bake->lineHeight() <= 0) return;
    batch.SetTexture(resources.FontTexture(*bake), SamplerKind::ClampNoMip);
    // Layout size over baked size: for a bake of 32 pixels this is 2, so a 40-pixel line counts as
    // 80 layout units and a label of size 0.5 gets k = 0.5 / 80 = 0.00625.
    const float bakeScale = kWorldTextBake / float(bake->pixelSize);
    for (const engine::TextItem& item : frame.texts) {
        if (!item.text || item.text->size <= 0) continue;
        const engine::TextMesh& t = *item.text;
        TextStyle style;
        style.size = kWorldTextBake;
        style.wrap = false;
        style.vAlign = VAlign::Middle;
        style.hAlign = t.alignment == engine::TextAlignment::Left    ? HAlign::Left
                       : t.alignment == engine::TextAlignment::Right ? HAlign::Right
                                                                     : HAlign::Center;
        quads.clear();
        LayoutText(*bake, t.text, engine::Rect(0, 0, 0, 0), style, quads);
        // Bake pixels to world units: one line is `size` tall.
        const float k = t.size / (bake->lineHeight() * bakeScale);
        const Vec4 c(t.color);
        auto at = [&](Vec2 p) { return Vec3(item.world * Vec4(p.x * k, p.y * k, 0.f, 1.f)); };
        for (const TextQuad& q : quads) {
            batch.Quad({at(q.min), q.uvMin, c}, {at(Vec2(q.min.x, q.max.y)), Vec2(q.uvMin.x, q.uvMax.y), c},
                       {at(q.max), q.uvMax, c}, {at(Vec2(q.max.x, q.min.y)), Vec2(q.uvMax.x, q.uvMin.y), c});
        }
    }
}

}  // namespace desktop
