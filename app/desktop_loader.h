// Finding and opening the desktop runtime at the moment a window is wanted.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop_entry.h"

namespace tinttown_app {

// Where the desktop library may be, in the order tried: the file of that name beside the
// program or in ../lib/tinttown from it (an installed tree, wherever it was moved), the path this
// build wrote it to, then the bare name for the loader's own search (LD_LIBRARY_PATH, the system
// directories). $TINTTOWN_DESKTOP_LIBRARY, when set, is the
// only candidate. Empty in a build without the runtime.
std::vector<std::string> DesktopLibraryCandidates(const char* argv0);

// Opens the first candidate that loads and returns its entry table; the library stays loaded
// for the rest of the run. nullptr when none loads or the one that loads has no usable table,
// with the loader's reason in `why`.
const DesktopEntry* LoadDesktop(const std::vector<std::string>& candidates, std::string* why);

}  // namespace tinttown_app
