// What the window shows of the showcase scene, checked against the scene's own data: the
// frame's size, UI colors inside their rectangles, a lit cube's color at its projected centre,
// text pixels inside labels, the world label, the outline shell and a particle burst.
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/image.h"
#include "showcase/showcase_controls.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop_test {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

class ShowcaseRenderTest : public WindowTest {
  protected:
    Vec2 Project(Vec3 world) const { return Vec2(engine::Camera::main()->WorldToScreenPoint(world)); }
};

TEST_F(ShowcaseRenderTest, TheFrameIsTheWindowsSize) {
    Open();
    RunFrames(2);
    EXPECT_EQ(runtime.capturedWidth(), runtime.window().pixelWidth());
    EXPECT_EQ(runtime.capturedHeight(), runtime.window().pixelHeight());
    EXPECT_EQ(runtime.capturedWidth(), engine::Screen::width());
    EXPECT_EQ(runtime.capturedHeight(), engine::Screen::height());
    EXPECT_EQ(runtime.window().pointWidth(), 540);  // the portrait default
    EXPECT_EQ(runtime.window().pointHeight(), 960);
    EXPECT_EQ(runtime.captured().size(), size_t(runtime.capturedWidth()) * runtime.capturedHeight() * 4);
}

TEST_F(ShowcaseRenderTest, UiImagesShowTheirColorOrSpriteInsideTheirRectangle) {
    Open();
    RunFrames(2);
    // The title bar is a plain color; away from its label, that is what shows.
    const Rect bar = RectOf("TitleBar");
    ASSERT_GT(bar.width, 0);
    const Pixel barColor = ToPixel(Find<engine::Image>("TitleBar")->color);
    EXPECT_TRUE(Near(At(int(bar.x) + 4, int(bar.y) + 4), barColor, 2)) << At(int(bar.x) + 4, int(bar.y) + 4);
    EXPECT_TRUE(Near(At(int(bar.xMax()) - 4, int(bar.yMax()) - 4), barColor, 2));
    // Just below the bar is the 3D view, not the bar.
    EXPECT_FALSE(Near(At(int(bar.x) + 4, int(bar.y) - 3), barColor, 10));

    // The coin icon shows its sprite's middle pixel there.
    auto* coin = Find<engine::Image>("CoinIMG");
    ASSERT_TRUE(coin && coin->sprite && coin->sprite->texture());
    const auto& tex = *coin->sprite->texture();
    const Pixel spriteMiddle = ToPixel(tex.GetPixel(tex.width() / 2, tex.height() / 2));
    EXPECT_TRUE(Near(At(RectOf("CoinIMG").center()), spriteMiddle, 12)) << At(RectOf("CoinIMG").center());
}

TEST_F(ShowcaseRenderTest, AColoredCubeShowsItsLitColorAtItsProjectedCentre) {
    Open();
    RunFrames(2);
    auto* cube = Find<engine::MeshRenderer>("ColorCube");
    auto* sun = eng->scene().FindObjectOfType<engine::Light>();
    ASSERT_TRUE(cube && sun);
    const engine::Transform& t = cube->transform();
    ASSERT_TRUE(engine::SameRotation(t.rotation(), engine::Identity()));  // its -z face looks at the camera

    // The face towards the camera, lit by the sun and the ambient light, with the soft highlight.
    const Vec3 faceCentre = t.position() + Vec3(0, 0, -0.5f * t.lossyScale().z);
    const Vec3 n(0, 0, -1);
    const Vec3 toLight = -glm::normalize(sun->direction());
    const Vec3 light = Vec3(sun->color) * sun->intensity;
    const Vec3 toEye = glm::normalize(engine::Camera::main()->transform().position() - faceCentre);
    const float lambert = std::max(0.f, glm::dot(n, toLight));
    const float shine =
        lambert > 0 ? std::pow(std::max(0.f, glm::dot(n, glm::normalize(toLight + toEye))), 32.f) : 0;
    const Vec3 base(cube->sharedMaterial()->color);
    const Vec3 lit = base * (Vec3(sun->ambient) + light * lambert) + light * shine * 0.15f;
    const Pixel expected = ToPixel(Color(lit, 1));

    const Pixel seen = At(Project(faceCentre));
    EXPECT_TRUE(Near(seen, expected, 6)) << "seen " << seen << ", expected " << expected;
    // A lit face is brighter than the ambient alone and darker than full light.
    EXPECT_GT(seen.r, ToPixel(Color(base * Vec3(sun->ambient), 1)).r + 20);
}

TEST_F(ShowcaseRenderTest, LabelTextIsDrawnInsideItsRectangleAsAligned) {
    Open();
    RunFrames(2);
    const Rect label = RectOf("SpeedTXT");
    auto dark = [](Pixel p) { return p.r + p.g + p.b < 300; };  // text ink on the light panel
    // "Speed 1x" is left-aligned: ink in the left third, none in the right half of the rectangle.
    const Rect left(label.x, label.y, label.width / 3, label.height);
    const Rect right(label.center().x, label.y, label.width / 2, label.height);
    EXPECT_GT(Count(left, dark), 100);
    EXPECT_EQ(Count(right, dark), 0);
    // Between the label and the slider the panel is bare.
    const Rect slider = RectOf("SpeedSlider");
    const Rect gap(label.x, slider.yMax() + 2, label.width, label.y - slider.yMax() - 4);
    ASSERT_GT(gap.height, 0);
    EXPECT_EQ(Count(gap, dark), 0);
}

TEST_F(ShowcaseRenderTest, TheWorldLabelIsDrawnAtItsPlace) {
    Open();
    RunFrames(2);
    auto* text = Find<engine::TextMesh>("Label");
    ASSERT_TRUE(text);
    const Vec2 at = Project(text->transform().position());
    const Pixel ink = ToPixel(text->color);
    const Rect around(at.x - 80, at.y - 20, 160, 40);
    EXPECT_GT(Count(around, [&](Pixel p) { return Near(p, ink, 40); }), 100);
    const Rect above(at.x - 80, at.y + 60, 160, 40);  // clear sky above it
    EXPECT_EQ(Count(above, [&](Pixel p) { return Near(p, ink, 40); }), 0);
}

TEST_F(ShowcaseRenderTest, TheOutlinedBallHasARimOfTheOutlineColor) {
    Open();
    RunFrames(2);
    auto* ball = Find<engine::MeshRenderer>("Ball");
    auto* outline = Find<engine::MeshRenderer>("BallOutline");
    ASSERT_TRUE(ball && outline);
    const Vec3 centre = ball->transform().position();
    const Vec3 right = engine::Camera::main()->transform().right();
    const float radius = 0.5f * ball->transform().lossyScale().x;
    const Vec2 c = Project(centre);
    const float rimPx = glm::length(Project(centre + right * radius) - c);
    const Pixel rim = ToPixel(outline->sharedMaterial()->color);
    // Right where the ball ends, the shell shows; a little farther out, the scene again.
    int onRim = 0;
    for (int dx = 0; dx <= 4; ++dx) onRim += Near(At(int(c.x + rimPx + dx), int(c.y)), rim, 30) ? 1 : 0;
    EXPECT_GE(onRim, 2);
    EXPECT_FALSE(Near(At(int(c.x + rimPx + 14), int(c.y)), rim, 30));
    EXPECT_FALSE(Near(At(c), rim, 30));  // the ball itself is drawn over its shell
}

TEST_F(ShowcaseRenderTest, ABurstShowsSparklesAroundItsOrigin) {
    Open();
    auto* controls = eng->scene().FindObjectOfType<showcase::ShowcaseControls>();
    auto* burst = Find<engine::ParticleSystem>("Burst");
    ASSERT_TRUE(controls && burst);
    controls->autoBurstEvery = 0;  // only the burst asked for here
    RunFrames(2);
    const Vec2 at = Project(burst->transform().position());
    const Rect around(at.x - 90, at.y - 90, 180, 180);
    const Pixel gold = ToPixel(burst->startColor);
    auto sparkle = [&](Pixel p) { return Near(p, gold, 45); };
    const int before = Count(around, sparkle);
    controls->Burst();
    RunFrames(12);  // 0.2 s: spread out, still bright
    ASSERT_TRUE(burst->isPlaying());
    EXPECT_GT(Count(around, sparkle), before + 100);
}

}  // namespace
}  // namespace desktop_test
