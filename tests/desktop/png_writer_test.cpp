// Screenshots: GL's bottom-first rows come out as a PNG whose top row is the frame's top.
#include "desktop/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/render/texture.h"

namespace {

namespace fs = std::filesystem;

fs::path TempDir() {
    fs::path d = fs::temp_directory_path() / ("tinttown_png_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

TEST(PngWriter, WritesRowsSoTheImageReadsBackTheSame) {
    // 3 x 2: bottom row red, green, blue; top row white, black, grey.
    const std::vector<uint8_t> px = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                     255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 255};
    fs::path file = TempDir() / "nested" / "shot.png";  // the folder is made on the way
    std::string why;
    ASSERT_TRUE(desktop::WritePng(file.string(), 3, 2, px, &why)) << why;

    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto tex = engine::Texture::Decode(bytes, error);
    ASSERT_TRUE(tex) << error;
    ASSERT_EQ(tex->width(), 3);
    ASSERT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->pixels(), px);  // both bottom row first
    fs::remove_all(file.parent_path().parent_path());
}

TEST(PngWriter, RefusesBadInputWithAReason) {
    struct Case {
        std::string path;
        int w, h;
        size_t bytes;
        std::string reason;
    };
    const std::string dir = TempDir().string();
    const Case cases[] = {
        {"", 1, 1, 4, "no file name given"},
        {dir + "/a.png", 0, 1, 0, "empty image"},
        {dir + "/a.png", 2, 2, 4, "pixel data does not match the size"},
        {"/proc/tinttown/a.png", 1, 1, 4, "cannot create /proc/tinttown"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(desktop::WritePng(c.path, c.w, c.h, std::vector<uint8_t>(c.bytes, 9), &why)) << c.path;
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
    }
    fs::remove_all(dir);
}

}  // namespace

namespace {
// A full disk must not leave a truncated picture reported as written.
TEST(PngWriter, AWriteThatFailsIsReportedWithItsReason) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    std::vector<uint8_t> rgba(64 * 64 * 4, 200);
    std::string why;
    EXPECT_FALSE(desktop::WritePng("/dev/full", 64, 64, rgba, &why));
    EXPECT_NE(why.find("cannot write /dev/full"), std::string::npos) << why;
    EXPECT_FALSE(fs::is_regular_file("/dev/full")) << "the device is left as it is";
}
}  // namespace
