#include "app/desktop_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "app/paths.h"

namespace tinttown_app {

std::vector<std::string> DesktopLibraryCandidates(const char* argv0) {
    std::vector<std::string> out;
    // A packager or a test may name the library itself; then nothing else is tried.
    if (const char* given = std::getenv("TINTTOWN_DESKTOP_LIBRARY"); given && *given) return {given};
#ifdef TINTTOWN_DESKTOP_LIBRARY
    // Beside the program first (an installed or copied tree carries its own runtime, wherever it
    // was moved), then where this build wrote it, then the loader's own search.
    const std::string name = std::filesystem::path(TINTTOWN_DESKTOP_LIBRARY).filename().string();
    const std::filesystem::path dir = ProgramDir(argv0);
    for (const std::filesystem::path& p : {dir / name, dir.parent_path() / "lib" / "tinttown" / name})
        if (std::error_code ec; std::filesystem::exists(p, ec)) out.push_back(p.string());
    if (std::find(out.begin(), out.end(), TINTTOWN_DESKTOP_LIBRARY) == out.end())
        out.push_back(TINTTOWN_DESKTOP_LIBRARY);
    out.push_back(name);
#else
    (void)argv0;
#endif
    return out;
}

const DesktopEntry* LoadDesktop(const std::vector<std::string>& candidates, std::string* why) {
    auto fail = [why](std::string reason) -> const DesktopEntry* {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    if (candidates.empty()) return fail("this build has no desktop runtime");
    // The reason kept is that of a file that exists but would not load (a missing SDL, say):
    // it says more than the later "not found" of the fallbacks.
    std::string reason;
    bool reasonFromFile = false;
    for (const std::string& path : candidates) {
        dlerror();
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* e = dlerror();
            std::error_code ec;
            const bool exists = path.find('/') != std::string::npos && std::filesystem::exists(path, ec);
            if (reason.empty() || (exists && !reasonFromFile)) {
                reason = e ? e : (path + ": cannot be opened");
                reasonFromFile = exists;
            }
            continue;
        }
        // Never closed: the runtime's threads and atexit handlers may outlive any caller.
        using EntryFn = const DesktopEntry* (*)();
        auto fn = reinterpret_cast<EntryFn>(dlsym(handle, TINTTOWN_DESKTOP_ENTRY_SYMBOL));
        if (!fn) return fail(path + " has no " TINTTOWN_DESKTOP_ENTRY_SYMBOL);
        const DesktopEntry* entry = fn();
        if (!entry || entry->version != kDesktopEntryVersion || entry->size != sizeof(DesktopEntry) ||
            !entry->available || !entry->run || !entry->pushMouseTap || !entry->pushMouseEvent)
            return fail(path + " is from another build of tinttown (its entry table does not match)");
        if (!entry->buildId || std::strcmp(entry->buildId, kBuildId) != 0)
            return fail(path + " is from another build of tinttown (build " +
                        (entry->buildId ? std::string(entry->buildId).substr(0, 32) : std::string("?")) +
                        ", this program is build " + kBuildId +
                        "): rebuild both, or name this build's runtime in "
                        "TINTTOWN_DESKTOP_LIBRARY");
        return entry;
    }
    return fail(reason);
}

}  // namespace tinttown_app
