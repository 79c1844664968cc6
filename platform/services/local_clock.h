// LocalClock: the device's local date and time, to the second, for what the game measures across
// runs (the time away between a pause or quit and the next start). Readings are "civil seconds":
// the local calendar date and time counted as seconds from 1970-01-01 00:00:00, so two readings
// subtract to the difference of their wall-clock texts. Text uses one fixed pattern,
// "MM/dd/yyyy HH:mm:ss", whatever the device's language or region. Tests and replays replace the
// source; everything else reads the system clock. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LocalClock {
  public:
    using Source = std::function<int64_t()>;

    // Now, in civil seconds.
    static int64_t Now();
    // An empty source goes back to the system clock.
    static void SetSource(Source source);

    // "12/24/2026 20:54:25".
    static std::string Format(int64_t civilSeconds);
    // The same into `out`, which allocates nothing once it has room for 19 chars.
    static void FormatInto(int64_t civilSeconds, std::string& out);
    // None unless the text is exactly the pattern with a real calendar date and time of day.
    static std::optional<int64_t> Parse(std::string_view text);
    // Civil seconds of a calendar date and time (no range checks).
    static int64_t FromCivil(int year, int month, int day, int hour, int minute, int second);

  private:
    static int64_t SystemNow();
    static inline Source source;
};

}  // namespace engine
