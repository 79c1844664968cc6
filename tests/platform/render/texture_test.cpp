// Textures and sprites from PNG bytes: orientation (row 0 at the bottom), whole-image sprites,
// loading both kinds through the resource loader, and broken files reported without a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/resource_loader.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "tests/platform/render/scratch_resources.h"

using namespace engine;

namespace {

std::vector<uint8_t> Png(int w, int h, const void* pixels) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 4, pixels, w * 4);
    return out;
}

// A 3 x 2 PNG whose top-left pixel is red and bottom-right is blue; the rest white.
std::vector<uint8_t> CornerPng() {
    uint8_t px[2][3][4];
    for (auto& row : px)
        for (auto& p : row) p[0] = p[1] = p[2] = p[3] = 255;
    px[0][0][1] = px[0][0][2] = 0;  // file row 0 is the top
    px[1][2][0] = px[1][2][1] = 0;
    return Png(3, 2, px);
}

}  // namespace

TEST(Texture, DecodesPngWithTheBottomRowFirst) {
    std::string error;
    auto tex = Texture::Decode(CornerPng(), error);
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->GetPixel(0, 1), Color(1, 0, 0, 1));  // top left
    EXPECT_EQ(tex->GetPixel(2, 0), Color(0, 0, 1, 1));  // bottom right
    EXPECT_EQ(tex->GetPixel(1, 0), kWhite);
    EXPECT_EQ(tex->GetPixel(3, 0), kClear);  // outside

    uint32_t before = tex->revision();
    tex->SetPixel(1, 1, kBlack);
    EXPECT_EQ(tex->GetPixel(1, 1), kBlack);
    EXPECT_NE(tex->revision(), before);

    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{0x89, 'P', 'N', 'G', 1, 2}}) {
        error.clear();
        EXPECT_EQ(Texture::Decode(bad, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(Texture(0, -3).pixels().size(), 0u);
}

TEST(Sprite, APngSpriteShowsTheWholeImageAroundItsCentre) {
    std::string error;
    auto sprite = Sprite::Decode(CornerPng(), error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 3, 2));
    EXPECT_EQ(sprite->pivot(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->uvMin(), Vec2(0, 0));
    EXPECT_EQ(sprite->uvMax(), Vec2(1, 1));

    Sprite cut(sprite->texture(), Rect(1, 0, 2, 1), {0, 0});
    EXPECT_NEAR(cut.uvMin().x, 1.f / 3.f, 1e-6f);
    EXPECT_NEAR(cut.uvMax().y, 0.5f, 1e-6f);
    EXPECT_EQ(Sprite(nullptr).uvMax(), Vec2(0));
}

TEST(Texture, LoadsAsTextureOrSpriteThroughTheResourceLoader) {
    tinttown_test::ScratchResources res;
    res.Write("Textures/Brick.png", CornerPng());
    res.Write("Textures/Broken.png", std::string("not a png"));
    ResourceLoader loader(res.path());

    auto tex = loader.Load<Texture>("Textures/Brick");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->name, "Brick");
    auto sprite = loader.Load<Sprite>("Textures/Brick");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture()->width(), 3);

    LogCapture cap;
    EXPECT_EQ(loader.Load<Texture>("Textures/Broken"), nullptr);
    EXPECT_TRUE(cap.ContainsSubstring("Textures/Broken"));
}

// An asynchronous load decodes on the loader's worker, as do the textures a template it loads
// refers to: the first draw of a house that loaded while frames ran must not decode on the main
// thread. A loader told that nothing draws leaves them undecoded, their pixels still there to read.
TEST(Texture, AnAsynchronousLoadHandsItOverDecodedUnlessNothingDraws) {
    tinttown_test::ScratchResources res;
    res.Write("Textures/Corner.png", CornerPng());
    res.Write("Textures/Other.png", CornerPng());
    res.Write("Materials/Tiled.json",
              R"({"type": "Material", "fields": {"mainTexture": {"asset": "Textures/Other"}}})");
    for (bool prepare : {true, false}) {
        SCOPED_TRACE(prepare ? "prepared off the main thread" : "left undecoded");
        Engine e;
        ResourceLoader loader(res.path());
        if (!prepare) loader.SetPrepareOffMainThread(false);
        loader.AttachTo(e);
        auto texture = loader.LoadAsync<Texture>("Textures/Corner");
        auto material = loader.LoadAsync<Material>("Materials/Tiled");
        for (int i = 0; i < 5000 && !(texture->isDone() && material->isDone()); ++i) {
            e.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(texture->As<Texture>());
        ASSERT_TRUE(material->As<Material>());
        ASSERT_TRUE(material->As<Material>()->mainTexture);
        const Texture& corner = *texture->As<Texture>();
        const Texture& other = *material->As<Material>()->mainTexture;
        EXPECT_EQ(corner.decodePending(), !prepare);
        EXPECT_EQ(other.decodePending(), !prepare);
        EXPECT_EQ(corner.GetPixel(0, 1), Color(1, 0, 0, 1));
        EXPECT_EQ(other.pixels(), corner.pixels());
    }
}

// A loaded file keeps its bytes until a pixel is read; its size is known before that, and the
// pixels it then shows are the ones an eager decode gives.
TEST(Texture, ALoadedFileDecodesAtItsFirstPixelRead) {
    tinttown_test::ScratchResources res;
    res.Write("Textures/Corner.png", CornerPng());
    ResourceLoader loader(res.path());
    auto tex = loader.Load<Texture>("Textures/Corner");
    ASSERT_TRUE(tex);
    EXPECT_TRUE(tex->decodePending());
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_TRUE(tex->decodePending());  // the size came from the header alone

    std::string error;
    auto eager = Texture::Decode(CornerPng(), error);
    ASSERT_TRUE(eager) << error;
    EXPECT_FALSE(eager->decodePending());
    EXPECT_EQ(tex->pixels(), eager->pixels());
    EXPECT_FALSE(tex->decodePending());
    EXPECT_EQ(tex->GetPixel(0, 1), Color(1, 0, 0, 1));

    auto sprite = loader.Load<Sprite>("Textures/Corner");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 3, 2));
}

// A file whose header reads but whose body is damaged loads, then says so once at the first
// read and shows no pixels: nothing crashes, reads and writes stay inside the empty image.
TEST(Texture, ADamagedBodyFoundAtTheFirstReadLogsAndShowsNothing) {
    std::vector<uint8_t> garbled = CornerPng();
    for (size_t i = 37; i < garbled.size() - 12; ++i) garbled[i] ^= 0x5a;
    {
        std::string error;
        auto tex = Texture::DecodeOnFirstUse(garbled, error);
        ASSERT_TRUE(tex) << error;
        EXPECT_EQ(tex->width(), 3);
        LogCapture cap;
        tex->SetPixel(0, 0, kBlack);
        EXPECT_TRUE(tex->pixels().empty());
        EXPECT_EQ(tex->GetPixel(0, 0), kClear);
        EXPECT_EQ(cap.ErrorCount(), 1);
    }
    // Loaded as a sprite, the line names the file.
    tinttown_test::ScratchResources root;
    root.Write("Icons/Garbled.png", garbled);
    ResourceLoader loader(root.path());
    auto sprite = loader.Load<Sprite>("Icons/Garbled");
    ASSERT_TRUE(sprite);
    LogCapture cap;
    EXPECT_TRUE(sprite->texture()->pixels().empty());
    EXPECT_TRUE(cap.ContainsSubstring("Texture Icons/Garbled: cannot decode image")) << cap.Lines().size();
}

TEST(Texture, WhatThePngItselfShowsIsRefusedAtLoad) {
    std::vector<uint8_t> cut = CornerPng();
    ASSERT_GT(cut.size(), 40u);
    cut.resize(40);                           // signature and header, no image data
    std::vector<uint8_t> huge = CornerPng();  // a header claiming 8192 x 8192 on a few bytes
    for (size_t at : {16, 20}) {
        huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = 0x20, huge[at + 3] = 0;
    }
    const struct {
        std::vector<uint8_t> bytes;
        std::string says;
    } cases[] = {
        {{}, "empty image file"},
        {{0x89, 'P', 'N', 'G', 1, 2}, "cannot decode image"},
        {cut, "truncated PNG: the file ends without its IEND chunk"},
        {huge, "its header claims 8192 x 8192 pixels, more than its"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Texture::DecodeOnFirstUse(c.bytes, error), nullptr) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
