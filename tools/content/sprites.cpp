// UI sprites. Shapes that the scene tints (panels, buttons, frames, the toggles' symbols,
// confetti, sparkles) are white with alpha, so one file serves every color; pictures (the coin,
// the choice icons, the progress tick) carry their own colors.
#include "tools/content/content.h"

namespace content {
namespace {

constexpr Rgba kWhite{1, 1, 1, 1};

// An image drawn from a function of the pixel centre relative to the image centre.
Image Centred(int w, int h, const std::function<Rgba(float x, float y)>& f) {
    Image img(w, h);
    img.Fill([&](int x, int y) { return f(x + 0.5f - w / 2.f, y + 0.5f - h / 2.f); });
    return img;
}
// A white shape given by its signed distance.
Image WhiteShape(int w, int h, const std::function<float(float x, float y)>& distance) {
    return Centred(w, h, [&](float x, float y) { return WithAlpha(kWhite, Cover(distance(x, y))); });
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

// A round button with a darker lower rim, so it reads as raised under any tint.
Image ButtonRound() {
    return Centred(128, 128, [](float x, float y) {
        float d = std::hypot(x, y);
        float rim = Smooth(40, 62, std::hypot(x, y - 8)) * Smooth(0, 30, y);
        return WithAlpha(Shade(kWhite, 1 - 0.25f * rim), Cover(d - 62));
    });
}

// The hint bubble: a rounded box with a tail pointing down from its middle.
Image HintBubble() {
    return WhiteShape(256, 160, [](float x, float y) {
        float box = BoxDistance(x, y + 14, 124, 62, 28);
        float tail = TriangleDistance(x, y, -22, 40, 22, 40, 0, 78);
        return std::min(box, tail);
    });
}

// The progress strip's back: a long pill.
Image ProgressStrip() {
    return WhiteShape(512, 64, [](float x, float y) { return BoxDistance(x, y, 254, 30, 30); });
}
// An open slot on the strip: a ring.
Image ProgressDot() {
    return WhiteShape(64, 64, [](float x, float y) { return std::fabs(std::hypot(x, y) - 24) - 5; });
}
float TickDistance(float x, float y, float scale) {
    return std::min(SegmentDistance(x, y, -14 * scale, 0, -4 * scale, 11 * scale),
                    SegmentDistance(x, y, -4 * scale, 11 * scale, 16 * scale, -12 * scale)) -
           5 * scale;
}
// A bought object on the strip: a green disc with a white tick.
Image ProgressTick() {
    const Rgba green{0.3f, 0.75f, 0.35f, 1};
    return Centred(64, 64, [&](float x, float y) {
        float d = std::hypot(x, y);
        Rgba c = WithAlpha(Shade(green, 1.05f - 0.2f * Clamp01((y + 29) / 58)), Cover(d - 29));
        return Over(c, kWhite, Cover(TickDistance(x, y, 1)));
    });
}
Image Check() {
    return WhiteShape(128, 128, [](float x, float y) { return TickDistance(x, y, 2.6f); });
}

// A confetti piece: a short ribbon whose band of light reads as a twist when it spins.
Image Confetti() {
    return Centred(32, 20, [](float x, float y) {
        float twist = 0.75f + 0.25f * std::cos((x + y * 0.6f) / 14 * kPi);
        return WithAlpha(Shade(kWhite, twist), Cover(BoxDistance(x, y, 15, 9, 3)));
    });
}

// A sparkle: a four-pointed star with a soft glow around it.
Image Sparkle() {
    return Centred(64, 64, [](float x, float y) {
        float ax = std::fabs(x), ay = std::fabs(y);
        // |x|^p + |y|^p = r^p with p < 1 gives the thin-armed star.
        float star = std::pow(ax / 31, 0.6f) + std::pow(ay / 31, 0.6f);
        float core = Clamp01((1 - star) * 10);
        float glow = Clamp01(1 - std::hypot(x, y) / 24);
        return WithAlpha(kWhite, std::max(core, glow * glow * 0.6f));
    });
}
Image Glow() {
    return Centred(64, 64, [](float x, float y) {
        float t = Clamp01(1 - std::hypot(x, y) / 31);
        return WithAlpha(kWhite, t * t);
    });
}

// A gold five-pointed star for the level-complete screen.
Image Star() {
    const Rgba gold{1.0f, 0.8f, 0.2f, 1}, edge{0.85f, 0.55f, 0.1f, 1};
    // Five points at radius 60 and the valleys between them at 25, the first point straight up.
    std::vector<float> outline;
    for (int k = 0; k < 10; ++k) {
        float a = -kPi / 2 + k * kPi / 5, r = k % 2 ? 25.f : 60.f;
        outline.push_back(r * std::cos(a));
        outline.push_back(r * std::sin(a) + 4);
    }
    return Centred(128, 128, [&](float x, float y) {
        float d = PolygonDistance(x, y, outline);
        Rgba c = Mix(gold, edge, Smooth(-8, -2, d));
        c = Mix(c, Rgba{1, 0.97f, 0.75f, 1}, Clamp01(1 - std::hypot(x + 10, y + 12) / 22) * 0.7f);
        return WithAlpha(c, Cover(d));
    });
}

// ---- Symbols of the toggles and buttons (white) ----

float SpeakerDistance(float x, float y) {
    return PolygonDistance(x, y, {-40, -15, -24, -15, 0, -38, 0, 38, -24, 15, -40, 15});
}
Image SoundOn() {
    return WhiteShape(128, 128, [](float x, float y) {
        float d = SpeakerDistance(x, y);
        for (float r : {18.f, 34.f}) {
            float arc = std::fabs(std::hypot(x - 4, y) - r) - 4;
            arc = std::max(arc, -(x - 8));                  // the right half only
            arc = std::max(arc, std::fabs(y) - r * 0.75f);  // clipped top and bottom
            d = std::min(d, arc);
        }
        return d;
    });
}
float CrossDistance(float x, float y, float cx, float cy, float r) {
    return std::min(SegmentDistance(x, y, cx - r, cy - r, cx + r, cy + r),
                    SegmentDistance(x, y, cx - r, cy + r, cx + r, cy - r)) -
           5;
}
Image SoundOff() {
    return WhiteShape(128, 128, [](float x, float y) {
        return std::min(SpeakerDistance(x, y), CrossDistance(x, y, 28, 0, 14));
    });
}
float NoteDistance(float x, float y) {
    float head1 = std::hypot((x + 22) * 0.8f, y - 30) - 13;
    float head2 = std::hypot((x - 26) * 0.8f, y - 22) - 13;
    float stem1 = BoxDistance(x + 11, y + 4, 4, 34, 0);
    float stem2 = BoxDistance(x - 37, y + 12, 4, 34, 0);
    float beam = std::max(std::fabs((y + 38) + (x - 13) * 0.17f) - 8, std::fabs(x - 13) - 28);
    return std::min({head1, head2, stem1, stem2, beam});
}
Image MusicOn() {
    return WhiteShape(128, 128, NoteDistance);
}
Image MusicOff() {
    return WhiteShape(128, 128, [](float x, float y) {
        float slash = SegmentDistance(x, y, -44, -44, 44, 44) - 6;
        // A gap around the slash keeps it readable over the note.
        float gap = SegmentDistance(x, y, -44, -44, 44, 44) - 12;
        return std::min(std::max(NoteDistance(x, y), -gap), slash);
    });
}
Image Home() {
    return WhiteShape(128, 128, [](float x, float y) {
        float roof = TriangleDistance(x, y, -50, -4, 50, -4, 0, -48);
        float body = BoxDistance(x, y - 22, 36, 28, 3);
        float door = BoxDistance(x, y - 34, 10, 17, 2);
        return std::max(std::min(roof, body), -door);
    });
}
Image Back() {
    return WhiteShape(128, 128, [](float x, float y) {
        float head = TriangleDistance(x, y, -46, 0, -8, -38, -8, 38);
        float shaft = BoxDistance(x - 16, y, 30, 13, 2);
        return std::min(head, shaft);
    });
}
Image Upgrade() {
    return WhiteShape(128, 128, [](float x, float y) {
        float head = TriangleDistance(x, y, 0, -48, -40, -6, 40, -6);
        float shaft = BoxDistance(x, y - 20, 15, 30, 2);
        return std::min(head, shaft);
    });
}

// ---- Choice icons (colored) ----

// A painter's palette with four blobs of paint: the icon of a paint choice.
Image IconPaint() {
    const Rgba wood{0.82f, 0.62f, 0.4f, 1};
    const Rgba blobs[4] = {
        {0.9f, 0.25f, 0.2f, 1}, {0.2f, 0.55f, 0.9f, 1}, {0.98f, 0.82f, 0.2f, 1}, {0.3f, 0.75f, 0.35f, 1}};
    const float at[4][2] = {{-26, -18}, {2, -30}, {28, -14}, {24, 16}};
    return Centred(128, 128, [&](float x, float y) {
        float board = std::hypot(x / 1.1f, y / 0.92f) - 52;
        float hole = std::hypot(x + 18, y - 24) - 11;
        float d = std::max(board, -hole);
        Rgba c = WithAlpha(Shade(wood, 1.05f - 0.25f * Clamp01((y + 50) / 100)), Cover(d));
        for (int i = 0; i < 4; ++i) {
            float b = std::hypot(x - at[i][0], y - at[i][1]) - 11;
            c = Over(c, Shade(blobs[i], 1.1f - 0.3f * Clamp01((y - at[i][1] + 11) / 22)), Cover(b) * c.a);
        }
        return c;
    });
}
// A glossy sphere: the icon of a material choice.
Image IconMaterial() {
    const Rgba base{0.45f, 0.55f, 0.7f, 1};
    return Centred(128, 128, [&](float x, float y) {
        float d = std::hypot(x, y);
        float lit = Clamp01(1 - std::hypot(x + 18, y + 20) / 80);
        Rgba c = Shade(base, 0.45f + 0.8f * lit);
        c = Mix(c, kWhite, std::pow(Clamp01(1 - std::hypot(x + 20, y + 22) / 16), 2.f) * 0.9f);
        return WithAlpha(c, Cover(d - 56));
    });
}
// A swatch of a texture in a rounded square with a white border and a soft bevel.
Image Swatch(const Image& texture) {
    const int s = 128;
    Image img(s, s);
    img.Fill([&](int x, int y) {
        float outer = RoundedRect(x + 0.5f, y + 0.5f, s, s, 22);
        float inner = RoundedRect(x + 0.5f - 8, y + 0.5f - 8, s - 16, s - 16, 15);
        Rgba t = texture.At(x % texture.width(), y % texture.height());
        float bevel = 1.08f - 0.16f * (float(x + y) / (2 * s));
        Rgba c = Mix(Rgba{0.97f, 0.97f, 0.97f, 1}, Shade(t, bevel), inner);
        return WithAlpha(c, outer);
    });
    return img;
}
// The generic texture icon: four squares of brick and wood.
Image IconTexture(const Image& a, const Image& b) {
    Image mixed(128, 128);
    mixed.Fill([&](int x, int y) { return ((x / 64) + (y / 64)) % 2 ? b.At(x, y) : a.At(x, y); });
    return Swatch(mixed);
}

using Make = std::function<Image()>;

}  // namespace

void AddSprites(std::vector<ContentFile>& files) {
    const std::vector<std::pair<std::string, Make>> sprites = {
        {"Panel", [] { return Rounded(256, 256, 40); }},
        {"Button", [] { return Rounded(384, 128, 56); }},
        {"Popup", [] { return Rounded(400, 300, 44); }},
        {"SlotFrame",
         [] {
             return SlotFrame({0.9f, 0.9f, 0.92f, 1}, 8);
         }},
        {"SlotFrameSelected",
         [] {
             return SlotFrame({1.0f, 0.76f, 0.12f, 1}, 16);
         }},
        {"Coin", Coin},
        {"Circle", [] { return Circle(64); }},
        {"Arrow", Arrow},
        {"ButtonRound", ButtonRound},
        {"HintBubble", HintBubble},
        {"ProgressStrip", ProgressStrip},
        {"ProgressDot", ProgressDot},
        {"ProgressTick", ProgressTick},
        {"Check", Check},
        {"Confetti", Confetti},
        {"Sparkle", Sparkle},
        {"Glow", Glow},
        {"Star", Star},
        {"SoundOn", SoundOn},
        {"SoundOff", SoundOff},
        {"MusicOn", MusicOn},
        {"MusicOff", MusicOff},
        {"Home", Home},
        {"Back", Back},
        {"Upgrade", Upgrade},
        {"IconPaint", IconPaint},
        {"IconMaterial", IconMaterial},
    };
    for (const auto& [name, make] : sprites)
        files.push_back({"UI/" + name + ".png", [make = make] { return make().Png(); }});

    auto textures = SurfaceTextures();
    auto find = [&](const std::string& name) {
        for (auto& [n, make] : textures)
            if (n == name) return make;
        return Make{};
    };
    files.push_back({"UI/IconTexture.png", [brick = find("Brick"), wood = find("Wood")] {
                         return IconTexture(brick(), wood()).Png();
                     }});
    for (auto& [name, make] : textures)
        files.push_back({"UI/Icon_" + name + ".png", [make = make] { return Swatch(make()).Png(); }});
}

}  // namespace content
