// The showcase reacts to input sent through SDL's own event queue (SDL_PushEvent), as a
// player's clicks and keys arrive: buttons do what the scene binds them to, pressed buttons
// darken, the panel hides with its animation, the slider sets the spin, a click on the 3D
// view bursts where it lands, F11 toggles full screen.
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_panel.h"
#include "showcase/showcase_controls.h"
#include "showcase/showcase_spinner.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop_test {
namespace {

using engine::Vec2;
using engine::Vec3;

class ShowcaseInputTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        Open();
        controls = eng->scene().FindObjectOfType<showcase::ShowcaseControls>();
        ASSERT_NE(controls, nullptr);
        controls->autoBurstEvery = 0;
        RunFrames(2);
    }
    showcase::ShowcaseControls* controls = nullptr;
};

TEST_F(ShowcaseInputTest, TheColorButtonRepaintsOnlyItsCube) {
    auto* cube = Find<engine::MeshRenderer>("ColorCube");
    auto* twin = Find<engine::MeshRenderer>("PaintTwin");
    ASSERT_TRUE(cube && twin);
    ASSERT_EQ(cube->sharedMaterial(), twin->sharedMaterial());  // one asset, two renderers
    const engine::Color before = twin->sharedMaterial()->color;
    const Vec2 face(
        engine::Camera::main()->WorldToScreenPoint(cube->transform().position() + Vec3(0, 0, -0.5f)));
    const Pixel redFace = At(face);

    PushClick(RectOf("ColorBTN").center());
    RunFrames(2);
    ASSERT_EQ(controls->colorIndex(), 0);
    EXPECT_EQ(cube->material()->color, controls->palette[0]);
    EXPECT_EQ(twin->sharedMaterial()->color, before);  // the twin keeps the asset's color
    EXPECT_EQ(cube->sharedMaterial()->instanceOwner(), cube->id());
    const Pixel greenFace = At(face);
    EXPECT_GT(greenFace.g, redFace.g + 40) << redFace << " -> " << greenFace;
    EXPECT_LT(greenFace.r, redFace.r - 40);
}

TEST_F(ShowcaseInputTest, AButtonDarkensWhilePressed) {
    const engine::Rect button = RectOf("BurstBTN");
    const Vec2 spot(button.x + 8, button.y + 8);  // clear of the label
    const Pixel up = At(spot);
    PushButton(SDL_MOUSEBUTTONDOWN, button.center());
    RunFrames(1);
    const Pixel pressed = At(spot);
    auto* image = Find<engine::Image>("BurstBTN");
    const Pixel expected = ToPixel(image->color * Find<engine::Button>("BurstBTN")->pressedTint);
    EXPECT_TRUE(Near(pressed, expected, 3)) << pressed << " vs " << expected;
    EXPECT_LT(pressed.r, up.r);
    PushButton(SDL_MOUSEBUTTONUP, button.center());
    RunFrames(1);
    EXPECT_TRUE(Near(At(spot), up, 1));
    EXPECT_TRUE(Find<engine::ParticleSystem>("Burst")->isPlaying());  // and the click went through
}

TEST_F(ShowcaseInputTest, ThePanelButtonHidesThePanelWithItsAnimation) {
    auto* panel = Find<engine::UiPanel>("ControlsPanel");
    ASSERT_TRUE(panel && panel->isVisible());
    const engine::Rect area = RectOf("ControlsPanel");
    const Vec2 spot(area.x + 6, area.y + 6);
    const Pixel panelColor = ToPixel(Find<engine::Image>("ControlsPanel")->color);
    ASSERT_TRUE(Near(At(spot), panelColor, 2));

    PushClick(RectOf("PanelBTN").center());
    RunUntil(engine::Time::timeAsDouble() + 0.1);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(panel->isAnimating());
    EXPECT_GT(panel->shownAmount(), 0.f);
    EXPECT_LT(panel->shownAmount(), 1.f);
    EXPECT_TRUE(panel->gameObject().activeSelf());

    RunUntil(engine::Time::timeAsDouble() + 0.3);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FALSE(Near(At(spot), panelColor, 12)) << "the 3D view shows where the panel was";

    PushClick(RectOf("PanelBTN").center());
    RunUntil(engine::Time::timeAsDouble() + 0.4);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_TRUE(Near(At(spot), panelColor, 2));
}

TEST_F(ShowcaseInputTest, TheSliderSetsTheSpinSpeed) {
    auto* slider = Find<engine::Slider>("SpeedSlider");
    auto* spinner = Find<showcase::ShowcaseSpinner>("Crate");
    ASSERT_TRUE(slider && spinner);
    const engine::Rect bar = RectOf("SpeedSlider");
    PushClick(Vec2(bar.x + bar.width * 0.8f, bar.center().y));
    RunFrames(2);
    EXPECT_NEAR(slider->value(), 2.4f, 0.02f);
    EXPECT_NEAR(spinner->speed, slider->value(), 1e-6f);
    EXPECT_EQ(Find<engine::Text>("SpeedTXT")->text, "Speed 2.4x");
    // The fill now reaches the handle at 80% of the bar.
    EXPECT_NEAR(RectOf("Fill").xMax(), bar.x + bar.width * 0.8f, 2.f);
}

TEST_F(ShowcaseInputTest, AClickOnTheSceneBurstsWhereItLands) {
    auto* burst = Find<engine::ParticleSystem>("Burst");
    ASSERT_FALSE(burst->isPlaying());
    const Vec3 ground(-0.6f, 0.f, -2.6f);  // open ground in front of the cubes
    const Vec2 pixel(engine::Camera::main()->WorldToScreenPoint(ground));
    ASSERT_FALSE(RectOf("ControlsPanel").Contains(pixel));
    PushClick(pixel);
    RunFrames(2);
    ASSERT_TRUE(burst->isPlaying());
    const Vec3 at = burst->transform().position();
    EXPECT_NEAR(at.x, ground.x, 0.05f);
    EXPECT_NEAR(at.y, 0.01f, 0.05f);  // the top of the ground's thin collider
    EXPECT_NEAR(at.z, ground.z, 0.05f);
}

TEST_F(ShowcaseInputTest, AClickOnTheUiDoesNotBurstTheScene) {
    PushClick(RectOf("ControlsPanel").center());
    RunFrames(2);
    EXPECT_FALSE(Find<engine::ParticleSystem>("Burst")->isPlaying());
}

TEST_F(ShowcaseInputTest, F11TogglesFullScreenAndIsAKeyToo) {
    ASSERT_FALSE(runtime.window().isFullscreen());
    PushKey(SDL_KEYDOWN, SDLK_F11);
    RunFrames(1);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::F11));
    EXPECT_TRUE(runtime.window().isFullscreen());
    PushKey(SDL_KEYUP, SDLK_F11);
    PushKey(SDL_KEYDOWN, SDLK_F11);
    RunFrames(1);
    EXPECT_FALSE(runtime.window().isFullscreen());
    // Whatever the window became, the screen and the frame agree with it.
    EXPECT_EQ(engine::Screen::width(), runtime.window().pixelWidth());
    EXPECT_EQ(runtime.capturedWidth(), runtime.window().pixelWidth());
}

}  // namespace
}  // namespace desktop_test
