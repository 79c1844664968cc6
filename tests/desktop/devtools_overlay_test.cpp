// The F1 inspector over a real window: F1 shows and hides it without the game seeing the key, and
// while it is shown a click on it stays with it, while a click beside it reaches the game.
#include "desktop/devtools/devtools_overlay.h"

#include "tests/desktop/desktop_fixture.h"

namespace {

using desktop_test::WindowTest;
using engine::Input;
using engine::KeyCode;

class InspectorOverlayTest : public WindowTest {
  protected:
    // Puts the system pointer at a window point (ImGui reads SDL's pointer state, not pushed
    // events) and lets a few frames see it.
    void PointerAt(int x, int y) {
        SDL_WarpMouseInWindow(runtime.window().handle(), x, y);
        RunFrames(3);
    }
    // A left click at the pointer's window point, through SDL's queue: whether the game saw the press.
    bool ClickReachesTheGame(int x, int y) {
        SDL_Event e{};
        e.button.windowID = runtime.window().windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        RunFrames(1);
        const bool pressed = Input::GetMouseButtonDown(0);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        RunFrames(1);
        return pressed;
    }
};

}  // namespace

TEST_F(InspectorOverlayTest, F1ShowsAndHidesItAndNeverReachesTheGame) {
    Open();
    desktop::InspectorOverlay* overlay = runtime.inspector();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->shown());
    for (bool expected : {true, false}) {
        PushKey(SDL_KEYDOWN, SDLK_F1);
        RunFrames(1);
        EXPECT_EQ(overlay->shown(), expected);
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::F1));
        PushKey(SDL_KEYUP, SDLK_F1);
        RunFrames(1);
        EXPECT_FALSE(Input::GetKeyUp(KeyCode::F1));
    }
    // Other keys still reach the game while the overlay is shown and no text box has the keyboard.
    PushKey(SDL_KEYDOWN, SDLK_F1);
    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    RunFrames(1);
    EXPECT_TRUE(overlay->shown());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InspectorOverlayTest, AClickOnTheOverlayStaysWithItAndOneBesideItReachesTheGame) {
    desktop::DesktopOptions options;
    options.inspectorShown = true;
    Open("Scenes/Showcase", options);
    ASSERT_NE(runtime.inspector(), nullptr);
    const desktop::ViewMetrics v = runtime.view();

    PointerAt(60, 60);  // on the overlay, which opens at the top left
    EXPECT_FALSE(ClickReachesTheGame(60, 60));

    PointerAt(v.pointWidth - 20, v.pointHeight - 20);  // the bottom right corner stays free
    EXPECT_TRUE(ClickReachesTheGame(v.pointWidth - 20, v.pointHeight - 20));
}
