// FrameLook: a fingerprint of what a frame shows, for telling frames that only play idle loops
// from frames where something happens. It covers the camera, every mesh drawn (mesh, range,
// material, placement, the material's color and texture), world text, live particles and every
// UI item (place, color, clipping, its text or sprite and fill). The colors of outline materials
// are left out: the selected object's outline pulses for as long as it is selected, and that
// pulse alone does not keep the window at its full rate.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/render_list.h"
#include "platform/ui/ui_draw_list.h"

namespace desktop {

uint64_t FrameLook(const engine::RenderFrame& frame, const std::vector<engine::UiDrawItem>& ui);

}  // namespace desktop
