// SDL's device events reach the engine's input in engine terms: pixels from the bottom left,
// small finger ids, engine key codes. Events are built by hand, so no display is needed.
#include "desktop/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_feed.h"

namespace {

using desktop::SdlInput;
using desktop::ViewMetrics;
using engine::Input;
using engine::KeyCode;
using engine::Vec2;

// The first pair is the window size in points, the second its size in pixels. Here they are equal,
// so expected positions need only the vertical flip.
constexpr ViewMetrics kPortrait{540, 960, 540, 960};
constexpr ViewMetrics kRetina{540, 960, 1080, 1920};  // two pixels per point

// Tests hand events to the SdlInput and then run an engine frame. The static Input queries are
// read after that frame, so each RunFrame marks off what counts as "this frame" for down, up and
// touch phases.
class SdlInputTest : public ::testing::Test {
  protected:
    // Also checks that Handle claims the event, which it does even for events it then ignores. An
    // event that should be refused has to go to Handle directly.
    void Feed(const SDL_Event& e, ViewMetrics view = kPortrait) { EXPECT_TRUE(input.Handle(e, view)); }
    // A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL derived from a touch; the
    // default 0 stands for a real mouse.
    static SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // x and y are fractions of the window, 0 to 1 from the top left, unlike the mouse's window
    // points.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }

    engine::Engine eng;
    SdlInput input;
};

TEST(SdlInputConversion, MousePointsBecomePixelsFromTheBottomLeft) {
    struct Case {
        ViewMetrics view;
        float x, y;
        Vec2 pixels;
    };
    // The row is pixel height - 1 - y * scale. For the last case that is 1920 - 1 - 480 * 2 = 959,
    // and x is 270 * 2 = 540.
    const Case cases[] = {
        {kPortrait, 0, 0, {0, 959}},  // the top-left point is the top pixel row
        {kPortrait, 0, 959, {0, 0}},  // the bottom row
        {kPortrait, 270, 480, {270, 479}},
        {kRetina, 0, 959, {0, 1}},  // a point covers two pixel rows; the lower one is row 0
        {kRetina, 270, 480, {540, 959}},
    };
    for (const Case& c : cases) {
        Vec2 p = SdlInput::PointToPixels(c.x, c.y, c.view);
        EXPECT_FLOAT_EQ(p.x, c.pixels.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.pixels.y) << c.x << "," << c.y;
    }
}

// Touches are flipped without the mouse's one-row offset: y is (1 - fraction) * height, so the top
// edge gives 1920, one past the last row, and the bottom edge gives 0.
TEST(SdlInputConversion, TouchFractionsBecomePixelsFromTheBottomLeft) {
    Vec2 top = SdlInput::TouchToPixels(0.25f, 0.f, kRetina);
    EXPECT_FLOAT_EQ(top.x, 270.f);
    EXPECT_FLOAT_EQ(top.y, 1920.f);
    Vec2 bottom = SdlInput::TouchToPixels(1.f, 1.f, kPortrait);
    EXPECT_FLOAT_EQ(bottom.x, 540.f);
    EXPECT_FLOAT_EQ(bottom.y, 0.f);
}

TEST(SdlInputConversion, KeysAndButtonsMapToEngineCodes) {
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_SPACE, KeyCode::Space},   {SDLK_1, KeyCode::Alpha1},
        {SDLK_0, KeyCode::Alpha0},      {SDLK_F11, KeyCode::F11},
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},           {SDLK_F1, KeyCode::F1},
        {SDLK_RETURN, KeyCode::Return}, {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_KP_1, KeyCode::None},  // the keypad's 1 is not the main keyboard's
        {SDLK_F13, KeyCode::None},
    };
    // Keys without an engine counterpart must come out as None, not as a neighbouring code.
    for (auto [sdl, key] : keys) EXPECT_EQ(SdlInput::KeyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
    EXPECT_EQ(SdlInput::ButtonFromSdl(SDL_BUTTON_LEFT), 0);
    // SDL numbers the middle button 2 and the right one 3, while the engine has right as 1 and
    // middle as 2, so subtracting one would swap them. Buttons beyond these three give -1.
    EXPECT_EQ(SdlInput::ButtonFromSdl(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(SdlInput::ButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(SdlInput::ButtonFromSdl(SDL_BUTTON_X1), -1);
}

TEST_F(SdlInputTest, AClickIsDownThenUpAtTheFlippedPosition) {
    Feed(Button(SDL_MOUSEBUTTONDOWN, 100, 900));
    eng.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // 960 - 1 - 900 = 59.
    EXPECT_EQ(Input::pointerPosition(), Vec2(100, 59));
    Feed(Button(SDL_MOUSEBUTTONUP, 100, 900));
    eng.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreDropped) {
    // The engine drives the mouse from the first touch itself; SDL's copy would press twice.
    Feed(Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    eng.RunFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, FingersGetSmallIdsThatAreReusedAfterLifting) {
    Feed(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f));
    // This id does not fit in 32 bits, so it would be mangled if it were narrowed on the way to a
    // small id.
    Feed(Finger(SDL_FINGERDOWN, 9123456789LL, 0.1f, 0.9f));
    eng.RunFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // 0.1 * 540 = 54 across, and (1 - 0.9) * 960 = 96 up from the bottom.
    EXPECT_NEAR(Input::GetTouch(1).position.x, 54.f, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(1).position.y, 96.f, 1e-3f);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);

    Feed(Finger(SDL_FINGERMOTION, 7001, 0.6f, 0.5f));
    Feed(Finger(SDL_FINGERUP, 9123456789LL, 0.1f, 0.9f));
    eng.RunFrame();
    // A lifted finger is still listed in the frame it ends, so that the game can see the Ended
    // phase.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Ended);

    Feed(Finger(SDL_FINGERDOWN, 555, 0.2f, 0.2f));  // takes the free id 1 again
    eng.RunFrame();
    // The ended touch has left the list by now: the two are finger 7001, still holding id 0, and
    // the new one.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

// Only a finger-down hands out an id, so a motion or lift without one has no touch to change.
// Handle still claims both events.
TEST_F(SdlInputTest, AMoveOrLiftOfAnUnknownFingerIsIgnored) {
    Feed(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
    eng.RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, CancelledTouchesEndOnFocusLoss) {
    Feed(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    eng.RunFrame();
    // Called directly, with no SDL event. The touch is then reported for one more frame, as
    // Canceled rather than Ended, so a game can tell it from a real lift.
    input.CancelTouches();
    eng.RunFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Canceled);
}

TEST_F(SdlInputTest, HeldKeysArePressedOnceDespiteRepeats) {
    Feed(Key(SDL_KEYDOWN, SDLK_SPACE));
    eng.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Feed(Key(SDL_KEYDOWN, SDLK_SPACE, 1));  // auto-repeat
    eng.RunFrame();
    // A repeat must not count as a new press, yet the key has to stay held until its key-up
    // arrives.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Feed(Key(SDL_KEYUP, SDLK_SPACE));
    eng.RunFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(SdlInputTest, TheWheelScrollsWithFlippedDirectionsUndone) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    // SDL sets this when the system reverses scrolling, and the sign is turned back: 2 becomes -2.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Feed(e);
    eng.RunFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, -2));
}

TEST_F(SdlInputTest, OtherEventsAreLeftToTheCaller) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // False tells the caller that the event was not input, so it can deal with it itself.
    EXPECT_FALSE(input.Handle(e, kPortrait));
}

}  // namespace
