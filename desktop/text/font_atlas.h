// FontAtlas: one TrueType face (read with stb_truetype) and its glyphs baked into coverage
// bitmaps (one byte per pixel), one bake per size step. Sizes are snapped to a short ladder of
// steps (about 10% apart) and the caller scales the bake's metrics to the size it asked for,
// so resizing the window never bakes more than a few dozen atlases. Covers printable ASCII,
// Latin-1 and a few punctuation marks; other characters draw as '?'.
// Owns the font file's bytes and the bakes; CPU only (the renderer uploads `pixels`).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box from the pen on the baseline, pixels, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v from the atlas's first row
    float advance = 0;
};

struct FontBake {
    int pixelSize = 0;  // the size step this bake holds: pixels per em, as UI font sizes count
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // coverage, width * height, first row = v 0
    float ascent = 0;             // above the baseline, pixels
    float descent = 0;            // below the baseline, pixels, negative
    float lineGap = 0;
    std::map<uint32_t, Glyph> glyphs;
    uint32_t serial = 0;  // unique per bake, for the renderer's texture cache

    // The glyph for a code point; '?' for one not baked.
    const Glyph& Find(uint32_t codepoint) const;
    float lineHeight() const { return ascent - descent + lineGap; }
};

class FontAtlas {
  public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads a .ttf file; false with the reason in `why`.
    bool Load(const std::string& path, std::string* why);
    bool loaded() const { return !fontBytes.empty(); }
    const std::string& path() const { return fontPath; }

    // The bake for text of `pixelSize` pixels per em (baked on first use); none when not loaded.
    const FontBake* BakeFor(float pixelSize);
    // The size step used for a size: the smallest step at or above it, within 8..256.
    static int SizeStep(float pixelSize);
    size_t bakeCount() const { return bakes.size(); }

    // A font file of that name (e.g. "DejaVuSans.ttf", from fonts-dejavu-core) in the usual
    // font folders; empty with the reason in `why` when there is none.
    static std::string FindFont(const std::string& fileName, std::string* why);

  private:
    struct Face;
    std::unique_ptr<FontBake> Bake(int pixelSize) const;

    std::string fontPath;
    std::vector<uint8_t> fontBytes;
    std::unique_ptr<Face> face;
    std::map<int, std::unique_ptr<FontBake>> bakes;
};

}  // namespace desktop
