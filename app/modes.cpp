#include "app/modes.h"

#include <iostream>

#include "app/paths.h"
#include "app/session.h"
#include "platform/data/validate.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"
#include "platform/services/prefs_command.h"

namespace tinttown_app {
namespace {

int RunHeadless(const Options& o, const char* argv0) {
    GameSession session(o, argv0);
    if (!session.LoadStartScene()) return 1;
    engine::Engine& eng = session.engine();
    double seconds = o.seconds >= 0 ? o.seconds : (o.autoplay ? 3600.0 : 10.0);
    eng.RunFor(seconds, o.dt);
    eng.Quit();
    return 0;
}

}  // namespace

int Run(const Options& o, const char* argv0) {
    switch (o.mode) {
        case Mode::Help: std::cout << Usage(); return 0;
        case Mode::Prefs: return engine::RunPrefsCommand(DataDir(o.dataDir), o.words, std::cout, std::cerr);
        case Mode::Headless: return RunHeadless(o, argv0);
        case Mode::Validate: return engine::ValidateResources(ResourceRoot(o.resources, argv0), std::cout);
        case Mode::Window:
            std::cerr << "tinttown: this mode is not built yet; run headless: tinttown --headless --seconds 10\n";
            return 2;
    }
    return 2;
}

}  // namespace tinttown_app
