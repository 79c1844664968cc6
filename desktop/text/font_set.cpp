/*
 * Loads up to four font faces and hands out the one for a text style. Load reads the regular face
 * first, since its folder is where the other three are looked for; For then picks by style, with
 * fallbacks. A successful Load replaces the atlases, so pointers from For do not outlive it.
 */
#include "desktop/text/font_set.h"

#include <filesystem>

namespace desktop {

bool FontSet::Load(const std::string& regularPath, std::string* why) {
    std::string path = regularPath.empty() ? FontAtlas::FindFont("DejaVuSans.ttf", why) : regularPath;
    if (path.empty()) return false;
    auto reg = std::make_unique<FontAtlas>();
    if (!reg->Load(path, why)) return false;
    faces[0] = std::move(reg);

    // The other faces sit beside the regular one when the package has them.
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    const char* others[3] = {"DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};
    for (int i = 0; i < 3; ++i) {
        // Emptied first, so a second Load keeps no face from an earlier folder.
        faces[size_t(i) + 1].reset();
        std::error_code ec;
        std::filesystem::path file = dir / others[i];
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        auto face = std::make_unique<FontAtlas>();
        if (face->Load(file.string(), nullptr)) faces[size_t(i) + 1] = std::move(face);
    }
    return true;
}

FontAtlas* FontSet::For(engine::FontStyle style) const {
    size_t i = size_t(style);
    if (i < faces.size() && faces[i]) return faces[i].get();
    // Bold-italic without its face is better bold than plain.
    if (style == engine::FontStyle::BoldAndItalic && faces[1]) return faces[1].get();
    return faces[0].get();
}

}  // namespace desktop
