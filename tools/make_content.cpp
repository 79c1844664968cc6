// make_content: writes the game's generated art into the resource folder — the surface
// textures the customizations name (Textures/), the UI sprites (UI/) and the short synthesized
// sounds (Sounds/). The output is deterministic (a fixed hash instead of a random source), so
// running it again rewrites the same bytes; the files are committed and the game never needs
// this step. Usage: make_content <resource root>. Exits 1 when a file cannot be written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

constexpr float kPi = 3.14159265f;

struct Rgba {
    float r, g, b, a;
};

Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Rgba Shade(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A stable hash of integer coordinates to 0..1: the same pattern on every run and machine.
float Hash(int x, int y, int seed = 0) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

// Smooth value noise that tiles with `period` cells.
float Noise(float x, float y, int period, int seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

class Image {
  public:
    Image(int w, int h) : w(w), h(h), px(size_t(w) * h, Rgba{0, 0, 0, 0}) {}
    int width() const { return w; }
    int height() const { return h; }
    // (x, y) from the top left, as the PNG stores rows.
    void Fill(const std::function<Rgba(int x, int y)>& f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = f(x, y);
    }
    bool Write(const fs::path& file) const {
        std::vector<uint8_t> bytes(px.size() * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            const Rgba& c = px[i];
            bytes[i * 4 + 0] = uint8_t(std::lround(Clamp01(c.r) * 255));
            bytes[i * 4 + 1] = uint8_t(std::lround(Clamp01(c.g) * 255));
            bytes[i * 4 + 2] = uint8_t(std::lround(Clamp01(c.b) * 255));
            bytes[i * 4 + 3] = uint8_t(std::lround(Clamp01(c.a) * 255));
        }
        return stbi_write_png(file.string().c_str(), w, h, 4, bytes.data(), w * 4) != 0;
    }

  private:
    int w, h;
    std::vector<Rgba> px;
};

// ---- Surface textures (128 x 128, tiling) ----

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
    Image img(128, 128);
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
    Image img(128, 128);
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
    Image img(128, 128);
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
    Image img(128, 128);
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
    Image img(128, 128);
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
    Image img(128, 128);
    const Rgba straw{0.84f, 0.7f, 0.4f, 1}, dry{0.62f, 0.48f, 0.24f, 1};
    img.Fill([&](int x, int y) {
        float strands = Noise(x / 1.5f, y / 24.f, 85, 10);
        float bands = 0.5f + 0.5f * std::sin(y / 128.f * 2 * kPi * 4);
        return Mix(dry, straw, Clamp01(0.25f + 0.6f * strands + 0.2f * bands));
    });
    return img;
}

Image Plaster() {
    Image img(128, 128);
    const Rgba base{0.95f, 0.92f, 0.85f, 1};
    img.Fill([&](int x, int y) {
        float n = 0.6f * Noise(x / 10.f, y / 10.f, 13, 11) + 0.4f * Noise(x / 3.f, y / 3.f, 43, 12);
        return Shade(base, 0.9f + 0.12f * n);
    });
    return img;
}

// ---- UI sprites (white where the Image color tints them) ----

// Coverage of a rounded rectangle of size w x h, corner radius r, at pixel centre (x, y).
float RoundedRect(float x, float y, float w, float h, float r) {
    float qx = std::fabs(x - w / 2) - (w / 2 - r), qy = std::fabs(y - h / 2) - (h / 2 - r);
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
    return Clamp01(0.5f - outside);
}

Image Rounded(int w, int h, float r) {
    Image img(w, h);
    img.Fill([&](int x, int y) {
        return Rgba{1, 1, 1, RoundedRect(x + 0.5f, y + 0.5f, float(w), float(h), r)};
    });
    return img;
}

// A rounded square ring: `thickness` pixels of `ring` color, clear inside so the swatch shows.
Image SlotFrame(Rgba ring, float thickness) {
    const int s = 128;
    Image img(s, s);
    img.Fill([&](int x, int y) {
        float outer = RoundedRect(x + 0.5f, y + 0.5f, s, s, 22);
        float inner = RoundedRect(x + 0.5f - thickness, y + 0.5f - thickness, s - 2 * thickness,
                                  s - 2 * thickness, std::max(4.f, 22 - thickness));
        Rgba c = ring;
        c.a = outer * (1 - inner);
        return c;
    });
    return img;
}

Image Coin() {
    const int s = 128;
    Image img(s, s);
    const Rgba rim{0.86f, 0.6f, 0.1f, 1}, face{1.0f, 0.82f, 0.22f, 1}, shine{1.0f, 0.95f, 0.7f, 1};
    img.Fill([&](int x, int y) {
        float dx = x + 0.5f - s / 2.f, dy = y + 0.5f - s / 2.f, d = std::hypot(dx, dy);
        float alpha = Clamp01(s / 2.f - 2 - d + 0.5f);
        Rgba c = Mix(rim, face, Smooth(48, 46, d));
        // An embossed star in the middle.
        float a = std::atan2(dy, dx), star = 22 + 10 * std::cos(5 * a);
        c = Mix(c, rim, Clamp01(star - d + 0.5f) * 0.8f);
        c = Mix(c, shine, Clamp01(1 - std::hypot(dx + 20, dy + 22) / 14) * 0.8f);
        c.a = alpha;
        return c;
    });
    return img;
}

Image Circle(int s) {
    Image img(s, s);
    img.Fill([&](int x, int y) {
        float d = std::hypot(x + 0.5f - s / 2.f, y + 0.5f - s / 2.f);
        return Rgba{1, 1, 1, Clamp01(s / 2.f - 1 - d + 0.5f)};
    });
    return img;
}

// A downward arrow for the tutorial hint.
Image Arrow() {
    const int s = 128;
    Image img(s, s);
    img.Fill([&](int x, int y) {
        float cx = x + 0.5f - s / 2.f, cy = y + 0.5f;
        float shaft = (std::fabs(cx) < 16 && cy > 8 && cy < 72) ? 1.f : 0.f;
        float head = (cy >= 64 && cy < 120 && std::fabs(cx) < (120 - cy) * 0.9f) ? 1.f : 0.f;
        return Rgba{1, 1, 1, std::max(shaft, head)};
    });
    return img;
}

// ---- Sounds (22050 Hz, mono, 16-bit PCM) ----

constexpr int kRate = 22050;

bool WriteWav(const fs::path& file, const std::vector<float>& samples) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4), u32(36 + dataBytes), out.write("WAVE", 4);
    out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    out.write("data", 4), u32(dataBytes);
    for (float s : samples) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32000))));
    return bool(out);
}

struct Note {
    float start, length, freq, gain;
};

// Sine notes with a few harmonics, a 5 ms attack and an exponential decay.
std::vector<float> Synth(float seconds, const std::vector<Note>& notes, float decay, float brightness) {
    std::vector<float> s(size_t(seconds * kRate), 0.f);
    for (const Note& n : notes) {
        size_t from = size_t(n.start * kRate), count = size_t(n.length * kRate);
        for (size_t i = 0; i < count && from + i < s.size(); ++i) {
            float t = float(i) / kRate;
            float env =
                std::min(1.f, t / 0.005f) * std::exp(-t * decay) * std::min(1.f, (n.length - t) / 0.01f);
            float w = std::sin(2 * kPi * n.freq * t) + brightness * 0.5f * std::sin(4 * kPi * n.freq * t) +
                      brightness * 0.25f * std::sin(6 * kPi * n.freq * t);
            s[from + i] += n.gain * env * w;
        }
    }
    return s;
}

std::vector<float> Tap() {
    return Synth(0.08f, {{0, 0.08f, 1400, 0.5f}}, 60, 0.3f);
}
std::vector<float> Pop() {
    std::vector<float> s(size_t(0.12f * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate, f = 300 + 900 * t / 0.12f;
        s[i] = 0.45f * std::sin(2 * kPi * f * t) * std::exp(-t * 30) * std::min(1.f, t / 0.003f);
    }
    return s;
}
std::vector<float> CoinSound() {
    return Synth(0.22f, {{0, 0.07f, 988, 0.35f}, {0.06f, 0.16f, 1319, 0.35f}}, 18, 0.6f);
}
std::vector<float> Buy() {
    return Synth(0.42f, {{0, 0.12f, 784, 0.3f}, {0.09f, 0.33f, 1175, 0.3f}, {0.09f, 0.33f, 1568, 0.12f}}, 9,
                 0.5f);
}
std::vector<float> LevelComplete() {
    return Synth(1.1f,
                 {{0, 0.3f, 523, 0.28f},
                  {0.15f, 0.3f, 659, 0.28f},
                  {0.3f, 0.3f, 784, 0.28f},
                  {0.45f, 0.65f, 1047, 0.3f},
                  {0.45f, 0.65f, 784, 0.15f}},
                 4, 0.4f);
}
std::vector<float> Whoosh() {
    std::vector<float> s(size_t(0.35f * kRate));
    float lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate, env = std::sin(kPi * t / 0.35f);
        float white = Hash(int(i), 7, 13) * 2 - 1;
        lp += (white - lp) * (0.05f + 0.25f * env);  // the filter opens towards the middle
        s[i] = 0.5f * env * lp;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_content <resource root>\n");
        return 2;
    }
    const fs::path root = argv[1];
    int failures = 0;
    auto dir = [&](const char* name) {
        std::error_code ec;
        fs::create_directories(root / name, ec);
        return root / name;
    };
    auto image = [&](const fs::path& file, const Image& img) {
        if (img.Write(file)) return;
        std::fprintf(stderr, "make_content: cannot write %s\n", file.string().c_str());
        ++failures;
    };
    auto sound = [&](const fs::path& file, const std::vector<float>& samples) {
        if (WriteWav(file, samples)) return;
        std::fprintf(stderr, "make_content: cannot write %s\n", file.string().c_str());
        ++failures;
    };

    const fs::path textures = dir("Textures");
    image(textures / "Brick.png", Brick());
    image(textures / "Wood.png", Wood());
    image(textures / "Stone.png", Stone());
    image(textures / "Tiles.png", Tiles());
    image(textures / "Shingles.png", Shingles());
    image(textures / "Thatch.png", Thatch());
    image(textures / "Plaster.png", Plaster());

    const fs::path ui = dir("UI");
    image(ui / "Panel.png", Rounded(256, 256, 40));
    image(ui / "Button.png", Rounded(384, 128, 56));
    image(ui / "Popup.png", Rounded(400, 300, 44));
    image(ui / "SlotFrame.png", SlotFrame({0.9f, 0.9f, 0.92f, 1}, 8));
    image(ui / "SlotFrameSelected.png", SlotFrame({1.0f, 0.76f, 0.12f, 1}, 16));
    image(ui / "Coin.png", Coin());
    image(ui / "Circle.png", Circle(64));
    image(ui / "Arrow.png", Arrow());

    const fs::path sounds = dir("Sounds");
    sound(sounds / "Tap.wav", Tap());
    sound(sounds / "Pop.wav", Pop());
    sound(sounds / "Coin.wav", CoinSound());
    sound(sounds / "Buy.wav", Buy());
    sound(sounds / "LevelComplete.wav", LevelComplete());
    sound(sounds / "Whoosh.wav", Whoosh());

    if (failures) return 1;
    std::printf("make_content: wrote textures, UI sprites and sounds under %s\n", root.string().c_str());
    return 0;
}
