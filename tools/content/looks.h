// Choice icons that show a customization as it looks once applied: a surface texture multiplied
// by the tint the renderer gives it, on the rounded swatch of the selection slots. An icon is
// named by its look, "UI/Looks/<Texture>_<RRGGBB>" (or "UI/Looks/Flat_<RRGGBB>" for a material
// without a texture), so a customization names its icon in its own data and every choice with
// the same look shares one file. The generator makes the icons that data refers to: it scans
// customization files for those names (any folder, e.g. a house generator's output) and draws
// each look once.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/content/content.h"

namespace content {

struct Look {
    std::string texture;  // a surface texture's name ("Wood"), or "Flat"
    Rgba tint{1, 1, 1, 1};
};

constexpr const char* kLooksFolder = "UI/Looks/";

// "Wood_FAF7ED": the texture and the tint in upper-case hex, 8 bits a channel.
std::string LookName(const Look& look);
// The inverse of LookName; none for a malformed name.
std::optional<Look> ParseLookName(const std::string& name);
// The icon: the texture tinted and lit as on a wall, with the slot frame's rounded corners; a
// flat tint for "Flat". `surface` is none for "Flat".
Image LookIcon(const Image* surface, Rgba tint);

// The look names that the .json files under `dir` (recursively) refer to as "UI/Looks/<name>",
// sorted and without repeats. Names with an unknown texture or a malformed tint are appended to
// `bad`, with the file that names them.
std::vector<std::string> ReferencedLooks(const std::filesystem::path& dir, std::vector<std::string>& bad);
// The icon files for the named looks ("UI/Looks/<name>.png").
std::vector<ContentFile> LookIcons(const std::vector<std::string>& names);

}  // namespace content
