// A desktop runtime as another build of tinttown leaves it beside the program: the same entry
// table, another build (its layouts of the engine's types may differ from this program's).
#include "app/desktop_entry.h"

namespace {
bool Available(std::string* why) {
    if (why) *why = "a stand-in runtime";
    return true;
}
int Run(engine::Engine&, const desktop::DesktopOptions&, std::function<void()>) {
    return 3;
}
bool Tap(float, float) {
    return false;
}
bool Event(int, float, float) {
    return false;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) const tinttown_app::DesktopEntry* tinttown_desktop_entry() {
    static const tinttown_app::DesktopEntry entry = [] {
        tinttown_app::DesktopEntry e;
        e.available = &Available;
        e.run = &Run;
        e.pushMouseTap = &Tap;
        e.pushMouseEvent = &Event;
        return e;
    }();
    return &entry;
}
