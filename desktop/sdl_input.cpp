/*
 * Translates one SDL event at a time into calls on engine::InputFeed. Handle picks the branch by
 * event type, turns positions into drawable pixels with the caller's ViewMetrics, maps buttons and
 * keys to engine values, and makes the feed call. The finger table is the state that outlives an
 * event: a finger-down adds an entry, motion looks it up, and finger-up or CancelTouches removes
 * it. ViewMetrics has to match the window's current size, or positions land off target.
 */
#include "desktop/sdl_input.h"

#include <SDL2/SDL.h>

#include "platform/input/input_feed.h"

namespace desktop {

using engine::InputFeed;
using engine::KeyCode;
using engine::Vec2;

// With a 540 x 960 point window drawn at 1080 x 1920 pixels both factors are 2, so the mouse at
// (10, 0) becomes (20, 1919). A zero point size gives a factor of 1 instead of a division by zero.
engine::Vec2 SdlInput::PointToPixels(float x, float y, const ViewMetrics& view) {
    float sx = view.pointWidth > 0 ? float(view.pixelWidth) / float(view.pointWidth) : 1.f;
    float sy = view.pointHeight > 0 ? float(view.pixelHeight) / float(view.pointHeight) : 1.f;
    // Point row 0 is the top pixel row, pixelHeight - 1 from the bottom.
    return Vec2(x * sx, (float(view.pointHeight) - y) * sy - 1.f);
}

// Fractions need the pixel size alone: in 1080 x 1920 pixels a touch at (0.5, 0.25) becomes (540,
// 1440).
engine::Vec2 SdlInput::TouchToPixels(float x, float y, const ViewMetrics& view) {
    return Vec2(x * float(view.pixelWidth), (1.f - y) * float(view.pixelHeight));
}

int SdlInput::ButtonFromSdl(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

engine::KeyCode SdlInput::KeyFromSdl(int32_t key) {
    // These three runs are mapped by offset, so SDLK_c becomes A + 2; KeyCode has to keep the
    // letters, the digits and F1 to F12 consecutive and in this order.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// Without `create` an unknown finger gives -1, so a late motion or lift after CancelTouches starts
// no new touch. With ids 0 and 1 down, lifting 0 makes the next finger 0 again.
int SdlInput::FingerId(int64_t sdlFinger, bool create) {
    auto it = fingers.find(sdlFinger);
    if (it != fingers.end()) return it->second;
    if (!create) return -1;
    auto inUse = [this](int id) {
        for (auto& [sdl, engineId] : fingers)
            if (engineId == id) return true;
        return false;
    };
    int id = 0;  // the smallest id not in use, as a phone numbers its fingers
    while (inUse(id)) ++id;
    fingers[sdlFinger] = id;
    return id;
}

void SdlInput::CancelTouches() {
    for (auto& [sdl, id] : fingers) InputFeed::CancelTouch(id);
    fingers.clear();
}

bool SdlInput::Handle(const SDL_Event& e, const ViewMetrics& view) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            InputFeed::SetPointer(PointToPixels(float(e.motion.x), float(e.motion.y), view));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            int button = ButtonFromSdl(e.button.button);
            if (button < 0) return true;
            // The position goes first so that the press or release is seen where the click
            // happened, even if no motion event came before it.
            InputFeed::SetPointer(PointToPixels(float(e.button.x), float(e.button.y), view));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                InputFeed::PressButton(button);
            else
                InputFeed::ReleaseButton(button);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // SDL negates the wheel amounts when the direction is flipped; multiplying by -1 gives
            // the usual sign back.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            InputFeed::Scroll(Vec2(float(e.wheel.x), float(e.wheel.y)) * flip);
            return true;
        }
        case SDL_FINGERDOWN: {
            int id = FingerId(e.tfinger.fingerId, /*create=*/true);
            InputFeed::BeginTouch(id, TouchToPixels(e.tfinger.x, e.tfinger.y, view));
            return true;
        }
        case SDL_FINGERMOTION: {
            int id = FingerId(e.tfinger.fingerId, /*create=*/false);
            if (id >= 0) InputFeed::MoveTouch(id, TouchToPixels(e.tfinger.x, e.tfinger.y, view));
            return true;
        }
        case SDL_FINGERUP: {
            int id = FingerId(e.tfinger.fingerId, /*create=*/false);
            if (id < 0) return true;
            // The lift may be at a new place, so the touch moves there before it ends; the table
            // entry goes last, which frees the id for the next finger.
            InputFeed::MoveTouch(id, TouchToPixels(e.tfinger.x, e.tfinger.y, view));
            InputFeed::EndTouch(id);
            fingers.erase(e.tfinger.fingerId);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;
            KeyCode key = KeyFromSdl(e.key.keysym.sym);
            if (key == KeyCode::None) return true;
            if (e.type == SDL_KEYDOWN)
                InputFeed::PressKey(key);
            else
                InputFeed::ReleaseKey(key);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace desktop
