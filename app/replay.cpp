/*
 * Records a run through callbacks on the input latch, the clocks, the load hand-over and the
 * engine's pause and quit phases, and replays one by putting recorded values behind the same
 * sources. In a replay the caller alternates BeginFrame with running an engine frame: BeginFrame
 * moves next on, and the latch filter then serves the events of frame next - 1. Clock readings and
 * loads have their own cursors, matched against the engine's frame count. The callbacks capture
 * this, so they must be removed before their owner goes.
 */
#include "app/replay.h"

#include <chrono>
#include <ctime>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/resource_loader.h"
#include "platform/input/input.h"
#include "platform/input/input_feed.h"
#include "platform/input/screen.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/local_clock.h"

namespace tinttown_app {
namespace {
// Local calendar fields turned straight into seconds, so the time zone is already included. tm
// counts years from 1900 and months from 0: 125 and 11 stand for December 2025.
int64_t SystemLocalNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    return engine::LocalClock::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                         local.tm_min, local.tm_sec);
}

// Clears the recorder's and the replayer's callbacks alike, so it would also cut off another one
// still attached. Repeating it does no harm, which lets both Finish and the destructor call it.
void RestoreSystemSources() {
    if (engine::ResourceLoader* loader = engine::ResourceLoader::Current()) {
        loader->SetHandOverListener(nullptr);
        loader->SetHandOverScript(nullptr);
    }
    engine::Input::SetLatchFilter(nullptr);
    engine::LocalClock::SetSource(nullptr);
    engine::AnalyticsKit::SetClock(nullptr);
}
}  // namespace

// ---- Recorder ----

std::unique_ptr<Recorder> Recorder::Open(const std::filesystem::path& file, const std::string& version,
                                         uint32_t seed, std::string* why) {
    // An existing file of this name is emptied.
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        if (why) *why = "cannot write the recording " + file.string();
        return nullptr;
    }
    std::unique_ptr<Recorder> r(new Recorder(f, file));
    r->Line(kRecordingMagic);
    r->Line("version " + version);
    r->Line("seed " + std::to_string(seed));
    std::fflush(f);
    return r;
}

Recorder::Recorder(std::FILE* file, std::filesystem::path p) : out(file), path(std::move(p)) {}

// Finish comes first because it still writes to the file: a recorder destroyed while attached gets
// its end line too.
Recorder::~Recorder() {
    Finish();
    RestoreSystemSources();
    std::fclose(out);
}

void Recorder::Line(const std::string& text) {
    // Once a write has failed here, no later line follows, the end line included, so the file does
    // not pass as finished.
    if (writeFailed) return;
    if (std::fputs(text.c_str(), out) < 0 || std::fputc('\n', out) == EOF) {
        writeFailed = true;  // said once; the run goes on without its recording
        engine::Log::Error("Cannot write the recording " + path.string() +
                           "; the rest of the run is not recorded");
    }
}

void Recorder::Attach(engine::Engine& engine) {
    attached = true;
    engine::Input::EnsureInstalled();  // a frame without any input is still a frame of the file
    engine::Input::SetLatchFilter([this](std::vector<engine::InputEvent>& events) {
        ++frames;
        // The frame line must come before the screen and event lines, since the reader attaches
        // those to the last frame it opened.
        Line(FrameLine(engine::Time::unscaledDeltaTimeAsDouble()));
        const Recording::Screen s{engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi()};
        // lastScreen starts empty, so the first frame writes its screen in any case.
        if (!lastScreen || lastScreen->width != s.width || lastScreen->height != s.height ||
            lastScreen->dpi != s.dpi) {
            Line(ScreenLine(s));
            lastScreen = s;
        }
        for (const auto& e : events) Line(EventLine(e));
        std::fflush(out);
    });
    // The game gets the very value that was written, not a second reading that might differ by a
    // second.
    engine::LocalClock::SetSource([this] {
        const int64_t now = SystemLocalNow();
        Line("clock " + std::to_string(now));
        return now;
    });
    engine::AnalyticsKit::SetClock([this] {
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        Line("utc " + std::to_string(now));
        return now;
    });
    // Loads hand over when the disk allows, so the file says in which frame each one did.
    if (engine::ResourceLoader* loader = engine::ResourceLoader::Current())
        loader->SetHandOverListener([this](uint64_t ticket) {
            // The frame number is spelled out because this line can come before the line of the
            // frame it belongs to.
            Line("loads " + std::to_string(engine::Time::frameCount()) + " " + std::to_string(ticket));
        });
    engine::Engine* eng = &engine;
    pauseHook = engine.AddPhaseHook(engine::FramePhase::Pause, [this, eng] {
        // Pausing and resuming raise the same phase, so the engine's state at that moment tells
        // them apart.
        Line(ControlLine(eng->paused() ? Recording::Control::Pause : Recording::Control::Resume));
        std::fflush(out);
    });
    quitHook = engine.AddPhaseHook(engine::FramePhase::Quit, [this] {
        Line(ControlLine(Recording::Control::Quit));
        std::fflush(out);
    });
}

void Recorder::Finish() {
    if (!attached) return;  // finished already, or never attached
    // Hooks and sources are removed before the end line is written, because the reader refuses a
    // file with anything after it. Clearing the flag makes a second call do nothing.
    attached = false;
    pauseHook.Disconnect();
    quitHook.Disconnect();
    RestoreSystemSources();
    Line("end " + std::to_string(frames));
    std::fflush(out);
}

// ---- Replayer ----

Replayer::Replayer(Recording recording) : rec(std::move(recording)) {}

Replayer::~Replayer() {
    RestoreSystemSources();
}

void Replayer::Attach(engine::Engine& engine) {
    eng = &engine;
    engine::Input::EnsureInstalled();
    engine::Input::SetLatchFilter([this](std::vector<engine::InputEvent>& events) {
        // The recorded events in place of whatever came in live (a window's own mouse).
        events.clear();
        // BeginFrame has already moved next on, so the running frame is next - 1. A frame run
        // before the first BeginFrame gets no input.
        if (next > 0 && next <= rec.frames.size()) events = rec.frames[next - 1].events;
    });
    engine::LocalClock::SetSource([this] { return Take(rec.clock, clockAt, "local clock"); });
    engine::AnalyticsKit::SetClock([this] { return Take(rec.utc, utcAt, "UTC clock"); });
    // The loads hand over in the frames the recording says, waiting for the worker if need be.
    if (engine::ResourceLoader* loader = engine::ResourceLoader::Current())
        loader->SetHandOverScript([this]() -> uint64_t {
            const uint64_t frame = engine::Time::frameCount();
            // With an entry for frame 120 and ticket 7, this gives 0 up to frame 119 and 7 in
            // frame 120. An entry whose frame passes unasked blocks those behind it, and
            // CheckAllRead counts them.
            if (loadsAt >= rec.loads.size() || rec.loads[loadsAt].frame != frame) return 0;
            return static_cast<uint64_t>(rec.loads[loadsAt++].value);
        });
}

int64_t Replayer::Take(std::vector<Recording::Reading>& readings, size_t& cursor, const char* what) {
    const uint64_t frame = engine::Time::frameCount();
    // Past the last reading the clock stands still at that value, or at 0 if there was none, so
    // the run can go on after the error.
    if (cursor >= readings.size()) {
        if (!divergence)
            engine::Log::Error(std::string("Replay: the game read the ") + what + " in frame " +
                               std::to_string(frame) +
                               " more often than the recording did; it took another way");
        divergence = true;
        return readings.empty() ? 0 : readings.back().value;
    }
    const Recording::Reading& r = readings[cursor++];
    // A reading taken in the wrong frame is still used up and returned, which keeps the later ones
    // in order.
    if (r.frame != frame && !divergence) {
        engine::Log::Error(std::string("Replay: the game read the ") + what + " in frame " +
                           std::to_string(frame) + ", the recording in frame " + std::to_string(r.frame) +
                           "; it took another way");
        divergence = true;
    }
    return r.value;
}

// A quit ends the list: controls recorded after it are dropped.
void Replayer::ApplyControls(const std::vector<Recording::Control>& controls) {
    for (Recording::Control c : controls) {
        if (quitDone) return;
        if (c == Recording::Control::Quit) {
            quitDone = true;
            eng->Quit();
        } else {
            eng->Pause(c == Recording::Control::Pause);
        }
    }
}

// Controls recorded after the previous frame come first, since a quit among them means no further
// frame. With three frames, calls one to three return their steps; the fourth applies the last
// frame's controls and returns none.
std::optional<double> Replayer::BeginFrame() {
    if (!eng || quitDone || finished) return std::nullopt;
    ApplyControls(next == 0 ? rec.beforeFirstFrame : rec.frames[next - 1].after);
    if (quitDone || next >= rec.frames.size()) {
        finished = true;
        return std::nullopt;
    }
    const Recording::Frame& f = rec.frames[next];
    if (f.screen) engine::InputFeed::SetScreen(f.screen->width, f.screen->height, f.screen->dpi);
    ++next;
    return f.step;
}

// done() turns true once the last step is handed out, before the controls after that frame are
// applied. A caller that stops there gets them applied here; the finished flag keeps them from
// running twice. If frames remain, no controls are applied.
void Replayer::Finish() {
    if (!eng) return;
    if (!finished && !quitDone) {
        finished = true;
        if (next >= rec.frames.size())
            ApplyControls(rec.frames.empty() ? rec.beforeFirstFrame : rec.frames.back().after);
    }
    CheckAllRead();
}

// Each cursor moves only while below its list's size, so the subtractions cannot wrap.
void Replayer::CheckAllRead() {
    // Readings the game never asked for: it did less than the recorded run (a purchase short).
    const size_t unread =
        (rec.clock.size() - clockAt) + (rec.utc.size() - utcAt) + (rec.loads.size() - loadsAt);
    if (unread > 0 && !divergence) {
        engine::Log::Error("Replay: the game left " + std::to_string(unread) +
                           " recorded clock readings or load hand-overs unread; it took another way");
        divergence = true;
    }
}

}  // namespace tinttown_app
