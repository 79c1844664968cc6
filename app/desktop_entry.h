// The desktop runtime as the program reaches it: a table of its entry points that the desktop
// library exports under one unmangled name. The program opens the library with dlopen only when
// it opens a window, so headless runs, prefs, validate and simulate never map SDL, GL, OpenAL,
// X11 or ALSA.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "desktop/desktop_app.h"
#include "tinttown_build_id.h"  // generated: TINTTOWN_BUILD_ID

namespace tinttown_app {

// Raised whenever the table's fields change: a stale library from another build is refused
// instead of being called through the wrong layout.
inline constexpr int kDesktopEntryVersion = 2;
// Compiled into both sides: a hash of the headers they share (and the compiler and flags), so a
// runtime built from another commit is refused even when the table itself still matches.
inline constexpr const char* kBuildId = TINTTOWN_BUILD_ID;

struct DesktopEntry {
    int version = kDesktopEntryVersion;
    std::size_t size = sizeof(DesktopEntry);
    const char* buildId = kBuildId;
    bool (*available)(std::string* why) = nullptr;
    int (*run)(engine::Engine& engine, const desktop::DesktopOptions& options,
               std::function<void()> perFrame) = nullptr;
    bool (*pushMouseTap)(float x, float y) = nullptr;
    bool (*pushMouseEvent)(int action, float x, float y) = nullptr;
};

}  // namespace tinttown_app

// The symbol the program looks up in the desktop library.
#define TINTTOWN_DESKTOP_ENTRY_SYMBOL "tinttown_desktop_entry"
extern "C" const tinttown_app::DesktopEntry* tinttown_desktop_entry();
