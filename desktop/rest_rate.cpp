#include "desktop/rest_rate.h"

namespace desktop {

void RestRate::Frame(double now, bool input, bool changed) {
    // The window's first frame counts as activity: a fresh start is never at rest.
    if (!started || input || changed) {
        started = true;
        lastActive = now;
        rest = false;
        return;
    }
    rest = now - lastActive >= settle;
}

}  // namespace desktop
