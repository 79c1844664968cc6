#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {
namespace {
std::mutex logMutex;
std::ofstream logFile;
bool echoStderr = true;
LogCapture* capture = nullptr;
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(logMutex);
    const char* tag = level == LogLevel::Info ? "[info] " : "[error] ";
    bool echo = capture ? capture->echo : echoStderr;
    if (capture) capture->lines.push_back({level, std::string(text)});
    if (echo) {
        std::fwrite(tag, 1, std::char_traits<char>::length(tag), stderr);
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (logFile.is_open()) {
        logFile << tag << text << '\n';
        logFile.flush();
    }
}

void Log::SetFile(const std::filesystem::path& path) {
    std::lock_guard lock(logMutex);
    if (logFile.is_open()) logFile.close();
    if (!path.empty()) logFile.open(path, std::ios::app);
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

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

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
