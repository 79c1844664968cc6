// The generated content: every file the generator writes, by its path under the resource root,
// with the function that makes its bytes. The three groups live in their own files.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/content/pixels.h"

namespace content {

struct ContentFile {
    std::string path;  // under the resource root, e.g. "Textures/Brick.png"
    std::function<std::vector<uint8_t>()> make;
};

// Surface textures (Textures/) and their swatch icons (UI/Icon_<name>.png).
void AddTextures(std::vector<ContentFile>& files);
// UI sprites (UI/).
void AddSprites(std::vector<ContentFile>& files);
// Sound effects and the music loop (Sounds/).
void AddSounds(std::vector<ContentFile>& files);
// The program's icon (Icons/Tinttown.png), installed for the desktop file.
void AddAppIcon(std::vector<ContentFile>& files);

// The surface textures by name ("Brick", "Planks" ...), for the swatch icons.
std::vector<std::pair<std::string, std::function<Image()>>> SurfaceTextures();

// All of the above, in a fixed order.
std::vector<ContentFile> Catalog();

}  // namespace content
