// `tinttown simulate`: the economy measured by the built-in player. Each profile plays the
// given number of levels headless, at full speed, on a fresh temporary data dir of its own
// (never the player's), with a simulated wall clock that starts at a fixed date and follows
// game time, so the same seed prints the same table. The night profile ends the session after
// every level and starts a new one 8 hours of wall clock later, as a player who comes back the
// next morning. One table per profile goes to `out`; --csv writes every row to a file as well.
#pragma once
#include <ostream>

#include "app/cli.h"

namespace tinttown_app {

// The process exit code: 0, or 1 when a profile could not finish its levels or the CSV file
// cannot be written (said in an error line on `err`).
int RunSimulate(const Options& options, const char* argv0, std::ostream& out, std::ostream& err);

}  // namespace tinttown_app
