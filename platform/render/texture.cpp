#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

// The one place that compiles stb_image; static so no other copy of it can clash with ours.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
// Must stand before the include to take effect. The largest image allowed takes 8192 x 8192 x 4
// bytes, 256 MiB, once decoded.
#define STBI_MAX_DIMENSIONS 8192  // a damaged or hostile header cannot ask for gigabytes
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128, and values outside 0..1 end at 0 or
    // 255.
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f));
}
}  // namespace

Texture::Texture(int width, int height, Color fill) {
    if (width <= 0 || height <= 0) return;  // an empty texture, not a crash
    w = width;
    h = height;
    // Widened before multiplying, since the product of two valid ints and 4 can exceed an int.
    data.resize(size_t(w) * size_t(h) * 4);
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < data.size(); i += 4) std::copy(px, px + 4, data.begin() + i);
}

const std::vector<uint8_t>& Texture::pixels() const {
    DecodeNow();
    return data;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return kClear;
    // This call also triggers a pending decode; without it `data` would still be empty and the
    // index below out of range.
    if (pixels().empty()) return kClear;
    // Four bytes a pixel, row by row: in an image 4 wide, pixel (2, 1) starts at byte (1 * 4 + 2)
    // * 4 = 24.
    const uint8_t* p = &data[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    // Decoding first also keeps a later decode from overwriting the new pixel.
    if (pixels().empty()) return;
    uint8_t* p = &data[(size_t(y) * size_t(w) + size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    // Reached only after a real write, so ignored points cause no new upload.
    ++rev;
}

namespace {
// The RGBA pixels of `bytes`, bottom row first; empty with `error` set when they do not decode.
std::vector<uint8_t> DecodePixels(const std::vector<uint8_t>& bytes, int& width, int& height,
                                  std::string& error) {
    std::vector<uint8_t> out;
    if (bytes.empty()) {
        error = "empty image file";
        return out;
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > size_t(INT32_MAX)) {
        error = "image file too large";
        return out;
    }
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` only receives the file's own
    // count.
    stbi_uc* decoded =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!decoded) {
        const char* why = stbi_failure_reason();
        error = std::string("cannot decode image: ") + (why ? why : "unknown format");
        return out;
    }
    out.resize(size_t(width) * size_t(height) * 4);
    // Files store the top row first; flip so row 0 is the bottom like UVs and the screen.
    const size_t row = size_t(width) * 4;
    // With height 3, row 0 is copied from decoded row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy(decoded + size_t(height - 1 - y) * row, decoded + size_t(height - y) * row,
                  out.begin() + size_t(y) * row);
    stbi_image_free(decoded);
    return out;
}
}  // namespace

std::shared_ptr<Texture> Texture::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels = DecodePixels(bytes, width, height, error);
    if (pixels.empty()) return nullptr;
    auto tex = std::make_shared<Texture>();
    tex->w = width;
    tex->h = height;
    // `deferred` stays false here, so pixels() returns this data without entering DecodeNow's once
    // block.
    tex->data = std::move(pixels);
    return tex;
}

namespace {
// What a PNG's own bytes show is wrong without decoding it: a file cut short (it ends without its
// IEND chunk) or a header claiming more pixels than the file could hold even at deflate's best
// ratio (about 1032 to 1). Empty when neither.
std::string PngProblem(const std::vector<uint8_t>& bytes, int width, int height) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    if (bytes.size() < sizeof kSignature || !std::equal(kSignature, kSignature + 8, bytes.begin())) return {};
    if (bytes.size() < 8 + sizeof kEnd || !std::equal(kEnd, kEnd + 12, bytes.end() - 12))
        return "truncated PNG: the file ends without its IEND chunk";
    constexpr double kBestRatio = 1032;
    const double rawBytes =
        double(height) * (1 + double(width) * 4);  // at most RGBA 8-bit, a filter byte a row
    if (rawBytes > double(bytes.size()) * kBestRatio)
        return "its header claims " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than its " + std::to_string(bytes.size()) + " bytes can hold";
    return {};
}
}  // namespace

std::shared_ptr<Texture> Texture::DecodeOnFirstUse(std::vector<uint8_t> bytes, std::string& error) {
    if (bytes.empty()) {
        error = "empty image file";
        return nullptr;
    }
    if (bytes.size() > size_t(INT32_MAX)) {
        error = "image file too large";
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ||
        width <= 0 || height <= 0) {
        const char* why = stbi_failure_reason();
        error = std::string("cannot decode image: ") + (why ? why : "unknown format");
        return nullptr;
    }
    if (std::string problem = PngProblem(bytes, width, height); !problem.empty()) {
        error = std::move(problem);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->w = width;
    tex->h = height;
    tex->encoded = std::move(bytes);
    tex->deferred = true;
    return tex;
}

void Texture::DecodeNow() const {
    if (!deferred) return;
    // A second thread arriving during the decode waits here until the data is complete. Nothing
    // inside may call pixels() on this texture, as that would enter the same once flag again.
    std::call_once(decodeOnce, [this] {
        int width = 0, height = 0;
        std::string error;
        data = DecodePixels(encoded, width, height, error);
        // Callers have already been given w and h and index by them, so pixels of another size are
        // thrown away.
        if (!data.empty() && (width != w || height != h)) {
            error = "its size differs from its header";
            data.clear();
        }
        if (data.empty())
            Log::Error("Texture " + (path.empty() ? name : path) + ": " + error + "; it shows no pixels");
        encoded.clear();
        encoded.shrink_to_fit();
        // Set after a failure too, so decodePending() turns false and the decode is not tried
        // again. The release pairs with the acquire there: whoever sees true also sees the
        // finished `data`.
        decoded.store(true, std::memory_order_release);
    });
}

}  // namespace engine
