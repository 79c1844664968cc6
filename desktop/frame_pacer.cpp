#include "desktop/frame_pacer.h"

#include <algorithm>

namespace desktop {

FramePacer::FramePacer(double hz, bool swapWaitsForDisplay, double restHz)
    : interval(1.0 / (hz > 0 ? hz : 60.0)),
      restInterval(restHz > 0 ? std::max(1.0 / restHz, interval) : interval),
      paces(!swapWaitsForDisplay) {}

double FramePacer::WaitBefore(double now) {
    if (!started) {
        started = true;
        last = now;
        next = now + interval;
        restNext = now + restInterval;
        return 0;
    }
    if (rest) {
        // The frames at rest keep their own cadence, from the last frame's start; the display's
        // cadence and the watch for fast swaps start afresh once the rest ends.
        const double start = std::max(now, restNext);
        restNext = start - restNext < restInterval ? restNext + restInterval : start + restInterval;
        next = start + interval;
        last = start;
        fastFrames = 0;
        return start - now;
    }
    restNext = now + restInterval;
    if (!paces) {
        // A swap that waits for the display spaces frames by its period; half of it is far off.
        fastFrames = now - last < interval * 0.5 ? fastFrames + 1 : 0;
        last = now;
        if (fastFrames < kFastFramesToPace) return 0;
        paces = true;
        next = now;
    }
    if (now >= next) {
        // On time or a little late: the cadence holds; later than a period: it starts afresh
        // from now, so the next frames do not hurry to catch up.
        next = now - next < interval ? next + interval : now + interval;
        return 0;
    }
    const double wait = next - now;
    next += interval;
    return wait;
}

}  // namespace desktop
