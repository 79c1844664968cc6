// Built into the desktop library (see app/CMakeLists.txt), not into the program: the one name
// the program looks up after dlopen.
#include "app/desktop_entry.h"

namespace {

int Run(engine::Engine& engine, const desktop::DesktopOptions& options, std::function<void()> perFrame) {
    return desktop::RunDesktop(engine, options, std::move(perFrame));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const tinttown_app::DesktopEntry* tinttown_desktop_entry() {
    static const tinttown_app::DesktopEntry entry = [] {
        tinttown_app::DesktopEntry e;
        e.available = &desktop::DesktopAvailable;
        e.run = &Run;
        e.pushMouseTap = &desktop::PushMouseTap;
        e.pushMouseEvent = &desktop::PushMouseEvent;
        return e;
    }();
    return &entry;
}
