/*
 * Works out the data and resource directories as plain paths, creating and checking nothing; a
 * given argument wins over the environment.
 */
#include "app/paths.h"

#include <cstdlib>
#include <system_error>

namespace tinttown_app {

std::filesystem::path DataDir(const std::string& given) {
    if (!given.empty()) return given;
    // An empty variable counts as unset; otherwise the result would be a relative path.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tinttown";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tinttown";
    return std::filesystem::current_path() / "tinttown-data";
}

std::filesystem::path ResourceRoot(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Falls back to argv0, made absolute, when the link cannot be read.
    if (ec || exe.empty()) exe = std::filesystem::absolute(argv0 ? argv0 : "tinttown", ec);
    return exe.parent_path() / "resources";
}

}  // namespace tinttown_app
