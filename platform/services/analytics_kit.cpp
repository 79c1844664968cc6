/*
 * Turns level and custom events into JSON lines on disk and a list in memory. The public calls
 * build an Event and pass it to Send, which appends the line when there is a file and then stores
 * the event. The current kit and the clock source are statics shared by the whole process and held
 * without a lock, so a clock set once outlives the kit it was set for.
 */
#include "platform/services/analytics_kit.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace engine {
namespace {

constexpr LogSource kLog{"AnalyticsKit"};  // the start of this service's lines

AnalyticsKit* current = nullptr;
AnalyticsKit::Clock clockSource;

// True when the file ends in the middle of a line (a crash while writing the last event).
bool EndsMidLine(std::FILE* file) {
    if (std::fseek(file, -1, SEEK_END) != 0) return false;  // empty file
    const int last = std::fgetc(file);
    // C requires a reposition between reading and writing the same stream, and OpenFile may write
    // a newline next.
    std::fseek(file, 0, SEEK_END);
    return last != EOF && last != '\n';
}

}  // namespace

AnalyticsKit::AnalyticsKit(std::FILE* file, std::filesystem::path path) : file(file), path(std::move(path)) {}

AnalyticsKit::~AnalyticsKit() {
    if (file) std::fclose(file);
    // Another kit may have become current meanwhile; its pointer must survive this one's end.
    if (current == this) current = nullptr;
}

std::unique_ptr<AnalyticsKit> AnalyticsKit::OpenFile(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const auto path = dataDir / "analytics.jsonl";
    // Mode "a+" lets EndsMidLine read the last byte while writes still go to the end of the file.
    std::FILE* file = ec ? nullptr : std::fopen(path.c_str(), "a+");
    if (!file) {
        Fail(kLog, "cannot open " + path.string() + "; events are kept in memory only");
        return InMemory();
    }
    // Start on a fresh line so the next event is not glued to a torn one.
    if (EndsMidLine(file)) std::fputc('\n', file);
    return std::unique_ptr<AnalyticsKit>(new AnalyticsKit(file, path));
}

std::unique_ptr<AnalyticsKit> AnalyticsKit::InMemory() {
    return std::unique_ptr<AnalyticsKit>(new AnalyticsKit(nullptr, {}));
}

void AnalyticsKit::LevelStarted(int level) {
    Send({"level_start", level, {}}, /*levelEvent=*/true);
}

void AnalyticsKit::LevelComplete(int level) {
    Send({"level_complete", level, {}}, /*levelEvent=*/true);
}

void AnalyticsKit::CustomEvent(std::string_view name,
                               const std::vector<std::pair<std::string, std::string>>& params) {
    if (name.empty()) return Fail(kLog, "a custom event needs a name; event dropped");
    Send({std::string(name), 0, params}, /*levelEvent=*/false);
}

void AnalyticsKit::Send(Event event, bool levelEvent) {
    // Append comes first because the next line moves the event away.
    if (file) Append(event, levelEvent);
    events.push_back(std::move(event));
}

void AnalyticsKit::Append(const Event& event, bool levelEvent) {
    nlohmann::ordered_json line;
    line["time"] = TimeStamp();
    line["event"] = event.name;
    if (levelEvent) {
        line["level"] = event.level;
    } else {
        auto& params = line["params"];
        // Without this an event with no parameters would be written with "params":null instead of
        // {}.
        params = nlohmann::ordered_json::object();
        for (const auto& [key, value] : event.params) params[key] = value;
    }
    // Bad UTF-8 in a caller's text becomes U+FFFD instead of throwing out of the engine layer.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    if (!ok && !writeFailed)
        Log::Error(kLog("cannot write to " + path.string() + "; events are kept in memory"));
    // A write that succeeds clears the flag, so a failure after a recovery is logged again.
    writeFailed = !ok;
}

void AnalyticsKit::SetClock(Clock clock) {
    clockSource = std::move(clock);
}

std::string AnalyticsKit::TimeStamp() {
    const std::time_t now = clockSource ? static_cast<std::time_t>(clockSource()) : std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

AnalyticsKit* AnalyticsKit::Current() {
    return current;
}
void AnalyticsKit::SetCurrent(AnalyticsKit* kit) {
    current = kit;
}

}  // namespace engine
