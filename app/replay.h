// Recorder and Replayer: a run's outside world written down and fed back, at the engine's seams
// so that the window and headless runs record the same way. The recorder sees every frame's
// step and latched input events (Input's latch filter), every reading of the local and the UTC
// clock (LocalClock's and AnalyticsKit's sources), the frames in which the resource loader
// handed asynchronous loads over, and the pause, resume and quit calls (engine phase hooks), and writes them
// to the file as they happen, flushed every frame, so a crash leaves the recording too. The replayer puts a
// checked Recording (app/recording.h) in place of those sources: the caller asks it for each frame's step and
// runs the frame; it replaces the frame's input with the recorded events and hands out the recorded clock
// readings in order. Both set engine-wide sources: one of them at a time, attached to the current engine,
// main thread only; each restores the system sources when it goes.
#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/recording.h"
#include "platform/core/connection.h"

namespace engine {
class Engine;
}

namespace tinttown_app {

class Recorder {
  public:
    // Creates the file and writes its head; none, with the reason in `why`, when it cannot.
    static std::unique_ptr<Recorder> Open(const std::filesystem::path& file, const std::string& version,
                                          uint32_t seed, std::string* why);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts taking the engine's input, clocks, pauses and quit down (before the scene loads,
    // so that its first readings are in the file too).
    void Attach(engine::Engine& engine);
    // Writes the end line (once): the run ended without a crash.
    void Finish();
    const std::filesystem::path& file() const { return path; }

  private:
    Recorder(std::FILE* file, std::filesystem::path path);
    void Line(const std::string& text);

    std::FILE* out = nullptr;
    std::filesystem::path path;
    uint64_t frames = 0;
    std::optional<Recording::Screen> lastScreen;
    bool writeFailed = false;
    bool attached = false;
    engine::Connection pauseHook, quitHook;
};

class Replayer {
  public:
    explicit Replayer(Recording recording);
    ~Replayer();
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    void Attach(engine::Engine& engine);
    // Applies what the recording did before its next frame (pause, resume, quit, the screen)
    // and returns that frame's step; none once the recording is played out or has quit.
    std::optional<double> BeginFrame();
    bool done() const { return next >= rec.frames.size() || quitDone; }
    // Plays what followed the last frame (the quit), when the frames are over, then CheckAllRead.
    void Finish();
    // Every recorded clock reading was asked for; otherwise the run diverged (said once).
    void CheckAllRead();
    // The game took another way than the recording (it read a clock at another frame, or more
    // often): said once in an error line, counted here.
    bool diverged() const { return divergence; }

  private:
    int64_t Take(std::vector<Recording::Reading>& readings, size_t& cursor, const char* what);
    void ApplyControls(const std::vector<Recording::Control>& controls);

    Recording rec;
    engine::Engine* eng = nullptr;
    size_t next = 0;  // the frame BeginFrame hands out next
    size_t clockAt = 0, utcAt = 0, loadsAt = 0;
    bool quitDone = false;
    bool finished = false;
    bool divergence = false;
};

}  // namespace tinttown_app
