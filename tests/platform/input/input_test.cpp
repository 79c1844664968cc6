// Input latching: edges last exactly one frame, touches run through their phases, the first
// touch drives the primary button, and the screen, safe area and clipboard answer as set.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/clipboard.h"
#include "platform/input/input_feed.h"
#include "platform/input/screen.h"
#include "support/counting_allocator.h"

using namespace engine;

namespace {

// Feeds input events by hand and checks what game code would read on the following frames.
// InputFeed calls queue events, RunFrame latches them, and Input then answers from the latched
// state until the next frame, so the usual order is feed, run a frame, read. The helpers turn the
// state into short strings, where an edge that is missing or lasts too long shows as a wrong
// letter. The screen and clipboard tests run without an engine on static state, which they reset
// themselves.
class InputFrames : public ::testing::Test {
  protected:
    // Down / held / up of a key after one frame, as "D H U" letters ("-" when off).
    std::string KeyAfterFrame(KeyCode k) {
        // The frame runs inside the helper, so each call moves time on by one frame and two calls
        // in a row compare two successive frames.
        engine.RunFrame();
        return std::string(Input::GetKeyDown(k) ? "D" : "-") + (Input::GetKey(k) ? "H" : "-") +
               (Input::GetKeyUp(k) ? "U" : "-");
    }
    // The same three letters for mouse button 0, again after running one frame.
    std::string ButtonAfterFrame() {
        engine.RunFrame();
        return std::string(Input::GetMouseButtonDown(0) ? "D" : "-") +
               (Input::GetMouseButton(0) ? "H" : "-") + (Input::GetMouseButtonUp(0) ? "U" : "-");
    }
    // Reads the touches as they stand, without running a frame. The letter is picked by the
    // phase's integer value, so "BMSEC" must follow the order of the enumerators. Finger 1 moving
    // while finger 2 lands gives "1:M 2:B ", with a space after each entry.
    std::string Phases() {
        std::string s;
        for (const Touch& t : Input::touches())
            s += std::to_string(t.fingerId) + ":" + "BMSEC"[static_cast<int>(t.phase)] + " ";
        return s;
    }

    Engine engine;
};

}  // namespace

TEST_F(InputFrames, KeyDownEdgesLastExactlyOneFrame) {
    InputFeed::PressKey(KeyCode::Space);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "seen from the next frame's input phase on";
    EXPECT_EQ(KeyAfterFrame(KeyCode::Space), "DH-");
    EXPECT_EQ(KeyAfterFrame(KeyCode::Space), "-H-");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha1));
    InputFeed::ReleaseKey(KeyCode::Space);
    EXPECT_EQ(KeyAfterFrame(KeyCode::Space), "--U");
    EXPECT_EQ(KeyAfterFrame(KeyCode::Space), "---");

    InputFeed::TapKey(KeyCode::Alpha1);  // press and release between two frames
    // Both edges show in one frame with no hold between them, so code that asks for the held state
    // alone would miss a quick tap.
    EXPECT_EQ(KeyAfterFrame(KeyCode::Alpha1), "D-U");
    // Reads the frame that the line above has just run.
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(KeyAfterFrame(KeyCode::Alpha1), "---");
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputFrames, KeysAreSeenInsideTheFrameBeforeUpdate) {
    struct Probe : Component {
        std::vector<bool> seen;
        // Adds one entry per update, so the index in the list is the frame number.
        void Update() override { seen.push_back(Input::GetKeyDown(KeyCode::F11)); }
    };
    auto* probe = engine.scene().CreateObject("probe")->AddComponent<Probe>();
    InputFeed::TapKey(KeyCode::F11);
    engine.RunFrames(3);
    // True comes first because latching happens before Update in the same frame. Latching after it
    // would give false, true, false.
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false, false}));
}

TEST_F(InputFrames, MouseButtonsLatchLikeKeys) {
    InputFeed::SetPointer({10, 20});
    InputFeed::PressPrimary();
    EXPECT_EQ(ButtonAfterFrame(), "DH-");
    EXPECT_EQ(Input::mousePosition(), Vec3(10, 20, 0));
    EXPECT_EQ(ButtonAfterFrame(), "-H-");
    InputFeed::ReleasePrimary();
    EXPECT_EQ(ButtonAfterFrame(), "--U");
    InputFeed::Tap({5, 5});
    EXPECT_EQ(ButtonAfterFrame(), "D-U");
    EXPECT_EQ(ButtonAfterFrame(), "---");

    LogCapture cap;
    // A button number out of range is logged and dropped, and asking for that button later simply
    // answers false.
    InputFeed::PressButton(7);
    EXPECT_TRUE(cap.Contains("InputFeed: no mouse button 7"));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputFrames, TouchesRunThroughTheirPhases) {
    InputFeed::BeginTouch(1, {100, 100});
    engine.RunFrame();
    EXPECT_EQ(Phases(), "1:B ");
    engine.RunFrame();
    EXPECT_EQ(Phases(), "1:S ");
    InputFeed::MoveTouch(1, {130, 90});
    InputFeed::BeginTouch(2, {500, 500});
    engine.RunFrame();
    EXPECT_EQ(Phases(), "1:M 2:B ");
    // GetTouch takes an index, not a finger id: index 0 is finger 1 here. Its delta is the new
    // position minus the old one, (130 - 100, 90 - 100) = (30, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, -10));
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(130, 90));
    InputFeed::EndTouch(1);
    InputFeed::CancelTouch(2);
    // A lifted or cancelled touch stays listed for this one frame so that its last phase can be
    // read; the next frame drops it.
    engine.RunFrame();
    EXPECT_EQ(Phases(), "1:E 2:C ");
    engine.RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A touch that lands and lifts between two frames is Began for one frame, then Ended.
    InputFeed::BeginTouch(3, {1, 1});
    // Unlike a tapped key, which shows both edges at once, a touch has a single phase per frame,
    // so the end has to wait for the second frame.
    InputFeed::EndTouch(3);
    engine.RunFrame();
    EXPECT_EQ(Phases(), "3:B ");
    engine.RunFrame();
    EXPECT_EQ(Phases(), "3:E ");

    LogCapture cap;
    InputFeed::EndTouch(9);
    InputFeed::BeginTouch(4, {0, 0});
    // The second landing of a finger already down is logged and ignored, which leaves one entry
    // for finger 4.
    InputFeed::BeginTouch(4, {0, 0});
    engine.RunFrame();
    EXPECT_TRUE(cap.Contains("InputFeed: touch 9 is not down"));
    EXPECT_TRUE(cap.Contains("InputFeed: touch 4 is already down"));
    EXPECT_EQ(Phases(), "4:B ");
    // An index past the end gives a touch with finger id -1, so callers can tell it from a real
    // one.
    Touch none = Input::GetTouch(5);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_TRUE(cap.Contains("Input.GetTouch: no touch at index 5"));
}

TEST_F(InputFrames, TheFirstTouchDrivesThePrimaryButton) {
    InputFeed::BeginTouch(5, {200, 300});
    EXPECT_EQ(ButtonAfterFrame(), "DH-");
    EXPECT_EQ(Input::pointerPosition(), Vec2(200, 300));
    InputFeed::BeginTouch(6, {900, 900});  // a second finger does not move the pointer
    InputFeed::MoveTouch(5, {220, 310});
    EXPECT_EQ(ButtonAfterFrame(), "-H-");
    EXPECT_EQ(Input::pointerPosition(), Vec2(220, 310));
    // Lifting the driving finger releases the button even though finger 6 is still down; the press
    // is not handed over.
    InputFeed::EndTouch(5);
    EXPECT_EQ(ButtonAfterFrame(), "--U");
    EXPECT_EQ(ButtonAfterFrame(), "---") << "finger 6 began earlier; only a new landing presses again";

    // With the simulation off, a landing finger leaves the primary button alone: no edge and no
    // hold.
    Input::SetSimulateMouseWithTouches(false);
    InputFeed::BeginTouch(7, {1, 1});
    EXPECT_EQ(ButtonAfterFrame(), "---");
}

TEST_F(InputFrames, EachNewEngineLatchesInput) {
    {
        Engine inner;  // a second engine of its own (tests, tools) starts clean and latches too
        // Pressed and released inside the inner engine's one frame, so the key is up again before
        // the outer engine is tested with it.
        InputFeed::PressKey(KeyCode::Escape);
        InputFeed::ReleaseKey(KeyCode::Escape);
        inner.RunFrame();
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    }
    InputFeed::PressKey(KeyCode::Escape);
    // The outer engine must still latch after the inner one has been destroyed.
    engine.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    engine.RunFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "latched once per frame, not twice";
}

// A drag posts pointer moves every frame from an engine's first frames on: the queued, latching
// and waiting lists trade buffers, and each has room from the engine's start.
TEST_F(InputFrames, APointerDraggedFromTheFirstFrameAllocatesNothing) {
#ifdef TINTTOWN_NO_ALLOCATION_COUNT
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#else
    InputFeed::SetPointer({10, 10});  // installs the latch in the engine
    // This frame runs before counting starts, so the cost of first-time setup stays out of the
    // measured drag.
    engine.RunFrame();
    long long made = 0;
    {
        bench::AllocationCount count;
        InputFeed::PressPrimary();
        for (int i = 1; i <= 6; ++i) {
            InputFeed::SetPointer({10.f + 4.f * static_cast<float>(i), 10});
            engine.RunFrame();
        }
        // Copied out while the counter is alive, and compared after its block, so the test's own
        // checks are not part of the count.
        made = count.made();
    }
    EXPECT_EQ(made, 0);
    // Shows that the drag really was latched, so the zero does not come from idle frames. The last
    // x is 10 + 4 * 6 = 34.
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition().x, 34.f);
#endif
}

TEST_F(InputFrames, TheLatchFilterSeesEachFramesEventsAndMayReplaceThem) {
    std::vector<std::vector<InputEvent::Kind>> seen;
    // The filter gets the event list by reference, and what it leaves there is what gets latched.
    // It also holds a reference to the local record of kinds, which must outlive any frame that
    // calls it.
    Input::SetLatchFilter([&seen](std::vector<InputEvent>& events) {
        std::vector<InputEvent::Kind> kinds;
        for (const auto& e : events) kinds.push_back(e.kind);
        seen.push_back(kinds);
        // Live key presses give way to a recorded press of the primary button.
        events.clear();
        // The record was extended just above, so its size is 2 during the second frame, the one
        // that gets the button press.
        if (seen.size() == 2) events.push_back(InputEvent{InputEvent::Kind::ButtonDown, Vec2(0), 0});
    });
    InputFeed::TapKey(KeyCode::Space);
    EXPECT_EQ(KeyAfterFrame(KeyCode::Space), "---");
    EXPECT_EQ(ButtonAfterFrame(), "DH-");
    using K = InputEvent::Kind;
    // The second entry is empty: the filter is called on a frame without events too, which is what
    // allows it to add its own.
    EXPECT_EQ(seen, (std::vector<std::vector<K>>{{K::KeyDown, K::KeyUp}, {}}));
    Engine next;  // a new engine starts without the filter
    InputFeed::TapKey(KeyCode::Space);
    next.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_EQ(seen.size(), 2u);
}

TEST(ScreenTest, SizeDpiAndSafeArea) {
    // Screen values are static and not tied to an engine, so the test starts and ends with a
    // reset.
    InputFeed::Reset();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FLOAT_EQ(Screen::dpi(), 160.f);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));

    InputFeed::SetScreen(1080, 2340, 480);
    InputFeed::SetSafeArea(Rect(0, 132, 1080, 2076));
    EXPECT_EQ(Screen::safeArea(), Rect(0, 132, 1080, 2076));
    // Horizontally -10 to 1990 is cut to 0 to 1080. Vertically 100 to 5100 is cut to 100 to 2340,
    // which leaves a height of 2240.
    InputFeed::SetSafeArea(Rect(-10, 100, 2000, 5000));  // clipped to the screen
    EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 1080, 2240));
    InputFeed::SetScreen(2340, 1080, 480);  // rotated: the old notch rect no longer applies
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 2340, 1080));

    LogCapture cap;
    // A zero width and a zero dpi are each refused with an error. The revision must not move, so
    // code that compares it sees no change.
    uint32_t rev = Screen::revision();
    InputFeed::SetScreen(0, 100, 160);
    InputFeed::SetScreen(100, 100, 0);
    EXPECT_EQ(cap.ErrorCount(), 2);
    EXPECT_EQ(Screen::width(), 2340);
    EXPECT_EQ(Screen::revision(), rev);
    InputFeed::Reset();
}

TEST(ClipboardTest, KeepsTextInMemoryOrPassesItToTheBackend) {
    Clipboard::ResetBackend();
    Clipboard::SetText("4,8,15");
    EXPECT_EQ(Clipboard::GetText(), "4,8,15");

    std::string system;
    // Both functions hold a reference to the local string, so the backend is reset before the test
    // ends. The added prefix proves that the text read back comes from the backend and not from a
    // copy in memory.
    Clipboard::SetBackend([&] { return system; }, [&](const std::string& s) { system = "sys:" + s; });
    Clipboard::SetText("x");
    EXPECT_EQ(system, "sys:x");
    EXPECT_EQ(Clipboard::GetText(), "sys:x");
    Clipboard::ResetBackend();
    EXPECT_EQ(Clipboard::GetText(), "");
}
