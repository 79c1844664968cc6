#include "platform/data/resource_path.h"

#include <cstdio>
#include <system_error>

namespace engine {

std::string ResourcePath::Problem(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.find('\0') != std::string_view::npos) return "it contains a NUL character";
    if (path.find('\\') != std::string_view::npos) return "it contains a backslash";
    if (path.front() == '/') return "it is absolute";
    // Refused anywhere, not only as a segment: no spelling of a parent step gets through.
    if (path.find("..") != std::string_view::npos) return "it contains \"..\"";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == ".") return "it has an empty or \".\" segment";
        start = end + 1;
    }
    return {};
}

namespace {
// `real` (already resolved) starts with every element of `canonicalRoot`.
bool Under(const std::filesystem::path& canonicalRoot, const std::filesystem::path& real) {
    auto r = canonicalRoot.begin();
    auto f = real.begin();
    for (; r != canonicalRoot.end(); ++r, ++f) {
        if (r->empty()) continue;  // a trailing separator on the root
        if (f == real.end() || *f != *r) return false;
    }
    return true;
}

// True when no segment of name + extension below the root is a link, so the joined path is
// already the resolved one. The root itself was resolved when the loader was made: walking it
// again for every file tried cost more system calls than all the reading. Only the segments the
// name adds are looked at (the name has no "." or ".." segment, Problem saw to that); a missing
// one ends the walk, as nothing below it exists to lead anywhere.
bool NoLinkBelow(const std::filesystem::path& canonicalRoot, std::string_view name,
                 std::string_view extension) {
    std::string at = canonicalRoot.string();
    if (at.empty() || at.back() != '/') at += '/';
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('/', start);
        const bool last = end == std::string_view::npos;
        at.append(name.substr(start, last ? std::string_view::npos : end - start));
        if (last) at.append(extension);
        std::error_code ec;
        const std::filesystem::file_status st = std::filesystem::symlink_status(at, ec);
        if (st.type() == std::filesystem::file_type::not_found) return true;
        if (st.type() == std::filesystem::file_type::symlink ||
            st.type() == std::filesystem::file_type::none || st.type() == std::filesystem::file_type::unknown)
            return false;  // a link, or a segment that cannot be looked at: resolve it whole
        if (last) return true;
        at += '/';
        start = end + 1;
    }
}
}  // namespace

bool ResourcePath::Inside(const std::filesystem::path& canonicalRoot, const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    return !ec && Under(canonicalRoot, real);
}

std::filesystem::path ResourcePath::Join(const std::filesystem::path& canonicalRoot, std::string_view name,
                                         std::string_view extension, std::string* why) {
    std::string problem = Problem(name);
    if (problem.empty() && !extension.empty() && Problem(extension).size() > 0) problem = "a bad extension";
    if (problem.empty()) {
        std::filesystem::path file = canonicalRoot / (std::string(name) + std::string(extension));
        if (NoLinkBelow(canonicalRoot, name, extension)) return file;
        std::error_code ec;
        // One resolution: every link is followed here, so the result is compared as it stands
        // (resolving it again would walk the same links twice for every file a load tries).
        std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
        if (!ec && Under(canonicalRoot, real)) return real;
        problem = "it leads outside the resource root";
    }
    if (why) *why = std::move(problem);
    return {};
}

std::string ResourcePath::Quote(std::string_view path) {
    std::string out = "\"";
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace engine
