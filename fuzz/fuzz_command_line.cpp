// The program's command line: the bytes split at NUL into arguments, parsed as main() does; no
// mode ever runs. Whatever is accepted must be a run that can start and end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli.h"
#include "fuzz/fuzz_support.h"

using namespace tinttown_app;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\0')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    if (size == 0) args.clear();
    ParseResult r = Parse(args);
    if (!r.options) {
        // One line of reason, for main() to print above the usage.
        if (r.error.empty()) std::abort();
        return 0;
    }
    const Options& o = *r.options;
    // Each prints its text and ends; the rest of the line is never read.
    if (o.mode == Mode::Help || o.mode == Mode::Version) return 0;
    constexpr double kMaxFrames = 24.0 * 3600 * 60;
    if (!(o.dt >= 1e-6 && o.dt <= 1)) std::abort();
    for (double s : {o.seconds, o.screenshotAt})
        if (s >= 0 && !(s / o.dt <= kMaxFrames)) std::abort();
    if (o.levels != -1 && (o.levels < 1 || !o.autoplay)) std::abort();
    if (o.mode == Mode::Prefs && o.words.empty()) std::abort();
    if (o.spot < -1 || (o.spot >= 0 && !o.city)) std::abort();
    if (o.screenshot.empty() != (o.screenshotAt < 0)) std::abort();
    return 0;
}
