// PNG writing for screenshots: RGBA pixels as GL reads them back (bottom row first) become a
// PNG file with the top row first, through stb_image_write. The parent folder is created when
// missing. Failures come back as a reason, never as an exception.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// rgba holds width * height * 4 bytes, bottom row first. False with the reason in `why`.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* why);

}  // namespace desktop
