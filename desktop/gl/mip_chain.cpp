/*
 * Shrinks an RGBA8 image to half size with a 2 x 2 box filter, clamping source coordinates so that
 * a side of 1 texel needs no case of its own.
 */
#include "desktop/gl/mip_chain.h"

#include <algorithm>

namespace desktop {

void HalveRgba(const uint8_t* src, int w, int h, std::vector<uint8_t>& out, int& outW, int& outH) {
    outW = std::max(1, w / 2);
    outH = std::max(1, h / 2);
    out.resize(size_t(outW) * size_t(outH) * 4);
    for (int y = 0; y < outH; ++y) {
        // With h = 1, y1 clamps from 1 to 0 and the one row counts twice.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < outW; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const uint8_t* a = src + (size_t(y0) * size_t(w) + size_t(x0)) * 4;
            const uint8_t* b = src + (size_t(y0) * size_t(w) + size_t(x1)) * 4;
            const uint8_t* c = src + (size_t(y1) * size_t(w) + size_t(x0)) * 4;
            const uint8_t* d = src + (size_t(y1) * size_t(w) + size_t(x1)) * 4;
            uint8_t* o = out.data() + (size_t(y) * size_t(outW) + size_t(x)) * 4;
            // The sum is an int: four 255s plus 2 give 1022 / 4 = 255.
            for (int k = 0; k < 4; ++k) o[k] = uint8_t((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
}

}  // namespace desktop
