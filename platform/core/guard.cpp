#include "platform/core/guard.h"

namespace engine {

namespace {

// The compiler names a source as the build gave it: "../game/..." from a build folder under
// ccache's base dir, "/home/me/tinttown/game/..." from a plain build. This file's own name says
// which: what stands before "platform/core/guard.cpp" stands before every source of the build.
std::string_view SourceRootPrefix() {
    static const std::string_view prefix = [] {
        constexpr std::string_view self = "platform/core/guard.cpp";
        const std::string_view here = SourceLocation::current().file_name();
        if (here.size() < self.size() || here.substr(here.size() - self.size()) != self)
            return std::string_view{};
        return here.substr(0, here.size() - self.size());
    }();
    return prefix;
}

}  // namespace

std::string SourcePlace(const SourceLocation& where) {
    std::string_view file = where.file_name();
    const std::string_view root = SourceRootPrefix();
    if (!root.empty() && file.substr(0, root.size()) == root) file.remove_prefix(root.size());
    // A build folder deeper down (build-asan/x/) names sources "../../game/...".
    while (file.substr(0, 3) == "../") file.remove_prefix(3);
    while (file.substr(0, 2) == "./") file.remove_prefix(2);
    return std::string(file) + ":" + std::to_string(where.line());
}

void Fail(const Component& owner, std::string_view what, SourceLocation where) {
    std::string line = ErrorPrefix(owner);
    line += what;
    Log::Write(LogLevel::Error, line, SourcePlace(where));
}

void Fail(const LogSource& service, std::string_view what, SourceLocation where) {
    Log::Write(LogLevel::Error, service(what), SourcePlace(where));
}

}  // namespace engine
