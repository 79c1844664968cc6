#include "desktop/png_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace desktop {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* why) {
    auto fail = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (path.empty()) return fail("no file name given");
    if (width < 1 || height < 1) return fail("empty image");
    if (rgba.size() != size_t(width) * size_t(height) * 4) return fail("pixel data does not match the size");

    std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return fail("cannot create " + file.parent_path().string() + ": " + ec.message());

    // GL reads rows bottom first; PNG stores the top row first.
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> flipped(rgba.size());
    for (int row = 0; row < height; ++row)
        std::copy_n(rgba.data() + stride * size_t(height - 1 - row), stride,
                    flipped.data() + stride * size_t(row));
    // Encoded in memory, then written with every step checked: a full disk must not leave a
    // truncated picture reported as written.
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(flipped.data(), int(stride), width, height, 4, &size);
    if (!png || size <= 0) return fail("cannot encode the picture");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        STBIW_FREE(png);
        return fail("cannot open " + path + ": " + std::strerror(errno));
    }
    const bool written = std::fwrite(png, 1, size_t(size), out) == size_t(size) && std::fflush(out) == 0;
    const int writeError = errno;
    STBIW_FREE(png);
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        // A truncated picture is no picture; but only a plain file of ours is taken away.
        if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
        return fail("cannot write " + path + ": " + std::strerror(error));
    }
    return true;
}

}  // namespace desktop
