// The stored quit and pause time ("MM/dd/yyyy HH:mm:ss"). Whatever the text, parsing gives a
// real local date and time or none; an accepted text is written back exactly as it was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/services/local_clock.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto seconds = engine::LocalClock::Parse(text)) {
        if (engine::LocalClock::Format(*seconds) != text) std::abort();
        // The time away the city works out from it.
        volatile int64_t away = engine::LocalClock::Now() - *seconds;
        (void)away;
    }
    // Any reading of the clock within the four-digit years is written in the pattern and read back.
    if (size == sizeof(int64_t)) {
        int64_t raw;
        std::memcpy(&raw, data, sizeof raw);
        const int64_t first = engine::LocalClock::FromCivil(0, 1, 1, 0, 0, 0);
        const int64_t span = engine::LocalClock::FromCivil(9999, 12, 31, 23, 59, 59) - first + 1;
        const int64_t civil =
            first + static_cast<int64_t>(static_cast<uint64_t>(raw) % static_cast<uint64_t>(span));
        auto back = engine::LocalClock::Parse(engine::LocalClock::Format(civil));
        if (!back || *back != civil) std::abort();
    }
    return 0;
}
