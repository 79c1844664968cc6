// Resource paths: the text form ("Houses/House_3", no extension, '/' separated, relative to
// the resource root) and the checks that keep every load inside the root. Paths come from
// scene data and saved data, so anything that could step outside is refused, not cleaned up.
// Join is the one way a resource name becomes a file path: nothing else builds one.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class ResourcePath {
  public:
    // Why the text is not an acceptable resource path; empty when it is.
    static std::string Problem(std::string_view path);
    // True when file, with symlinks resolved, lies inside canonicalRoot (itself canonical).
    static bool Inside(const std::filesystem::path& canonicalRoot, const std::filesystem::path& file);
    // The file for name + extension under canonicalRoot (itself canonical), with symlinks
    // resolved; empty, with the reason in why, when the name is refused (Problem, checked before
    // the file system is asked anything) or what exists there leads outside the root. The file
    // need not exist.
    static std::filesystem::path Join(const std::filesystem::path& canonicalRoot, std::string_view name,
                                      std::string_view extension, std::string* why);
    // The path quoted for an error line, with control characters made visible.
    static std::string Quote(std::string_view path);
};

}  // namespace engine
