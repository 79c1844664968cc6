// The program's icon (the desktop file and the package show it, and the browser build's manifest
// and favicon): a freshly painted house on a sky-blue rounded square, with a paint drop over its
// roof. Drawn in units of a 256-pixel icon, so every size is the same picture.
#include "tools/content/content.h"

namespace content {
namespace {

Image AppIcon(int s = 256) {
    const float k = s / 256.f;
    // Edges one pixel soft at any size: distances are in icon units.
    const auto Cover = [k](float d) { return content::Cover(d * k); };
    const Rgba skyTop{0.45f, 0.75f, 0.95f, 1}, skyLow{0.7f, 0.9f, 0.98f, 1}, grass{0.42f, 0.74f, 0.36f, 1};
    const Rgba wall{0.98f, 0.86f, 0.55f, 1}, roof{0.85f, 0.3f, 0.25f, 1}, door{0.45f, 0.3f, 0.2f, 1};
    const Rgba glass{0.6f, 0.85f, 1.0f, 1}, frame{1, 1, 1, 1}, paint{0.25f, 0.55f, 0.95f, 1};
    Image img(s, s);
    img.Fill([&](int px, int py) {
        const float x = (px + 0.5f) / k - 128, y = (py + 0.5f) / k - 128;
        Rgba c = Mix(skyTop, skyLow, Clamp01((y + 128) / 256));
        c = Over(c, grass, Cover(70 - y));
        const float body = BoxDistance(x, y - 30, 70, 50, 4);
        c = Over(c, Shade(wall, 1.0f - 0.15f * Clamp01((x + 70) / 140)), Cover(body));
        const float roofShape = TriangleDistance(x, y, -92, -16, 92, -16, 0, -92) - 4;
        c = Over(c, Shade(roof, 1.05f - 0.2f * Clamp01((y + 92) / 76)), Cover(roofShape));
        c = Over(c, door, Cover(BoxDistance(x + 22, y - 50, 16, 30, 3)));
        const float window = BoxDistance(x - 30, y - 18, 20, 18, 3);
        c = Over(c, frame, Cover(window));
        c = Over(c, glass, Cover(window + 4));
        // The paint drop: a circle with a point on top.
        const float drop =
            std::min(std::hypot(x - 62, y + 82) - 22, TriangleDistance(x, y, 42, -90, 82, -90, 62, -124));
        c = Over(c, Shade(paint, 1.1f - 0.3f * Clamp01((y + 124) / 64)), Cover(drop));
        c = Over(c, frame, Cover(std::hypot(x - 54, y + 88) - 6) * 0.8f);
        return WithAlpha(c, RoundedRect(px + 0.5f, py + 0.5f, float(s), float(s), 52 * k));
    });
    return img;
}

}  // namespace

void AddAppIcon(std::vector<ContentFile>& files) {
    files.push_back({"Icons/Tinttown.png", [] { return AppIcon().Png(); }});
    // The browser build serves these beside the page; they are not packed with the resources.
    for (const auto& [name, size] :
         {std::pair<const char*, int>{"icon-192", 192}, {"icon-512", 512}, {"favicon-32", 32}})
        files.push_back({std::string("Web/") + name + ".png", [size = size] { return AppIcon(size).Png(); }});
}

}  // namespace content
