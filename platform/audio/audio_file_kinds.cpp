// Registers the sound kinds with the resource loader at start-up: a WAV or Ogg file under a
// path loads as an AudioClip (WAV tried first).
#include "platform/audio/audio_clip.h"
#include "platform/data/resource_loader.h"

namespace engine {
namespace {

bool HasTag(const std::vector<uint8_t>& b, const char* tag) {
    return b.size() >= 4 && b[0] == uint8_t(tag[0]) && b[1] == uint8_t(tag[1]) && b[2] == uint8_t(tag[2]) &&
           b[3] == uint8_t(tag[3]);
}

const bool registered = [] {
    ResourceLoader::RegisterFileKind(
        typeid(AudioClip), {".wav", ".ogg"}, [](const std::vector<uint8_t>& bytes, std::string& error) {
            // Told apart by content, so a misnamed file still loads.
            if (HasTag(bytes, "OggS")) return std::shared_ptr<Asset>(AudioClip::DecodeOgg(bytes, error));
            return std::shared_ptr<Asset>(AudioClip::DecodeWav(bytes, error));
        });
    return true;
}();

}  // namespace
}  // namespace engine
