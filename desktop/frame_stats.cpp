/*
 * Sums frame times, processor times and draw calls until at least one second has passed, then
 * turns them into averages, an optional text line and a fresh start.
 */
#include "desktop/frame_stats.h"

#include <charconv>
#include <cmath>

namespace desktop {
namespace {

// Fixed-point text without the C locale.
std::string Fixed(double v, int decimals) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

}  // namespace

bool FrameStats::AddFrame(double frameSeconds, double cpuSeconds, int drawCalls, std::string* line) {
    // Written as a negation so NaN fails it too and counts as 0.
    if (!(frameSeconds >= 0) || !std::isfinite(frameSeconds)) frameSeconds = 0;
    if (!(cpuSeconds >= 0) || !std::isfinite(cpuSeconds)) cpuSeconds = 0;
    elapsed += frameSeconds;
    cpu += cpuSeconds;
    draws += drawCalls > 0 ? drawCalls : 0;
    ++frames;
    if (elapsed < 1.0) return false;

    // Four frames of 0.25 s with 8 ms each give 4 fps and 8 ms.
    lastFps = frames / elapsed;
    lastCpuMs = cpu * 1000.0 / frames;
    lastDrawCalls = double(draws) / frames;
    if (line) {
        *line = "stats: " + Fixed(lastFps, 1) + " fps, " + Fixed(lastCpuMs, 2) + " ms cpu/frame, " +
                Fixed(lastDrawCalls, 0) + " draw calls/frame";
    }
    elapsed = cpu = 0;
    draws = 0;
    frames = 0;
    return true;
}

}  // namespace desktop
