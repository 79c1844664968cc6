// The drag input: per-frame deltas as a fraction of the screen times the sensitivity, the press
// frame that reports nothing, every later frame of a press reporting, and the release frame.
#include "utilities/input/drag_move.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_feed.h"

using namespace engine;
using ZUtilities::DragMove;

namespace {

struct DragMoveTest : ::testing::Test {
    Engine e;
    DragMove* drag = nullptr;
    std::vector<Vec3> reports;
    Connections listening;

    void SetUp() override {
        InputFeed::SetScreen(1080, 1920);
        drag = e.scene().CreateObject("drag")->AddComponent<DragMove>();
        listening.Add(drag->OnValueChange.AddListener([this](Vec3 v) { reports.push_back(v); }));
    }

    // One frame with the pointer at `p` (and a press or release fed with it).
    void Frame(Vec2 p, bool press = false, bool release = false) {
        // Position and edges are fed before the frame runs, so the component sees them together in
        // that same frame.
        InputFeed::SetPointer(p);
        if (press) InputFeed::PressPrimary();
        if (release) InputFeed::ReleasePrimary();
        e.RunFrame();
    }
};

// One frame of a script: the pointer, the button edges fed before it, and what it must report.
struct Step {
    Vec2 pointer;
    // These are edges and not a held state: a press fed once lasts through the following steps
    // until one feeds a release.
    bool press = false;
    bool release = false;
    std::optional<Vec2> report;  // none: nothing reported in this frame
    // What IsActive must return once the frame has run.
    bool activeAfter = false;
};

// One named run. The name becomes part of the test name, so it must be unique and made of letters,
// digits or underscores, as GoogleTest demands.
struct Script {
    std::string name;
    float sensitivity;
    std::vector<Step> steps;
};

// GoogleTest finds this operator when it prints a parameter; without it a failure would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Script& s) {
    return os << s.name;
}

struct DragMoveScriptTest : DragMoveTest, ::testing::WithParamInterface<Script> {};

TEST_P(DragMoveScriptTest, ReportsEachFrameAsScripted) {
    const Script& script = GetParam();
    drag->sensitivity = script.sensitivity;
    // Enabling comes after the fixture has set the screen, because the size is taken at this
    // moment.
    drag->ChangeControlableState(true);
    for (size_t i = 0; i < script.steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Step& step = script.steps[i];
        // Emptied before each frame, so the checks below count the reports of this frame alone.
        reports.clear();
        Frame(step.pointer, step.press, step.release);
        // A report of (0, 0) and no report are different outcomes: the first needs exactly one
        // entry, the second an empty list.
        if (step.report) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NEAR(reports[0].x, step.report->x, 1e-5f);
            EXPECT_NEAR(reports[0].y, step.report->y, 1e-5f);
            EXPECT_EQ(reports[0].z, 0.f);
        } else {
            EXPECT_TRUE(reports.empty());
        }
        EXPECT_EQ(drag->IsActive(), step.activeAfter);
    }
}

// Each axis gives pixels moved / screen size * sensitivity: 480 px up is 480 / 1920 = 0.25, times
// 2 = 0.5. In the tap script the press outlives its own frame because the release in it is passed
// over. The second press, fed while the first still holds, does not start afresh: its frame
// reports (100 - 208) / 1080 = -0.1. The release frame then reports (316 - 100) / 1080 = 0.2 and
// ends the press.
INSTANTIATE_TEST_SUITE_P(Presses, DragMoveScriptTest,
                         ::testing::Values(
                             // 108 px is a tenth of the width; times 50.
                             Script{"TenthOfTheWidthTimesFifty",
                                    50,
                                    {{{100, 500}, true, false, std::nullopt, true},
                                     {{208, 500}, false, false, Vec2(5, 0), true}}},
                             Script{"HeightScalesTheVerticalDelta",
                                    2,
                                    {{{300, 0}, true, false, std::nullopt, true},
                                     {{300, 480}, false, false, Vec2(0, 0.5f), true}}},
                             Script{"LeftAndDownAreNegative",
                                    1,
                                    {{{540, 960}, true, false, std::nullopt, true},
                                     {{270, 480}, false, false, Vec2(-0.25f, -0.25f), true}}},
                             Script{"EveryFrameOfAPressReportsAlsoWithoutMotion",
                                    1,
                                    {{{10, 10}, true, false, std::nullopt, true},
                                     {{10, 10}, false, false, Vec2(0, 0), true},
                                     {{10, 10}, false, false, Vec2(0, 0), true},
                                     {{118, 10}, false, false, Vec2(0.1f, 0), true},
                                     {{118, 10}, false, false, Vec2(0, 0), true}}},
                             // Each report is measured from the previous frame, not from the press.
                             Script{"DeltasAreFrameToFrame",
                                    10,
                                    {{{0, 0}, true, false, std::nullopt, true},
                                     {{108, 0}, false, false, Vec2(1, 0), true},
                                     {{216, 192}, false, false, Vec2(1, 1), true}}},
                             Script{"ReleaseFrameStillReportsThenThePressEnds",
                                    1,
                                    {{{0, 0}, true, false, std::nullopt, true},
                                     {{540, 960}, false, true, Vec2(0.5f, 0.5f), false},
                                     {{1080, 1920}, false, false, std::nullopt, false}}},
                             // A tap: down and up in the press frame. The up is not looked for in that frame.
                             Script{"ReleaseInThePressFrameKeepsThePressUntilTheNextRelease",
                                    1,
                                    {{{100, 100}, true, true, std::nullopt, true},
                                     {{208, 100}, false, false, Vec2(0.1f, 0), true},
                                     {{208, 100}, false, false, Vec2(0, 0), true},
                                     {{100, 100}, true, false, Vec2(-0.1f, 0), true},
                                     {{316, 100}, false, true, Vec2(0.2f, 0), false},
                                     {{0, 0}, false, false, std::nullopt, false}}},
                             // After a release, the next press starts afresh: its frame reports nothing.
                             Script{"ANewPressStartsAfresh",
                                    1,
                                    {{{0, 0}, true, false, std::nullopt, true},
                                     {{0, 0}, false, true, Vec2(0, 0), false},
                                     {{540, 0}, true, false, std::nullopt, true},
                                     {{648, 0}, false, false, Vec2(0.1f, 0), true}}}),
                         [](const ::testing::TestParamInfo<Script>& info) { return info.param.name; });

TEST_F(DragMoveTest, NothingIsReadUntilInputIsEnabled) {
    drag->sensitivity = 50;
    // A whole press, move and release pass while input is off. The release matters for the second
    // half: the press after enabling has to be a new one.
    Frame({100, 500}, true);
    Frame({208, 500});
    Frame({316, 500}, false, true);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(drag->IsActive());
    EXPECT_FALSE(drag->IsControlable());

    drag->ChangeControlableState(true);
    EXPECT_TRUE(drag->IsControlable());
    Frame({0, 0}, true);
    // 108 / 1080 = 0.1 of the width, times 50 = 5. The press frame before it adds no report, so
    // there is exactly one.
    Frame({108, 0});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0].x, 5.f, 1e-5f);
}

TEST_F(DragMoveTest, TheScreenSizeIsTakenWhenInputIsEnabled) {
    // Replaces the fixture's size before input is enabled, so that the size in use can be told
    // from the one set afterwards.
    InputFeed::SetScreen(540, 960);
    drag->ChangeControlableState(true);
    InputFeed::SetScreen(1080, 1920);  // later changes do not rescale the drag
    Frame({0, 0}, true);
    // 54 / 540 and 96 / 960 are both 0.1. Measured against the later 1080x1920 they would be 0.05.
    // Sensitivity is left at its default, which the expected values take to be 1.
    Frame({54, 96});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0].x, 0.1f, 1e-6f);
    EXPECT_NEAR(reports[0].y, 0.1f, 1e-6f);
}

TEST_F(DragMoveTest, TheFirstTouchDragsLikeTheMouse) {
    drag->ChangeControlableState(true);
    // The finger id is 3, so the drag must follow the first touch present and not a touch with id
    // 0.
    InputFeed::BeginTouch(3, {200, 200});
    e.RunFrame();
    EXPECT_TRUE(drag->IsActive());
    EXPECT_TRUE(reports.empty());
    // The finger moves 108 px across and 192 px up, a tenth of the screen on each axis.
    InputFeed::MoveTouch(3, {308, 392});
    e.RunFrame();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0].x, 0.1f, 1e-6f);
    EXPECT_NEAR(reports[0].y, 0.1f, 1e-6f);
    InputFeed::EndTouch(3);
    e.RunFrame();
    EXPECT_EQ(reports.size(), 2u);  // the lift frame still reports
    EXPECT_FALSE(drag->IsActive());
}

TEST_F(DragMoveTest, EveryListenerGetsTheSameReport) {
    std::vector<Vec3> second;
    listening.Add(drag->OnValueChange.AddListener([&second](Vec3 v) { second.push_back(v); }));
    drag->ChangeControlableState(true);
    Frame({0, 0}, true);
    Frame({216, 0});
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], reports[0]);
}

// A listener whose captures fit inside its std::function (16 bytes) that connects another one
// during a report goes on with its own captures, wherever the list put the new one.
TEST_F(DragMoveTest, AListenerConnectingAnotherDuringAReportKeepsItsCaptures) {
    struct Heard {
        std::vector<Vec3> first, later;
    } heard;
    listening.Add(drag->OnValueChange.AddListener([this, &heard](Vec3 v) {
        if (heard.first.empty())
            listening.Add(drag->OnValueChange.AddListener([&heard](Vec3 w) { heard.later.push_back(w); }));
        heard.first.push_back(v);
    }));
    drag->ChangeControlableState(true);
    Frame({0, 0}, true);
    Frame({216, 0});
    Frame({432, 0});
    EXPECT_EQ(heard.first.size(), 2u);
    EXPECT_EQ(heard.later.size(), 1u);  // from the report after the one it was connected in
}

}  // namespace
