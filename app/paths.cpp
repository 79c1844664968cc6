/*
 * Picks the directories for the program's data and resources and tells what a path that is no
 * directory is instead. The lookups try their sources in order of preference and return the first
 * that fits, without creating it; ResourceRoot starts from the folder ProgramDir finds.
 */
#include "app/paths.h"

#include <cstdlib>
#include <system_error>

namespace tinttown_app {

std::filesystem::path DataDir(const std::string& given) {
    if (!given.empty()) return given;
    // A variable set to nothing counts as unset: joining it would give the relative path
    // "tinttown".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tinttown";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tinttown";
    return std::filesystem::current_path() / "tinttown-data";
}

std::string NotADirectory(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error code, status does not throw; a failed lookup comes back as none.
    switch (fs::status(path, ec).type()) {  // through links: a link to a directory is one
        case fs::file_type::not_found:
        case fs::file_type::directory:
        case fs::file_type::none:
            return {};  // made when first needed, or not readable: the lock says why
        case fs::file_type::regular:
            return "a file";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "something else";
    }
}

std::filesystem::path ProgramDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = std::filesystem::absolute(argv0 ? argv0 : "tinttown", ec);
    return exe.parent_path();
}

std::filesystem::path ResourceRoot(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    const std::filesystem::path dir = ProgramDir(argv0);
    std::error_code ec;
    // The build tree's link beside the program, else where an install puts them (bin/../share).
    if (std::filesystem::is_directory(dir / "resources", ec)) return dir / "resources";
    // For a program in /usr/bin this is /usr/share/tinttown/resources.
    const std::filesystem::path installed = dir.parent_path() / "share" / "tinttown" / "resources";
    // With neither folder present the result still names the one beside the program, so callers
    // may get a path that does not exist.
    return std::filesystem::is_directory(installed, ec) ? installed : dir / "resources";
}

}  // namespace tinttown_app
