// File kinds: how each asset kind is found on disk and decoded. A kind is an asset type
// (typeid(Texture)); it lists the extensions tried in order and a decoder that runs on the
// loader's worker thread (pure: bytes in, asset or error text out, no engine calls). JSON kinds
// (templates, data assets) add a main-thread step that builds the asset from the parsed file.
// Render and audio register their kinds at start-up through ResourceLoader::RegisterFileKind;
// templates and every TINTTOWN_DATA_ASSET type are known here without registration.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/asset.h"

namespace engine {

class ResourceLoader;

struct FileKind {
    using Decoder =
        std::function<std::shared_ptr<Asset>(const std::vector<uint8_t>& bytes, std::string& error)>;
    // Main thread: the asset built from what the decoder returned; none after reporting why.
    using Finisher = std::function<std::shared_ptr<Asset>(const Asset& decoded, const std::string& path,
                                                          ResourceLoader& loader)>;

    std::type_index kind = typeid(void);
    std::string name;                     // for error lines: "Texture", "Customization", "template"
    std::vector<std::string> extensions;  // with the dot: ".png"
    Decoder decode;
    Finisher finish;  // empty: the decoded asset is the result
    // Main thread, before finish: what the file holds when it is another kind ("a template");
    // empty when it is this kind.
    std::function<std::string(const Asset& decoded)> otherKind;
    bool json = false;  // a .json file; which kind it holds is read from its content
    // Larger files are refused unread: a broken package or a planted file, never an asset.
    uintmax_t maxBytes = kMaxAssetBytes;

    static constexpr uintmax_t kMaxAssetBytes = uintmax_t{512} << 20;
    static constexpr uintmax_t kMaxJsonBytes = uintmax_t{16} << 20;  // scenes and data files are small
};

class FileKinds {
  public:
    // Replaces an earlier registration of the same kind.
    static void Register(FileKind kind);
    static std::optional<FileKind> Find(std::type_index kind);
    static std::vector<FileKind> All();
    // A readable name for any type: the class name without namespace.
    static std::string NameOf(std::type_index type);
};

}  // namespace engine
