#include "desktop/text/font_atlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace desktop {
namespace {

// Size steps about 10% apart: a bake is never scaled by more than that.
constexpr std::array<int, 34> kSteps{8,   9,   10,  11,  12,  13,  14,  16,  18,  20, 22, 24,
                                     27,  30,  33,  36,  40,  45,  50,  56,  63,  70, 80, 90,
                                     100, 112, 125, 140, 160, 180, 200, 225, 240, 256};

// Consecutive code points counted from `first`: {32, 95} covers 32 to 126.
struct CodeRange {
    uint32_t first;
    int count;
};
// ASCII, Latin-1, and the dashes, quotes, bullet, ellipsis and euro sign texts tend to use.
constexpr std::array<CodeRange, 6> kRanges{
    {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 8}, {0x2022, 5}, {0x20AC, 1}}};

// One counter serves all atlases, so bakes of two faces do not share a serial. Numbering starts at
// 1, apart from FontBake's default of 0.
uint32_t NextSerial() {
    static uint32_t serial = 0;
    return ++serial;
}

}  // namespace

struct FontAtlas::Face {
    stbtt_fontinfo info{};
};

// The reference points into this bake, or to a static empty glyph with zero advance when even '?'
// is absent, so callers need no null check.
const Glyph& FontBake::Find(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end()) return it->second;
    static const Glyph none{};
    auto q = glyphs.find('?');
    return q != glyphs.end() ? q->second : none;
}

// Defined here, where Face is complete, because unique_ptr<Face> needs the full type to delete it.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot open font " + path;
        return false;
    }
    // One read of the whole file: a character at a time through the stream took the browser's
    // start-up tens of milliseconds.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        bytes.clear();
    auto f = std::make_unique<Face>();
    int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info, bytes.data(), offset)) {
        if (why) *why = "not a TrueType font: " + path;
        return false;
    }
    fontBytes = std::move(bytes);  // the vector's buffer moves with it, so info's pointer holds
    face = std::move(f);
    fontPath = path;
    bakes.clear();
    return true;
}

int FontAtlas::SizeStep(float pixelSize) {
    // The negated test sends NaN to the smallest step too.
    if (!(pixelSize > 0)) return kSteps.front();
    // 15 gives 16 and 300 ends at 256; the 0.01 slack keeps 16.005 on 16 instead of moving it up
    // to 18.
    for (int s : kSteps)
        if (float(s) >= pixelSize - 0.01f) return s;
    return kSteps.back();
}

const FontBake* FontAtlas::BakeFor(float pixelSize) {
    if (!face) return nullptr;
    int step = SizeStep(pixelSize);
    auto it = bakes.find(step);
    if (it != bakes.end()) return it->second.get();
    auto bake = Bake(step);
    // The bake lives on the heap, so this pointer stays valid when the map takes ownership and
    // later grows.
    const FontBake* raw = bake.get();
    bakes.emplace(step, std::move(bake));
    return raw;
}

std::unique_ptr<FontBake> FontAtlas::Bake(int pixelSize) const {
    auto bake = std::make_unique<FontBake>();
    bake->pixelSize = pixelSize;
    bake->serial = NextSerial();
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, float(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    bake->ascent = ascent * scale;
    bake->descent = descent * scale;
    bake->lineGap = gap * scale;

    int glyphCount = 0;
    for (auto& r : kRanges) glyphCount += r.count;
    // Oversampling sharpens small sizes; big ones do not need it.
    const int over = pixelSize < 36 ? 2 : 1;
    std::vector<stbtt_packedchar> packed(static_cast<size_t>(glyphCount));
    // Start from the smallest power-of-two sheet holding the glyphs' area with room to spare (a
    // square or twice as wide as high), and double its height, then its width, until they fit:
    // no bigger a sheet to clear, bake and upload than needed.
    int width = 64, height = 64;
    const long area = long(glyphCount) * (pixelSize + 2) * (pixelSize * over / 2 + 3);
    auto grow = [&] {
        if (height < width)
            height *= 2;
        else
            width *= 2;
    };
    while (long(width) * height < area) grow();
    for (;; grow()) {
        bake->width = width;
        bake->height = height;
        bake->pixels.resize(size_t(width) * size_t(height));  // PackBegin clears it
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, bake->pixels.data(), width, height, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pc, over, 1);
        std::vector<stbtt_pack_range> ranges;
        int at = 0;
        for (auto& r : kRanges) {
            stbtt_pack_range pr{};
            pr.font_size = STBTT_POINT_SIZE(float(pixelSize));  // pixels per em, not per line
            pr.first_unicode_codepoint_in_range = int(r.first);
            pr.num_chars = r.count;
            pr.chardata_for_range = packed.data() + at;
            at += r.count;
            ranges.push_back(pr);
        }
        int ok = stbtt_PackFontRanges(&pc, fontBytes.data(), 0, ranges.data(), int(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok || (width >= 4096 && height >= 4096)) break;
    }

    int at = 0;
    for (auto& r : kRanges) {
        for (int i = 0; i < r.count; ++i, ++at) {
            const stbtt_packedchar& p = packed[size_t(at)];
            Glyph g;
            // stb measures y down from the baseline; ours goes up.
            g.x0 = p.xoff;
            g.x1 = p.xoff2;
            g.y0 = -p.yoff2;
            g.y1 = -p.yoff;
            g.u0 = float(p.x0) / float(bake->width);
            g.u1 = float(p.x1) / float(bake->width);
            g.v0 = float(p.y1) / float(bake->height);  // bottom of the glyph: the larger row
            g.v1 = float(p.y0) / float(bake->height);
            g.advance = p.xadvance;
            // A code point the face does not have bakes as an empty box; let it fall back to '?'.
            if (stbtt_FindGlyphIndex(&face->info, int(r.first) + i) == 0 && r.first + uint32_t(i) != '?')
                continue;
            bake->glyphs[r.first + uint32_t(i)] = g;
        }
    }
    return bake;
}

std::string FontAtlas::FindFont(const std::string& fileName, std::string* why) {
    namespace fs = std::filesystem;
    // With an error code passed in, an absent or unreadable folder is a plain miss, not an
    // exception; the first folder that has the file wins.
    std::error_code ec;
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                            "/usr/share/fonts/TTF", "/usr/local/share/fonts", "/usr/share/fonts/truetype"}) {
        fs::path candidate = fs::path(dir) / fileName;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    if (why) *why = "font " + fileName + " not found (install the package fonts-dejavu-core)";
    return {};
}

}  // namespace desktop
