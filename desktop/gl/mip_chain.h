// The mip levels of an RGBA8 image, made on the CPU: a driver's own mipmap generation may have to
// build and compile a blit shader first (Mesa's software rasterizer spends some 80 ms on it at
// the first texture), which lands in the window's start-up. Plain arithmetic, no GL.
#pragma once
#include <cstdint>
#include <vector>

namespace desktop {

// The next level of a w x h image (rows tightly packed, 4 bytes a texel): max(1, w / 2) x
// max(1, h / 2), each texel the rounded average of the 2 x 2 block it covers (of the one row or
// column there is when a side is 1 texel). An odd last row or column is left out, as halving the
// size leaves it no texel of its own.
void HalveRgba(const uint8_t* src, int w, int h, std::vector<uint8_t>& out, int& outW, int& outH);

}  // namespace desktop
