// Registers the image kinds with the resource loader at start-up: a PNG (or JPEG) under a path
// loads as a Texture, or as a Sprite showing the whole image. Both keep the file's bytes and
// decode them when the pixels are first read (only drawing reads them).
#include "platform/data/resource_loader.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace engine {
namespace {

const bool registered = [] {
    ResourceLoader::RegisterFileKind(
        typeid(Texture), {".png", ".jpg", ".jpeg"},
        [](const std::vector<uint8_t>& bytes, std::string& error) {
            return std::shared_ptr<Asset>(Texture::DecodeOnFirstUse(bytes, error));
        });
    ResourceLoader::RegisterFileKind(typeid(Sprite), {".png", ".jpg", ".jpeg"},
                                     [](const std::vector<uint8_t>& bytes, std::string& error) {
                                         auto tex = Texture::DecodeOnFirstUse(bytes, error);
                                         return tex ? std::make_shared<Sprite>(std::move(tex)) : nullptr;
                                     });
    return true;
}();

}  // namespace
}  // namespace engine
