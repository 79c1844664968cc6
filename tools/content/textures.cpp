// Surface textures, 128 x 128 and tiling in both directions, so that a face of any size repeats
// them without a seam. Noise scales divide 128 by their period for the same reason.
#include "tools/content/content.h"

namespace content {
namespace {

constexpr int kSize = 128;

// Running-bond courses: `rows` courses of `perRow` units, every other course shifted by half a unit.
struct Course {
    int unit, row;
    float u, v;  // 0..1 inside the unit
};
Course CourseAt(int x, int y, int size, int rows, int perRow) {
    int rowH = size / rows, unitW = size / perRow;
    int row = y / rowH;
    int shifted = x + (row % 2) * unitW / 2;
    int unit = (shifted / unitW) % perRow;
    return {unit, row, float(shifted % unitW) / unitW, float(y % rowH) / rowH};
}

Image Brick() {
    Image img(kSize, kSize);
    const Rgba mortar{0.82f, 0.79f, 0.74f, 1}, brick{0.70f, 0.30f, 0.22f, 1};
    img.Fill([&](int x, int y) {
        Course c = CourseAt(x, y, 128, 8, 4);
        float edge = std::min({c.u, 1 - c.u, c.v * 0.5f, (1 - c.v) * 0.5f});
        float k = 0.85f + 0.3f * Hash(c.unit, c.row, 1) + 0.08f * (Noise(x / 8.f, y / 8.f, 16, 2) - 0.5f);
        return Mix(mortar, Shade(brick, k), Smooth(0.02f, 0.05f, edge));
    });
    return img;
}

Image Wood() {
    Image img(kSize, kSize);
    const Rgba light{0.78f, 0.58f, 0.36f, 1}, dark{0.55f, 0.36f, 0.2f, 1};
    img.Fill([&](int x, int y) {
        int plank = y / 32;
        float v = float(y % 32) / 32;
        float grain =
            0.5f + 0.5f * std::sin((x / 128.f) * 2 * kPi * 3 + Noise(x / 16.f, y / 4.f, 8, plank + 3) * 6);
        Rgba c = Mix(dark, light, 0.35f + 0.5f * grain * (0.8f + 0.2f * Hash(plank, 0, 4)));
        float gap = Smooth(0.0f, 0.06f, std::min(v, 1 - v));
        return Mix(Shade(dark, 0.55f), c, gap);
    });
    return img;
}

Image Stone() {
    Image img(kSize, kSize);
    const Rgba mortar{0.62f, 0.6f, 0.56f, 1}, stone{0.66f, 0.66f, 0.64f, 1};
    img.Fill([&](int x, int y) {
        Course c = CourseAt(x, y, 128, 4, 2);
        float edge = std::min({c.u * 2, (1 - c.u) * 2, c.v, 1 - c.v});
        float k = 0.8f + 0.35f * Hash(c.unit, c.row, 5) + 0.15f * (Noise(x / 6.f, y / 6.f, 21, 6) - 0.5f);
        Rgba s = Shade(Mix(stone, Rgba{0.72f, 0.68f, 0.58f, 1}, Hash(c.unit, c.row, 7)), k);
        return Mix(Shade(mortar, 0.8f), s, Smooth(0.03f, 0.08f, edge));
    });
    return img;
}

Image Tiles() {
    Image img(kSize, kSize);
    const Rgba clay{0.78f, 0.36f, 0.2f, 1};
    img.Fill([&](int x, int y) {
        // Scalloped rows: each tile's lower edge is a half circle; the row below shows in the gaps.
        int row = y / 16, unitW = 16;
        int shifted = x + (row % 2) * unitW / 2;
        float u = float(shifted % unitW) / unitW - 0.5f, v = float(y % 16) / 16;
        float round = std::sqrt(u * u * 4 + v * v * 0.6f);
        float lit = 1.1f - 0.35f * v - 0.25f * std::fabs(u);
        Rgba c = Shade(clay, lit * (0.9f + 0.2f * Hash(shifted / unitW, row, 8)));
        return Mix(c, Shade(clay, 0.45f), Smooth(0.9f, 1.0f, round));
    });
    return img;
}

Image Shingles() {
    Image img(kSize, kSize);
    const Rgba slate{0.34f, 0.38f, 0.46f, 1};
    img.Fill([&](int x, int y) {
        Course c = CourseAt(x, y, 128, 8, 5);
        float edge = std::min({c.u * 3, (1 - c.u) * 3, 1 - c.v});
        float k = (0.8f + 0.35f * Hash(c.unit, c.row, 9)) * (1.05f - 0.3f * c.v);
        return Mix(Shade(slate, 0.5f), Shade(slate, k), Smooth(0.02f, 0.1f, edge));
    });
    return img;
}

Image Thatch() {
    Image img(kSize, kSize);
    const Rgba straw{0.84f, 0.7f, 0.4f, 1}, dry{0.62f, 0.48f, 0.24f, 1};
    img.Fill([&](int x, int y) {
        float strands = Noise(x / 1.5f, y / 24.f, 85, 10);
        float bands = 0.5f + 0.5f * std::sin(y / 128.f * 2 * kPi * 4);
        return Mix(dry, straw, Clamp01(0.25f + 0.6f * strands + 0.2f * bands));
    });
    return img;
}

Image Plaster() {
    Image img(kSize, kSize);
    const Rgba base{0.95f, 0.92f, 0.85f, 1};
    img.Fill([&](int x, int y) {
        float n = 0.6f * Noise(x / 10.f, y / 10.f, 13, 11) + 0.4f * Noise(x / 3.f, y / 3.f, 43, 12);
        return Shade(base, 0.9f + 0.12f * n);
    });
    return img;
}

// Narrow boards with butt joints, weathered grey-brown.
Image Planks() {
    Image img(kSize, kSize);
    const Rgba light{0.74f, 0.62f, 0.48f, 1}, dark{0.48f, 0.38f, 0.28f, 1};
    img.Fill([&](int x, int y) {
        const int boardH = 16;
        int board = y / boardH;
        float v = float(y % boardH) / boardH;
        // One joint per board at a hashed place, so the joints of neighbours never line up.
        int along = (x - int(Hash(board, 0, 21) * 128) + kSize) % kSize;
        float du = float(std::min(along, kSize - along)) / 2.f;
        float grain = Noise(x / 32.f, y / 2.f, 4, 22 + board) * 0.6f + Noise(x / 4.f, y / 1.f, 32, 23) * 0.4f;
        float tone = 0.85f + 0.25f * Hash(board, 0, 24);
        Rgba c = Shade(Mix(dark, light, 0.3f + 0.6f * grain), tone);
        float gap = Smooth(0.0f, 0.09f, std::min(v, 1 - v)) * Smooth(0.0f, 1.0f, du);
        return Mix(Shade(dark, 0.45f), c, gap);
    });
    return img;
}

// Lap siding: boards overlap downwards, so each shows a lit top and a shadow under its edge.
Image Clapboard() {
    Image img(kSize, kSize);
    const Rgba paint{0.93f, 0.93f, 0.9f, 1};
    img.Fill([&](int x, int y) {
        const int boardH = 16;
        int board = y / boardH;
        float v = float(y % boardH) / boardH;
        float lit = 1.02f - 0.14f * v;
        float shadow = 1 - 0.45f * Smooth(0.86f, 1.0f, v);
        float wear = 0.97f + 0.05f * Noise(x / 16.f, y / 4.f, 8, 30 + board);
        return Shade(paint, lit * shadow * wear);
    });
    return img;
}

// Rough render with a few pits, warm ochre.
Image Stucco() {
    Image img(kSize, kSize);
    const Rgba base{0.93f, 0.8f, 0.6f, 1};
    img.Fill([&](int x, int y) {
        float n = 0.5f * Noise(x / 16.f, y / 16.f, 8, 40) + 0.3f * Noise(x / 4.f, y / 4.f, 32, 41) +
                  0.2f * Noise(x / 1.f, y / 1.f, 128, 42);
        float pit = Hash(x, y, 43) > 0.985f ? 0.82f : 1.f;
        return Shade(base, (0.84f + 0.22f * n) * pit);
    });
    return img;
}

// Dark split slates, tall and staggered, each with its own tint and cut lower corners.
Image Slate() {
    Image img(kSize, kSize);
    const Rgba blue{0.3f, 0.33f, 0.38f, 1}, green{0.32f, 0.36f, 0.34f, 1};
    img.Fill([&](int x, int y) {
        const int rowH = 32;
        int row = y / rowH;
        float v = float(y % rowH) / rowH;
        int shifted = (x + (row % 2) * 16) % kSize;
        int unit = shifted / 32;
        float u = float(shifted % 32) / 32;
        // The lower corners are cut off, as split slates are.
        float corner = std::min(u, 1 - u) * 2.2f + (1 - v) * 1.6f;
        float edge = std::min({u * 6, (1 - u) * 6, 1 - v, corner - 0.4f});
        Rgba c = Mix(blue, green, Hash(row, unit, 51));
        float k = (0.8f + 0.4f * Hash(row, unit, 52)) * (1.08f - 0.25f * v) *
                  (0.94f + 0.12f * Noise(x / 8.f, y / 2.f, 16, 53));
        return Mix(Shade(c, 0.4f), Shade(c, k), Smooth(0.02f, 0.12f, edge));
    });
    return img;
}

// Cobbles: rounded stones around hashed points of a tiling cell grid, set in dark sand.
Image Cobble() {
    Image img(kSize, kSize);
    const int cells = 8, cell = kSize / cells;
    const Rgba sand{0.42f, 0.38f, 0.32f, 1}, stone{0.66f, 0.63f, 0.58f, 1};
    img.Fill([&](int x, int y) {
        float px = (x + 0.5f) / cell, py = (y + 0.5f) / cell;
        int cx = int(px), cy = int(py);
        float d1 = 9, d2 = 9;
        int best = 0;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                int gx = cx + i, gy = cy + j;
                int wx = (gx % cells + cells) % cells, wy = (gy % cells + cells) % cells;
                float sx = gx + 0.25f + 0.5f * Hash(wx, wy, 60), sy = gy + 0.25f + 0.5f * Hash(wx, wy, 61);
                float d = std::hypot(px - sx, py - sy);
                if (d < d1)
                    d2 = d1, d1 = d, best = wy * cells + wx;
                else if (d < d2)
                    d2 = d;
            }
        float edge = d2 - d1;  // 0 on the border between two stones
        float dome = 1.1f - 0.5f * d1;
        Rgba c = Shade(Mix(stone, Rgba{0.7f, 0.6f, 0.5f, 1}, Hash(best, 0, 62) * 0.6f),
                       dome * (0.85f + 0.25f * Hash(best, 1, 63)));
        return Mix(sand, c, Smooth(0.06f, 0.16f, edge));
    });
    return img;
}

// Stacked round logs of a cabin or barn: each log lit across its middle, dark in the seams.
Image Logs() {
    Image img(kSize, kSize);
    const Rgba light{0.7f, 0.5f, 0.3f, 1}, dark{0.42f, 0.28f, 0.16f, 1};
    img.Fill([&](int x, int y) {
        const int logH = 32;
        int log = y / logH;
        float v = float(y % logH) / logH * 2 - 1;  // -1 top, 1 bottom
        float round = std::sqrt(std::max(0.f, 1 - v * v));
        float grain = Noise(x / 32.f, y / 4.f, 4, 70 + log) * 0.7f + Noise(x / 2.f, y / 8.f, 16, 71) * 0.3f;
        Rgba c = Mix(dark, light, 0.25f + 0.65f * grain);
        return Shade(c, (0.45f + 0.65f * round) * (0.9f + 0.2f * Hash(log, 0, 72)));
    });
    return img;
}

// Corrugated metal sheet: vertical ridges with a little rust.
Image Corrugated() {
    Image img(kSize, kSize);
    const Rgba metal{0.7f, 0.73f, 0.75f, 1}, rust{0.55f, 0.32f, 0.18f, 1};
    img.Fill([&](int x, int y) {
        float ridge = 0.5f + 0.5f * std::sin((x + 0.5f) / kSize * 2 * kPi * 8);
        float spots = Smooth(0.62f, 0.8f,
                             Noise(x / 8.f, y / 8.f, 16, 80) * 0.7f + Noise(x / 2.f, y / 2.f, 64, 81) * 0.3f);
        Rgba c = Mix(metal, rust, spots * 0.7f);
        return Shade(c, 0.7f + 0.4f * ridge);
    });
    return img;
}

}  // namespace

std::vector<std::pair<std::string, std::function<Image()>>> SurfaceTextures() {
    return {{"Brick", Brick},         {"Wood", Wood},
            {"Stone", Stone},         {"Tiles", Tiles},
            {"Shingles", Shingles},   {"Thatch", Thatch},
            {"Plaster", Plaster},     {"Planks", Planks},
            {"Clapboard", Clapboard}, {"Stucco", Stucco},
            {"Slate", Slate},         {"Cobble", Cobble},
            {"Logs", Logs},           {"Corrugated", Corrugated}};
}

void AddTextures(std::vector<ContentFile>& files) {
    for (auto& [name, make] : SurfaceTextures())
        files.push_back({"Textures/" + name + ".png", [make = make] { return make().Png(); }});
}

}  // namespace content
