// Log: information and error lines, written exactly as given, to stderr and the log file.
// A line may carry where in the source it was written ("game/city/city_manager.cpp:148"): the
// file and stderr show it after the text, in parentheses; the text itself stays as given.
// Tests swap in a capture (LogCapture) to read back what was written. Main thread only,
// except that lines written from a worker are serialized by a mutex.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    std::string where;  // "file:line", or empty
};

// A service's lines start with its name ("PrefStore: cannot open ..."); one constant a service,
// `constexpr LogSource kLog{"PrefStore"};`, spells the name once.
struct LogSource {
    std::string_view name;
    std::string operator()(std::string_view text) const;  // "<name>: <text>"; the text alone without a name
};
// The source of the lines the game writes word for word, with no name before them: texts that
// players, tests and tools know exactly as they stand ("Facade is null").
inline constexpr LogSource kWordForWord{};

class Log {
  public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text, std::string_view where = {});

    // Appends every line to this file as well (the data dir's tinttown.log); empty path closes it.
    // The file stays below its cap: when full it moves to the same name with ".1" (replacing the
    // one there) and a new file starts, at open and while lines are written.
    static void SetFile(const std::filesystem::path& path);
    static constexpr size_t kDefaultFileCap = 1 << 20;
    static void SetFileCap(size_t bytes);  // tests
    // Stops echoing to stderr (benchmarks, quiet tool commands).
    static void SetEchoToStderr(bool echo);
};

// While alive, collects every line (still echoed to stderr only if echo is true).
class LogCapture {
  public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;           // any line equal to text
    bool ContainsSubstring(std::string_view part) const;  // any line containing part
    int Count(std::string_view text) const;               // lines equal to text
    int ErrorCount() const;
    void Clear() { lines.clear(); }

  private:
    friend class Log;
    std::vector<LogLine> lines;
    bool echo;
    LogCapture* previous;
};

}  // namespace engine
