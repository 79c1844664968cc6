#include "desktop/png_writer.h"

#include <algorithm>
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
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), int(stride)))
        return fail("cannot write " + path);
    return true;
}

}  // namespace desktop
