/*
 * Turns look names found in JSON text into icon files. ReferencedLooks gathers the usable names
 * and reports the rest; LookIcons pairs each name with a function that draws its icon only when
 * called. Both read names through ParseLookName, so its pattern and the format LookName writes
 * must change together.
 */
#include "tools/content/looks.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace content {
namespace {

constexpr int kIconSize = 128;
constexpr const char* kFlat = "Flat";

int Byte(float v) {
    return int(std::lround(Clamp01(v) * 255.f));
}

// An unknown name gives an empty function, which callers test before calling.
std::function<Image()> SurfaceNamed(const std::string& name) {
    for (auto& [n, make] : SurfaceTextures())
        if (n == name) return make;
    return {};
}

}  // namespace

std::string LookName(const Look& look) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", Byte(look.tint.r), Byte(look.tint.g), Byte(look.tint.b));
    return look.texture + "_" + hex;
}

std::optional<Look> ParseLookName(const std::string& name) {
    // The whole name must match, and exactly six hex digits keep stoul from failing or
    // overflowing.
    static const std::regex shape("([A-Za-z]+)_([0-9A-F]{6})");
    std::smatch m;
    if (!std::regex_match(name, m, shape)) return std::nullopt;
    const unsigned long rgb = std::stoul(m[2].str(), nullptr, 16);
    auto channel = [&](int shift) { return float((rgb >> shift) & 0xff) / 255.f; };
    return Look{m[1].str(), Rgba{channel(16), channel(8), channel(0), 1}};
}

Image LookIcon(const Image* surface, Rgba tint) {
    const int s = kIconSize;
    Image img(s, s);
    img.Fill([&](int x, int y) {
        // Rounded like the slot frame that is drawn over it.
        float outer = RoundedRect(x + 0.5f, y + 0.5f, s, s, 22);
        // The modulo repeats a surface smaller than the icon; a larger one shows its top-left
        // part.
        Rgba t = surface ? surface->At(x % surface->width(), y % surface->height()) : Rgba{1, 1, 1, 1};
        // Lit from the top left like the walls under the game's sun; the tint multiplies the
        // texture as the renderer's material color does.
        float light = 1.06f - 0.14f * (float(x + y) / (2 * s));
        // Light falls from 1.06 at the top-left pixel to about 0.92 at the bottom right.
        Rgba c{t.r * tint.r * light, t.g * tint.g * light, t.b * tint.b * light, 1};
        return WithAlpha(c, outer);
    });
    return img;
}

std::vector<std::string> ReferencedLooks(const std::filesystem::path& dir, std::vector<std::string>& bad) {
    // The match stops at a dot or quote, so "UI/Looks/Wood_FAF7ED.png" yields "Wood_FAF7ED".
    static const std::regex reference("UI/Looks/([A-Za-z0-9_]+)");
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::ifstream in(it->path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        for (auto m = std::sregex_iterator(text.begin(), text.end(), reference); m != std::sregex_iterator();
             ++m) {
            const std::string name = (*m)[1].str();
            auto look = ParseLookName(name);
            if (!look || (look->texture != kFlat && !SurfaceNamed(look->texture)))
                bad.push_back(it->path().string() + ": no such look '" + name + "'");
            else
                names.insert(name);
        }
    }
    // A failed walk ends early, but the names found until then are still returned.
    if (ec) bad.push_back(dir.string() + ": " + ec.message());
    return {names.begin(), names.end()};
}

std::vector<ContentFile> LookIcons(const std::vector<std::string>& names) {
    std::vector<ContentFile> files;
    for (const std::string& name : names) {
        auto look = ParseLookName(name);
        if (!look) continue;
        // The closure owns copies because it outlives the loop; an empty make draws the flat tint.
        files.push_back({kLooksFolder + name + ".png", [look = *look, make = SurfaceNamed(look->texture)] {
                             if (!make) return LookIcon(nullptr, look.tint).Png();
                             Image surface = make();
                             return LookIcon(&surface, look.tint).Png();
                         }});
    }
    return files;
}

}  // namespace content
