#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {
std::mutex logMutex;
std::FILE* logFile = nullptr;
std::filesystem::path logPath;
size_t logBytes = 0;  // the open file's size
size_t logCap = Log::kDefaultFileCap;
bool echoStderr = true;
LogCapture* capture = nullptr;

// Opens the log for appending. Never blocks (a FIFO in its place would hold up the start for
// good) and takes only a regular file: a directory, a device or a pipe there is said once on
// stderr. A file already at its cap moves aside first.
std::FILE* OpenLog(const std::filesystem::path& path, bool mayRotate) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        const std::string line = "tinttown: the log " + path.string() +
                                 " is not a regular file that can be written; logging to stderr only\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return nullptr;
    }
    if (mayRotate && static_cast<size_t>(st.st_size) >= logCap) {
        ::close(fd);
        std::error_code ec;
        std::filesystem::rename(path, path.string() + ".1", ec);
        return OpenLog(path, /*mayRotate=*/false);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) ::close(fd);
    logBytes = static_cast<size_t>(st.st_size);
    return file;
}

// The log is capped: a line that would take it past the cap goes to a new file, the full one
// kept as tinttown.log.1 (the one before it goes).
void WriteLine(std::FILE* out, const char* tag, std::string_view text, std::string_view where) {
    std::fwrite(tag, 1, std::char_traits<char>::length(tag), out);
    std::fwrite(text.data(), 1, text.size(), out);
    if (!where.empty()) {
        std::fwrite(" (", 1, 2, out);
        std::fwrite(where.data(), 1, where.size(), out);
        std::fputc(')', out);
    }
    std::fputc('\n', out);
}

void WriteToFile(const char* tag, std::string_view text, std::string_view where) {
    const size_t bytes =
        std::char_traits<char>::length(tag) + text.size() + (where.empty() ? 0 : where.size() + 3) + 1;
    if (logBytes > 0 && logBytes + bytes > logCap) {
        std::fclose(logFile);
        std::error_code ec;
        std::filesystem::rename(logPath, logPath.string() + ".1", ec);
        logFile = OpenLog(logPath, /*mayRotate=*/false);
        if (!logFile) return;
    }
    WriteLine(logFile, tag, text, where);
    std::fflush(logFile);
    logBytes += bytes;
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text, std::string_view where) {
    std::lock_guard lock(logMutex);
    const char* tag = level == LogLevel::Info ? "[info] " : "[error] ";
    bool echo = capture ? capture->echo : echoStderr;
    if (capture) capture->lines.push_back({level, std::string(text), std::string(where)});
    if (echo) WriteLine(stderr, tag, text, where);
    if (logFile) WriteToFile(tag, text, where);
}

std::string LogSource::operator()(std::string_view text) const {
    if (name.empty()) return std::string(text);
    std::string line(name);
    line += ": ";
    line += text;
    return line;
}

void Log::SetFile(const std::filesystem::path& path) {
    std::lock_guard lock(logMutex);
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
    logPath = path;
    if (path.empty()) return;
    logFile = OpenLog(path, /*mayRotate=*/true);
}

void Log::SetFileCap(size_t bytes) {
    std::lock_guard lock(logMutex);
    logCap = bytes;
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(logMutex);
    echoStderr = echo;
}

LogCapture::LogCapture(bool echo) : echo(echo) {
    std::lock_guard lock(logMutex);
    previous = capture;
    capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex);
    capture = previous;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::ContainsSubstring(std::string_view part) const {
    for (auto& l : lines)
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines)
        if (l.text == text) ++n;
    return n;
}

int LogCapture::ErrorCount() const {
    int n = 0;
    for (auto& l : lines)
        if (l.level == LogLevel::Error) ++n;
    return n;
}

}  // namespace engine
