#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/log.h"

namespace fuzz {

void QuietLog() {
    // TINTTOWN_FUZZ_LOG=1 keeps the lines, to see what one input does.
    if (const char* keep = std::getenv("TINTTOWN_FUZZ_LOG"); keep && *keep == '1') return;
    engine::Log::SetEchoToStderr(false);
}

const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tinttown-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();  // the scratch dir must take the input, or the run tells nothing
}

}  // namespace fuzz
