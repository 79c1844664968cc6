// The recordings a window run leaves when it crashes or ends on an error. The run records to
// tinttown.replay in the data dir; one still there at the next start is kept as
// crash-YYYYMMDD-HHMMSS.replay (the time it was last written, UTC), and only the newest few of
// those stay, so a crash can be replayed after any number of later runs.
#pragma once
#include <filesystem>
#include <optional>
#include <vector>

namespace tinttown_app {

inline constexpr int kCrashRecordingsKept = 5;

// Moves `recording` (when it is there) to its crash name in the same folder and removes the
// oldest crash recordings beyond kCrashRecordingsKept. The new name, or none when there was none.
std::optional<std::filesystem::path> KeepCrashRecording(const std::filesystem::path& recording);

// The crash recordings of a data dir, oldest first.
std::vector<std::filesystem::path> CrashRecordings(const std::filesystem::path& dataDir);

}  // namespace tinttown_app
