// AnalyticsKit: the publisher's analytics events. Each event is one JSON line appended to
// <data dir>/analytics.jsonl, flushed at once so a crash keeps every event sent before it:
//   {"time":"2026-12-23T06:00:00Z","event":"level_start","level":3}
//   {"time":"...","event":"level_complete","level":3}
//   {"time":"...","event":"customization_bought","params":{"customization":"Red"}}
// Times are UTC to the second. Every event of the session is also kept in memory (Events()),
// which is all the in-memory mode does. Echoing events to the log is the caller's job.
// The kit owns its file; Current() is a non-owning pointer set by the engine. Main thread only.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AnalyticsKit {
  public:
    struct Event {
        std::string name;
        int level = 0;  // 0 when none
        std::vector<std::pair<std::string, std::string>> params;
    };

    // Creates the dir; when the file cannot be opened, logs an error and keeps events in memory only.
    static std::unique_ptr<AnalyticsKit> OpenFile(const std::filesystem::path& dataDir);
    static std::unique_ptr<AnalyticsKit> InMemory();
    ~AnalyticsKit();
    AnalyticsKit(const AnalyticsKit&) = delete;
    AnalyticsKit& operator=(const AnalyticsKit&) = delete;

    void LevelStarted(int level);   // "level_start"
    void LevelComplete(int level);  // "level_complete"
    // The name as given; an empty name is refused with an error line. Parameter names should be
    // unique: in the JSON line a repeated name keeps its last value (Events() keeps every pair).
    void CustomEvent(std::string_view name, const std::vector<std::pair<std::string, std::string>>& params);

    const std::vector<Event>& Events() const { return events; }  // every event sent this session
    std::filesystem::path FilePath() const { return path; }      // empty in memory mode

    static AnalyticsKit* Current();
    static void SetCurrent(AnalyticsKit* kit);  // cleared again when that kit is destroyed

    // "YYYY-MM-DDTHH:MM:SSZ" for the current time.
    static std::string TimeStamp();
    // Where TimeStamp reads the time, in seconds since 1970 UTC: a recording notes each reading
    // and a replay hands the recorded ones back. Empty: the system clock.
    using Clock = std::function<int64_t()>;
    static void SetClock(Clock clock);

  private:
    AnalyticsKit(std::FILE* file, std::filesystem::path path);
    void Send(Event event, bool levelEvent);
    void Append(const Event& event, bool levelEvent);

    std::FILE* file = nullptr;
    std::filesystem::path path;
    std::vector<Event> events;
    bool writeFailed = false;  // reported once, not on every event
};

}  // namespace engine
