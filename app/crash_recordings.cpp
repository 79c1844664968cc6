/*
 * Gives a left recording a name made from its last write time, then lists the folder again and
 * deletes the oldest files over the limit. Both functions depend on that name: it runs from year
 * down to second, so sorting by name sorts by time. A folder that cannot be read gives an empty
 * list, not an exception.
 */
#include "app/crash_recordings.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

namespace tinttown_app {
namespace fs = std::filesystem;

std::vector<fs::path> CrashRecordings(const fs::path& dataDir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("crash-", 0) == 0 && it->path().extension() == ".replay" && it->is_regular_file(ec))
            out.push_back(it->path());
    }
    // The names sort by time; a second one of the same second carries a suffix ("-2"), so its
    // stem is the first's and more, and sorts after it.
    std::sort(out.begin(), out.end(),
              [](const fs::path& a, const fs::path& b) { return a.stem() < b.stem(); });
    return out;
}

std::optional<fs::path> KeepCrashRecording(const fs::path& recording) {
    std::error_code ec;
    if (!fs::is_regular_file(recording, ec)) return std::nullopt;
    const auto written = fs::last_write_time(recording, ec);
    // An unreadable write time falls back to the present time.
    const std::time_t t = ec ? std::time(nullptr)
                             : std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const fs::path dir = recording.parent_path();
    fs::path kept = dir / ("crash-" + std::string(stamp) + ".replay");
    // Looks for a free name first because rename would replace an existing file.
    for (int n = 2; fs::exists(kept, ec); ++n)
        kept = dir / ("crash-" + std::string(stamp) + "-" + std::to_string(n) + ".replay");
    fs::rename(recording, kept, ec);
    if (ec) return std::nullopt;
    std::vector<fs::path> all = CrashRecordings(dir);
    // Adding on the left avoids an unsigned wrap when fewer than five exist. With seven files,
    // indexes 0 and 1 are removed.
    for (size_t i = 0; i + kCrashRecordingsKept < all.size(); ++i) fs::remove(all[i], ec);
    return kept;
}

}  // namespace tinttown_app
