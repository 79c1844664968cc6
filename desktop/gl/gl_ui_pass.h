// GlUiPass: draws the UI draw list over the 3D view, in its order: images as sprite or plain
// color quads (filled and aspect-kept ones through ui_geometry), text labels laid out in their
// rectangles with the font face of their style at their size on screen (font size x the
// label's scale, so canvas scaling and panel animations size text too), each cut to its
// RectMask2D clip. Batches runs of items that share a texture and clip; items wholly off the
// screen are left out.
#pragma once
#include <vector>

#include "desktop/gl/gl_sprite_batch.h"
#include "desktop/text/text_layout.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_draw_list.h"

namespace desktop {

class FontSet;
class GlProgram;

class GlUiPass {
  public:
    void Draw(const std::vector<engine::UiDrawItem>& items, int screenWidth, int screenHeight,
              GlProgram& spriteProgram, GlSpriteBatch& batch, GlResources& resources, const FontSet* fonts,
              int* drawCalls);

    // The label's alignment as layout terms.
    static void Alignment(engine::TextAnchor anchor, HAlign& h, VAlign& v);

  private:
    void AddImage(const engine::UiDrawItem& item, GlSpriteBatch& batch, GlResources& resources);
    void AddText(const engine::UiDrawItem& item, const engine::Rect& screen, GlSpriteBatch& batch,
                 GlResources& resources, const FontSet& fonts);

    std::vector<SpriteVertex> triangles;
    std::vector<TextQuad> quads;
};

}  // namespace desktop
