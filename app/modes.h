// The program's modes: play in a window, run headless (optionally with the built-in player),
// edit the preference store, validate the resource tree.
#pragma once
#include "app/cli.h"

namespace tinttown_app {

// Returns the process exit code.
int Run(const Options& options, const char* argv0);

}  // namespace tinttown_app
