/*
 * Collects the groups' entries into one list, whose order follows the calls.
 */
#include "tools/content/content.h"

namespace content {

std::vector<ContentFile> Catalog() {
    std::vector<ContentFile> files;
    AddTextures(files);
    AddSprites(files);
    AddSounds(files);
    AddAppIcon(files);
    return files;
}

}  // namespace content
