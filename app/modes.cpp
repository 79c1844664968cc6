#include "app/modes.h"

#include <csignal>
#include <iostream>
#include <memory>

#include "app/data_dir_lock.h"
#include "app/paths.h"
#include "app/session.h"
#include "game/autoplay/auto_player.h"
#ifdef TINTTOWN_HAS_DESKTOP
#include "desktop/desktop_app.h"
#endif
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

// SIGTERM and SIGINT end a headless run after its frame, through the quit step like a closed
// window: the quit time is stored and the store committed and closed.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

int RunHeadless(const Options& o, const char* argv0) {
    stopSignal = 0;
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    GameSession session(o, argv0);
    if (!session.LoadStartScene()) return 1;
    engine::Engine& eng = session.engine();
    auto bot = MakeAutoPlayer(o, eng);
    // With the built-in player and a level count the run ends when the levels are done; the
    // time limit then only guards against a game that cannot be finished.
    double seconds = o.seconds >= 0 ? o.seconds : (bot && o.levels > 0 ? 3600.0 : 10.0);
    double end = engine::Time::timeAsDouble() + seconds;
    while (!engine::Time::Reached(end)) {
        eng.RunFrame(o.dt);
        if (bot && bot->finished()) break;
        if (stopSignal) break;
    }
    eng.Quit();
    if (const int signal = stopSignal) {
        engine::Log::Info(std::string("tinttown: stopped by ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") +
                          " after the frame at " + engine::ToText(engine::Time::timeAsDouble()) + " s");
        return 128 + signal;
    }
    if (bot && o.levels > 0 && !bot->finished()) {
        std::cerr << "tinttown: the built-in player completed " << bot->completedLevels() << " of "
                  << o.levels << " levels in " << seconds << " s of game time\n";
        return 1;
    }
    return 0;
}

#ifdef TINTTOWN_HAS_DESKTOP
int RunWindow(const Options& o, const char* argv0) {
    std::string why;
    if (!desktop::DesktopAvailable(&why)) {
        std::cerr << "tinttown: no display to open a window (" << why << ").\n"
                  << "Run it headless instead, for example:\n"
                  << "  tinttown --headless --autoplay --levels 2\n"
                  << "  tinttown --headless --seconds 30\n";
        return 1;
    }
    GameSession session(o, argv0);
    if (!session.LoadStartScene()) return 1;
    // In the window the built-in player clicks with real mouse events.
    auto bot = MakeAutoPlayer(o, session.engine(), [](AutoPlayer::Pointer action, float x, float y) {
        desktop::PushMouseEvent(static_cast<int>(action), x, y);
    });
    desktop::DesktopOptions d;
    d.screenshotPath = o.screenshot;
    d.screenshotAt = o.screenshotAt;
    d.stats = o.stats;
    if (o.seconds >= 0) d.quitAfter = o.seconds;
    if (bot && o.levels > 0) d.quitWhen = [&bot] { return bot->finished(); };
    int code = desktop::RunDesktop(session.engine(), d);
    if (code == 0 && bot && o.levels > 0 && !bot->finished()) {
        std::cerr << "tinttown: the built-in player completed " << bot->completedLevels() << " of "
                  << o.levels << " levels before the window closed\n";
        return 1;
    }
    return code;
}
#else
int RunWindow(const Options&, const char*) {
    std::cerr << "tinttown: this build has no window; run it headless: tinttown --headless --seconds 30\n";
    return 1;
}
#endif

}  // namespace

// Playing modes and changing prefs commands hold the data dir; reading commands do not.
bool Locks(const Options& o) {
    if (o.mode == Mode::Headless || o.mode == Mode::Window) return true;
    return o.mode == Mode::Prefs && !o.words.empty() && o.words.front() != "list" && o.words.front() != "get";
}

int Run(const Options& o, const char* argv0) {
    std::unique_ptr<DataDirLock> lock;
    if (Locks(o)) {
        lock = std::make_unique<DataDirLock>(DataDir(o.dataDir));
        if (!lock->held()) {
            std::cerr << "tinttown: " << lock->why() << "\n";
            return 1;
        }
    }
    switch (o.mode) {
        case Mode::Help:
            std::cout << Usage();
            return 0;
        case Mode::Prefs:
            return engine::RunPrefsCommand(DataDir(o.dataDir), o.words, std::cout, std::cerr);
        case Mode::Headless:
            return RunHeadless(o, argv0);
        case Mode::Validate:
            // The game starts from Scenes/Main: a tree without it would start the showcase.
            return engine::ValidateResources(ResourceRoot(o.resources, argv0), std::cout, {kMainScene});
        case Mode::Window:
            return RunWindow(o, argv0);
    }
    return 2;
}

}  // namespace tinttown_app
