#include "platform/core/guard.h"

namespace engine {

std::string SourcePlace(const std::source_location& where) {
    std::string_view file = where.file_name();
    // Built from build/ (or build-asan/...), the compiler names sources "../../game/...".
    while (file.substr(0, 3) == "../") file.remove_prefix(3);
    while (file.substr(0, 2) == "./") file.remove_prefix(2);
    return std::string(file) + ":" + std::to_string(where.line());
}

void Fail(const Component& owner, std::string_view what, std::source_location where) {
    std::string line = ErrorPrefix(owner);
    line += what;
    Log::Write(LogLevel::Error, line, SourcePlace(where));
}

void Fail(const LogSource& service, std::string_view what, std::source_location where) {
    Log::Write(LogLevel::Error, service(what), SourcePlace(where));
}

}  // namespace engine
