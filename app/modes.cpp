#include "app/modes.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>

#include "app/crash_recordings.h"
#include "app/data_dir_lock.h"
#include "app/desktop_loader.h"
#include "app/paths.h"
#include "app/recording.h"
#include "app/replay.h"
#include "app/session.h"
#include "app/simulate.h"
#include "app/version.h"
#include "casual_kit/consumables/consumables_manager.h"
#include "game/autoplay/auto_player.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/validate.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"
#include "platform/services/prefs_command.h"

namespace tinttown_app {
namespace {

std::unique_ptr<AutoPlayer> MakeAutoPlayer(
    const Options& o, engine::Engine& eng,
    std::function<void(AutoPlayer::Pointer, float, float)> pointer = {}) {
    if (!o.autoplay) return nullptr;
    AutoPlayer::Settings settings;
    settings.pointer = std::move(pointer);
    settings.levels = o.levels;
    settings.seed = o.seed;
    settings.report = [](const std::string& line) { std::cout << line << std::endl; };
    auto bot = std::make_unique<AutoPlayer>(settings);
    bot->Attach(eng);
    return bot;
}

// SIGTERM, SIGINT and SIGHUP (a closed terminal) end a headless run after its frame, through
// the quit step like a closed window: the quit time is stored and the store committed and closed.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

extern "C" void OnHangUp(int) {
    ::kill(::getpid(), SIGTERM);
}

// --record FILE: the recorder, attached before the scene loads; none when not asked for or the
// file cannot be written (said on stderr, `failed` set).
std::unique_ptr<Recorder> StartRecording(const std::filesystem::path& file, GameSession& session,
                                         bool* failed) {
    std::string why;
    auto recorder = Recorder::Open(file, kGameVersion, session.seed(), &why);
    if (!recorder) {
        std::cerr << "tinttown: " << why << "\n";
        if (failed) *failed = true;
        return nullptr;
    }
    recorder->Attach(session.engine());
    return recorder;
}

// --stats without a window: what the frames cost, said once when the run ends (there is no draw
// and no real frame rate to report each second).
std::string Fixed(double v, int decimals) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

class HeadlessStats {
  public:
    void Frame(engine::Engine& eng, double step) {
        const auto start = std::chrono::steady_clock::now();
        eng.RunFrame(step);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        longest = std::max(longest, ms);
        ++frames;
    }
    void Print(std::ostream& out) const {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        out << "stats: " << frames << " frames, " << Fixed(engine::Time::timeAsDouble(), 2)
            << " s of game time in " << Fixed(wall, 2) << " s, " << Fixed(frames ? total / frames : 0.0, 3)
            << " ms cpu/frame (longest " << Fixed(longest, 3) << " ms)" << std::endl;
    }

  private:
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    double total = 0, longest = 0;
    long long frames = 0;
};

// A recording a window run left (it crashed, or ended on an error) is kept under its time and
// said at the next start, with the way to replay it.
void KeepLeftRecording(const std::filesystem::path& dataDir) {
    if (auto kept = KeepCrashRecording(dataDir / "tinttown.replay"))
        engine::Log::Info("tinttown: an earlier window run did not end well; its recording is kept as " +
                          kept->string() + ": replay it with tinttown --replay " + kept->string() +
                          " --unfinished");
}

int ReportStop() {
    const int signal = stopSignal;
    const char* name = signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "SIGINT";
    engine::Log::Info(std::string("tinttown: stopped by ") + name + " after the frame at " +
                      engine::ToText(engine::Time::timeAsDouble()) + " s");
    return 128 + signal;
}

int RunHeadless(const Options& o, const char* argv0, Replayer* replay) {
    stopSignal = 0;
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);
    GameSession session(o, argv0);
    KeepLeftRecording(session.dataDir());
    engine::Engine& eng = session.engine();
    std::unique_ptr<Recorder> recorder;
    if (!o.record.empty()) {
        bool failed = false;
        recorder = StartRecording(o.record, session, &failed);
        if (failed) return 1;
    }
    if (replay) replay->Attach(eng);
    if (!session.LoadStartScene()) return 1;
    HeadlessStats stats;
    struct PrintStats {
        const HeadlessStats& stats;
        bool wanted;
        ~PrintStats() {
            if (wanted) stats.Print(std::cout);
        }
    } printStats{stats, o.stats};
    if (replay) {
        // The recorded steps, input and clock readings, as fast as the frames run.
        while (std::optional<double> step = replay->BeginFrame()) {
            stats.Frame(eng, *step);
            if (stopSignal) break;
        }
        if (stopSignal) {
            eng.Quit();
            return ReportStop();
        }
        replay->Finish();
        return replay->diverged() ? 1 : 0;
    }
    auto bot = MakeAutoPlayer(o, eng);
    // With the built-in player and a level count the run ends when the levels are done; the
    // time limit then only guards against a game that cannot be finished.
    // A level takes the built-in player a minute or two of game time at most; ten minutes a level
    // (and an hour at least) leaves room for waiting on the street.
    double seconds =
        o.seconds >= 0 ? o.seconds : (bot && o.levels > 0 ? std::max(3600.0, 600.0 * o.levels) : 10.0);
    double end = engine::Time::timeAsDouble() + seconds;
    bool first = true;
    while (!engine::Time::Reached(end)) {
        stats.Frame(eng, o.dt);
        if (std::exchange(first, false))
            if (const std::string why = session.SpotBeyondStreet(); !why.empty()) {
                std::cerr << "tinttown: " << why << "\n";
                eng.Quit();
                return 2;
            }
        if (bot && bot->finished()) break;
        if (stopSignal) break;
    }
    eng.Quit();
    if (recorder) recorder->Finish();
    if (stopSignal) return ReportStop();
    if (bot && o.levels > 0 && !bot->finished()) {
        std::cerr << "tinttown: the built-in player completed " << bot->completedLevels() << " of "
                  << o.levels << " levels in " << seconds << " s of game time\n";
        return 1;
    }
    return 0;
}

int RunWindow(const Options& o, const char* argv0, Replayer* replay) {
    std::string why;
    // The runtime is loaded only now, so that no other mode maps the window libraries.
    const DesktopEntry* desktopRuntime = LoadDesktop(DesktopLibraryCandidates(argv0), &why);
    if (!desktopRuntime) {
        std::cerr << "tinttown: the desktop runtime could not be loaded: " << why << "; use --headless\n"
                  << "  tinttown --headless --seconds 30\n";
        return 1;
    }
    if (!desktopRuntime->available(&why)) {
        std::cerr << "tinttown: no display to open a window (" << why << ").\n"
                  << "Run it headless instead, for example:\n"
                  << "  tinttown --headless --autoplay --levels 2\n"
                  << "  tinttown --headless --seconds 30\n";
        return 1;
    }
    // The window's runtime turns SIGTERM into a closed window; a closed terminal ends it the same way.
    std::signal(SIGHUP, OnHangUp);
    GameSession session(o, argv0);
    KeepLeftRecording(session.dataDir());
    // Every window run is recorded, to --record FILE or else beside the log: when it ends on an
    // error the recording stays there (a crash leaves it too), so the failure can be replayed.
    const bool besideLog = o.record.empty();
    const std::filesystem::path recordFile =
        besideLog ? session.dataDir() / "tinttown.replay" : std::filesystem::path(o.record);
    std::unique_ptr<Recorder> recorder;
    if (!replay) {
        bool failed = false;
        recorder = StartRecording(recordFile, session, &failed);
        if (failed && !besideLog) return 1;
    }
    if (replay) replay->Attach(session.engine());
    auto endRecording = [&](int code) {
        if (!recorder) return code;
        recorder->Finish();
        recorder.reset();
        std::error_code ec;
        // A run that failed keeps its recording; one that ended well or on a wrong argument
        // (exit 2, nothing to replay) does not.
        const bool failed = code != 0 && code != 2;
        std::optional<std::filesystem::path> kept;
        if (!failed && besideLog)
            std::filesystem::remove(recordFile, ec);
        else if (failed && besideLog)
            kept = KeepCrashRecording(recordFile);
        if (failed) {
            const std::string file = kept ? kept->string() : recordFile.string();
            engine::Log::Error("The run's recording is left at " + file +
                               ": replay it with tinttown --replay " + file);
        }
        return code;
    };
    if (!session.LoadStartScene()) return endRecording(1);
    // In the window the built-in player clicks with real mouse events.
    auto bot =
        MakeAutoPlayer(o, session.engine(), [desktopRuntime](AutoPlayer::Pointer action, float x, float y) {
            desktopRuntime->pushMouseEvent(static_cast<int>(action), x, y);
        });
    desktop::DesktopOptions d;
    d.screenshotPath = o.screenshot;
    d.screenshotAt = o.screenshotAt;
    d.stats = o.stats;
    if (o.windowWidth > 0) {
        d.width = o.windowWidth;
        d.height = o.windowHeight;
    }
    d.inspectorShown = !o.inspect.empty();
    d.inspectorSelect = o.inspect;
    d.inspectorCoins = [] {
        auto* consumables = ZCasualGameKit::ConsumablesManager::Instance.get();
        return consumables ? engine::ToText(consumables->GetConsumableUnits("coins")) : std::string("none");
    };
    if (o.seconds >= 0) d.quitAfter = o.seconds;
    if (bot && o.levels > 0) d.quitWhen = [&bot] { return bot->finished(); };
    std::function<void()> perFrame;
    double replayStep = d.fixedStep;
    if (replay) {
        // The recorded steps in place of the real ones; the window closes when they are played.
        perFrame = [&] {
            if (std::optional<double> step = replay->BeginFrame()) replayStep = *step;
        };
        d.stepFor = [&replayStep](double) { return replayStep; };
        d.quitWhen = [replay] { return replay->done(); };
    }
    // The street is built in the first frame: a --spot beyond it ends the run after that frame.
    std::string spotRefused;
    if (o.spot >= 0) {
        perFrame = [&session, &spotRefused, frames = 0, inner = std::move(perFrame)]() mutable {
            if (++frames == 2) spotRefused = session.SpotBeyondStreet();
            if (inner) inner();
        };
        d.quitWhen = [&spotRefused, inner = std::move(d.quitWhen)] {
            return !spotRefused.empty() || (inner && inner());
        };
    }
    int code = desktopRuntime->run(session.engine(), d, perFrame);
    if (!spotRefused.empty()) {
        std::cerr << "tinttown: " << spotRefused << "\n";
        code = 2;
    }
    if (code == 0 && bot && o.levels > 0 && !bot->finished()) {
        std::cerr << "tinttown: the built-in player completed " << bot->completedLevels() << " of "
                  << o.levels << " levels before the window closed\n";
        code = 1;
    }
    if (replay) replay->CheckAllRead();  // the window itself quit after the last frame
    if (code == 0 && replay && replay->diverged()) code = 1;
    return endRecording(code);
}

// Each problem is a line on stderr; what was read is said on stdout when there is none.
int RunValidate(const std::filesystem::path& root) {
    engine::ValidateSummary checked;
    std::ostringstream problems;
    // The game starts from Scenes/Main: a tree without it would start the showcase.
    const int code = engine::ValidateResources(root, problems, {kMainScene}, &checked);
    const std::string found = problems.str();
    std::cerr << found;
    if (code == 0) {
        std::cout << "validate: " << root.string() << ": no problems in " << checked.Text() << "\n";
    } else {
        const auto lines = std::count(found.begin(), found.end(), '\n');
        std::cerr << "validate: " << root.string() << ": " << lines << (lines == 1 ? " problem" : " problems")
                  << "\n";
    }
    return code;
}

}  // namespace

// Playing modes and changing prefs commands hold the data dir; reading commands do not.
bool Locks(const Options& o) {
    if (o.mode == Mode::Headless || o.mode == Mode::Window) return true;
    return o.mode == Mode::Prefs && !o.words.empty() && o.words.front() != "list" && o.words.front() != "get";
}

int Run(const Options& given, const char* argv0) {
    // A file-size limit (ulimit -f) would end the program at the write past it; the write fails
    // instead, which the store and the log take as a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // A data dir given that is something else (a file, a FIFO, /dev/null) is a wrong argument,
    // found before its lock file would be tried inside it.
    if (!given.dataDir.empty()) {
        if (const std::string what = NotADirectory(given.dataDir); !what.empty()) {
            std::cerr << "tinttown: --data-dir " << given.dataDir << ": the data dir is " << what
                      << ", not a directory\n"
                      << UsageHint() << "\n";
            return 2;
        }
    }
    // A recording is checked whole before anything opens or saves: a refused one changes nothing.
    Options o = given;
    std::unique_ptr<Replayer> replay;
    if (!o.replay.empty()) {
        RecordingRead read = ReadRecording(o.replay, kGameVersion, o.unfinished);
        if (!read.recording) {
            std::cerr << "tinttown: cannot replay " << read.error << "\n";
            return 1;
        }
        o.seed = read.recording->seed;
        o.seedGiven = true;
        replay = std::make_unique<Replayer>(std::move(*read.recording));
    }
    std::unique_ptr<DataDirLock> lock;
    if (Locks(o)) {
        lock = std::make_unique<DataDirLock>(DataDir(o.dataDir));
        if (!lock->held()) {
            std::cerr << "tinttown: " << lock->why() << "\n";
            return 1;
        }
        if (!lock->writable())
            engine::Log::Error("tinttown: the data dir " + DataDir(o.dataDir).string() +
                               " cannot be written (" + lock->whyReadOnly() +
                               "); playing with the saves read-only: nothing will be saved");
    }
    switch (o.mode) {
        case Mode::Help:
            std::cout << "tinttown " << kGameVersion
                      << ": a casual house-makeover game with an idle city.\n\n"
                      << Usage();
            return 0;
        case Mode::Version:
            std::cout << "tinttown " << kGameVersion << "\n";
            return 0;
        case Mode::Prefs:
            return engine::RunPrefsCommand(DataDir(o.dataDir), o.words, std::cout, std::cerr);
        case Mode::Headless:
            return RunHeadless(o, argv0, replay.get());
        case Mode::Simulate:
            return RunSimulate(o, argv0, std::cout, std::cerr);
        case Mode::Validate:
            return RunValidate(ResourceRoot(o.resources, argv0));
        case Mode::Window:
            return RunWindow(o, argv0, replay.get());
    }
    return 2;
}

}  // namespace tinttown_app
