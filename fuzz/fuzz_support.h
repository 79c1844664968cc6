// Shared set-up of the fuzz targets: a private scratch dir per process (removed at exit) and a
// silent log, so that millions of error lines about bad input cost no terminal time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// Stops the log's echo to stderr. Call once from LLVMFuzzerInitialize.
void QuietLog();
// A fresh directory under the system temp dir, unique to this process; removed at exit.
const std::filesystem::path& ScratchDir();
// Replaces the file with exactly these bytes.
void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size);

}  // namespace fuzz
