// The game's version: recordings carry it, and a replay refuses a recording of another version
// (its input would play another game). Raise it with every change that alters how a run plays.
#pragma once

namespace tinttown_app {

inline constexpr const char* kGameVersion = "0.18.0";

}  // namespace tinttown_app
