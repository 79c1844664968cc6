// UI drawing beyond the showcase, on canvases built in code: masks cut what they hold, draw
// order puts later siblings on top, the UI shows without any camera, and the UI sound
// player's one-shots reach the sound device.
#include "desktop/audio/openal_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_sound_player.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop_test {
namespace {

using engine::Color;
using engine::Vec2;

class UiDrawingTest : public WindowTest {
  protected:
    // A canvas of one pixel per unit (no scaling), so sizes below are pixels.
    engine::GameObject* MakeCanvas() {
        engine::GameObject* g = eng->scene().CreateObject("Canvas");
        auto* canvas = g->AddComponent<engine::Canvas>();
        canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        canvas->scaleFactorValue = 1;
        return g;
    }
    engine::GameObject* MakeRect(const char* name, engine::GameObject* parent, Vec2 size) {
        engine::GameObject* g = eng->scene().CreateObject(name, &parent->transform());
        g->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        return g;
    }
    engine::Image* MakeImage(const char* name, engine::GameObject* parent, Vec2 size, Color c) {
        auto* image = MakeRect(name, parent, size)->AddComponent<engine::Image>();
        image->color = c;
        return image;
    }
};

TEST_F(UiDrawingTest, AMaskCutsTheImagesBelowIt) {
    Open("");
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* mask = MakeRect("Mask", canvas, Vec2(200, 200));
    mask->AddComponent<engine::RectMask2D>();
    MakeImage("Wide", mask, Vec2(400, 100), Color(1, 0, 0, 1));
    RunFrames(2);
    const Vec2 c(engine::Screen::width() / 2.f, engine::Screen::height() / 2.f);
    const Pixel red{255, 0, 0};
    EXPECT_TRUE(Near(At(c), red, 1)) << At(c);
    EXPECT_TRUE(Near(At(c + Vec2(95, 0)), red, 1));
    EXPECT_FALSE(Near(At(c + Vec2(150, 0)), red, 60)) << "outside the mask";

    mask->GetComponent<engine::RectMask2D>()->SetEnabled(false);
    RunFrames(1);
    EXPECT_TRUE(Near(At(c + Vec2(150, 0)), red, 1)) << "unmasked, the whole image shows";
}

TEST_F(UiDrawingTest, LaterSiblingsDrawOnTopAndFadedOnesBlend) {
    Open("");
    engine::GameObject* canvas = MakeCanvas();
    MakeImage("Under", canvas, Vec2(300, 300), Color(0, 0, 1, 1));
    MakeImage("Over", canvas, Vec2(100, 100), Color(1, 1, 1, 0.5f));
    RunFrames(2);
    const Vec2 c(engine::Screen::width() / 2.f, engine::Screen::height() / 2.f);
    EXPECT_TRUE(Near(At(c), Pixel{128, 128, 255}, 2)) << At(c);    // half white over blue
    EXPECT_TRUE(Near(At(c + Vec2(120, 0)), Pixel{0, 0, 255}, 1));  // blue alone
    EXPECT_TRUE(Near(At(c + Vec2(200, 0)), Pixel{0, 0, 0}, 1));    // no camera: black behind
}

// A street's labels and badges scroll far off screen: those wholly outside it cost no draw call
// (nor break the run of the ones that show), whatever their kind.
TEST_F(UiDrawingTest, WhatLiesOffScreenCostsNoDrawCall) {
    Open("");
    engine::GameObject* canvas = MakeCanvas();
    MakeImage("Shown", canvas, Vec2(100, 100), Color(1, 0, 0, 1));
    auto text = [&](const char* name, Vec2 at) {
        engine::GameObject* g = MakeRect(name, canvas, Vec2(300, 60));
        g->GetComponent<engine::RectTransform>()->SetAnchoredPosition(at);
        auto* label = g->AddComponent<engine::Text>();
        label->text = "Spot 12";
        label->fontSize = 30;
        label->color = Color(1, 1, 1, 1);  // white on the black of no camera
    };
    text("Far right", Vec2(3000, 0));
    MakeImage("Far below", canvas, Vec2(100, 100), Color(0, 1, 0, 1))
        ->gameObject()
        .GetComponent<engine::RectTransform>()
        ->SetAnchoredPosition(Vec2(0, -3000));
    text("Far left", Vec2(-3000, 0));
    MakeImage("Far above", canvas, Vec2(100, 100), Color(0, 1, 0, 1))
        ->gameObject()
        .GetComponent<engine::RectTransform>()
        ->SetAnchoredPosition(Vec2(0, 3000));
    text("Shown text", Vec2(0, 200));
    RunFrames(2);
    // No camera: the UI alone, one run of plain quads and one of glyphs.
    EXPECT_EQ(runtime.renderer().drawCalls(), 2);
    const Vec2 c(engine::Screen::width() / 2.f, engine::Screen::height() / 2.f);
    EXPECT_TRUE(Near(At(c), Pixel{255, 0, 0}, 1)) << At(c);
    const engine::Rect label = RectOf("Shown text");
    EXPECT_GT(Count(label, [](Pixel p) { return p.r > 128 && p.g > 128 && p.b > 128; }), 20)
        << "the label on screen is drawn";
}

TEST_F(UiDrawingTest, UiSoundsPlayOnTheSoundDevice) {
    Open("");
    desktop::OpenAlBackend* audio = runtime.audioBackend();
    if (!audio) GTEST_SKIP() << "no sound device (set ALSOFT_DRIVERS=null for a silent one)";
    auto clip = std::make_shared<engine::AudioClip>(std::vector<float>(8000, 0.1f), 1, 8000);
    EXPECT_EQ(audio->bufferCount(), 0u);
    engine::UiSoundPlayer::Instance()->PlayOneShot(clip, 0.5f);
    EXPECT_EQ(audio->bufferCount(), 1u);  // decoded and playing
    runtime.Shutdown();
    engine::UiSoundPlayer::Instance()->PlayOneShot(clip, 0.5f);  // no sink any more: only recorded
    EXPECT_EQ(engine::UiSoundPlayer::Instance()->playCount() >= 2, true);
}

}  // namespace
}  // namespace desktop_test
