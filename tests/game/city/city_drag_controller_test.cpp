// Street scrolling: drag targets rebuilt from the holder, clamped to the street's ends, the
// smoothing that runs only while enabled, the arrival distance, and the jump to a spot.
#include "game/city/city_drag_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input_feed.h"
#include "tests/game/city/drag_spot_support.h"
#include "utilities/input/drag_move.h"

using namespace engine;
using ZUtilities::DragMove;

namespace {

// Drives the street scroller both with reports sent straight through the drag input's event and
// with pointer positions, then checks the raw target, the clamped target and the holder. A report
// rebuilds both targets from where the holder is at that moment; a frame then moves the holder
// part of the way to the clamped target, if the controller is enabled and the distance is large
// enough. SelectHouse sets the holder and both targets at once. Fixture tests that scroll call
// Begin first, as its frame enables the drag and takes the holder's position as target.
constexpr float kSpacing = 18.36f;

struct CityDragControllerTest : ::testing::Test {
    dragspot::Bench bench;
    Transform* holder = nullptr;
    DragMove* drag = nullptr;
    CityDragController* city = nullptr;

    void SetUp() override {
        holder = &bench.e.scene().CreateObject("holder")->transform();
        GameObject* host = bench.e.scene().CreateObject("drag");
        drag = host->AddComponent<DragMove>();  // first, as in the scene: reports before the motion
        city = host->AddComponent<CityDragController>();
        city->cityHolder = holder;
        city->dragMove = drag;
        city->lerpSpeed = 8;
        city->minValue = 0;
        city->buildingDistance = kSpacing;
    }
    // The holder at `p`, then the first frame (Start takes the holder's position as target).
    void Begin(Vec3 p, int buildings = 3) {
        // Position and building count are set before the frame, because Start reads the holder in
        // it. A holder moved after Start would be pulled back toward the old target.
        holder->localPosition = p;
        city->SetNumberOfBuildings(buildings);
        bench.Frame();
    }
    // A report of the drag input, as its listeners receive it.
    void Report(float x, float y = 0) { drag->OnValueChange.Invoke(Vec3(x, y, 0)); }
    // With a lerpSpeed of 8 and 60 frames a second this is 0.133: each frame covers about 13
    // percent of the distance left.
    float k() const { return 8.f / 60.f; }  // smoothing factor of one frame
};

TEST_F(CityDragControllerTest, StartEnablesTheDragAndTargetsTheHolder) {
    EXPECT_FALSE(drag->IsControlable());
    Begin(Vec3(12, 0.5f, 0));
    EXPECT_TRUE(drag->IsControlable());
    EXPECT_EQ(city->TargetPosition(), Vec3(12, 0.5f, 0));
    // Start takes the position as it is, with its height of 0.5. A report would set the clamped y
    // to 0 and so pull the holder down.
    EXPECT_EQ(city->ClampedTargetPosition(), Vec3(12, 0.5f, 0));
    bench.Frames(10);
    EXPECT_EQ(holder->localPosition, Vec3(12, 0.5f, 0));
}

TEST_F(CityDragControllerTest, MissingReferencesAreReportedNotFollowed) {
    // Cleared before the first frame, so that Start already finds it missing.
    city->dragMove = nullptr;
    LogCapture cap;
    bench.Frame();
    bool reported = false;
    for (const LogLine& l : cap.Lines())
        if (l.level == LogLevel::Error && l.text.find("needs cityHolder and dragMove") != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);
    EXPECT_FALSE(drag->IsControlable());
}

// One drag report and the targets it must give. The raw target keeps the holder's y and z and may
// lie outside the street; the clamped one has its x within the ends and y and z at 0.
struct ClampCase {
    std::string name;
    float minValue;
    int buildings;
    Vec3 holder;
    Vec2 report;
    Vec3 target;
    float clampedX;
};
// Lets a failing case be printed by its name.
std::ostream& operator<<(std::ostream& os, const ClampCase& c) {
    return os << c.name;
}

struct DragClampTest : CityDragControllerTest, ::testing::WithParamInterface<ClampCase> {};

TEST_P(DragClampTest, TargetIsTheHolderMinusTheDragClampedToTheStreet) {
    const ClampCase& c = GetParam();
    city->minValue = c.minValue;
    Begin(c.holder, c.buildings);
    Report(c.report.x, c.report.y);
    dragspot::ExpectNear(city->TargetPosition(), c.target, 1e-4f);
    EXPECT_NEAR(city->ClampedTargetPosition().x, c.clampedX, 1e-4f);
    EXPECT_EQ(city->ClampedTargetPosition().y, 0.f);
    EXPECT_EQ(city->ClampedTargetPosition().z, 0.f);
    EXPECT_EQ(holder->localPosition, c.holder);  // a report alone moves nothing
}

// The street runs from minValue to the number of buildings times the spacing: 3 * 18.36 = 55.08. A
// holder at 50 with a report of -10 aims at 60 and is clamped to 55.08. When the ends are crossed
// (5 and 0), the lower end is tested first and settles the result: 2 is below 5 and gives 5, while
// 7 and 5 are not below it, exceed 0 and give 0.
INSTANTIATE_TEST_SUITE_P(
    Targets, DragClampTest,
    ::testing::Values(
        ClampCase{"DraggingRightMovesTheStreetLeft", 0, 3, {20, 0, 0}, {5, 0}, {15, 0, 0}, 15},
        ClampCase{"DraggingLeftMovesTheStreetRight", 0, 3, {20, 0, 0}, {-5, 0}, {25, 0, 0}, 25},
        ClampCase{"VerticalDragIsIgnored", 0, 3, {20, 0, 0}, {3, 7}, {17, 0, 0}, 17},
        ClampCase{"PastTheLastSpotStopsAtIt", 0, 3, {50, 0, 0}, {-10, 0}, {60, 0, 0}, 55.08f},
        ClampCase{"FarPastTheLastSpot", 0, 3, {55.08f, 0, 0}, {-1000, 0}, {1055.08f, 0, 0}, 55.08f},
        ClampCase{"OnTheLastSpot", 0, 3, {55.08f, 0, 0}, {0, 0}, {55.08f, 0, 0}, 55.08f},
        ClampCase{"BeforeSpotZeroStopsAtIt", 0, 3, {2, 0, 0}, {5, 0}, {-3, 0, 0}, 0},
        ClampCase{"FarBeforeSpotZero", 0, 3, {0, 0, 0}, {1000, 0}, {-1000, 0, 0}, 0},
        ClampCase{"OnlyTheXOfTheHolderIsClamped", 0, 3, {20, 1.5f, -2}, {5, 0}, {15, 1.5f, -2}, 15},
        // No buildings: the upper end 0 lies below minValue 5.
        ClampCase{"NoBuildingsBelowTheMinimumGivesTheMinimum", 5, 0, {3, 0, 0}, {1, 0}, {2, 0, 0}, 5},
        ClampCase{"NoBuildingsAboveTheMinimumGivesZero", 5, 0, {8, 0, 0}, {1, 0}, {7, 0, 0}, 0},
        ClampCase{"NoBuildingsOnTheMinimumGivesZero", 5, 0, {5, 0, 0}, {0, 0}, {5, 0, 0}, 0}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

TEST_F(CityDragControllerTest, APointerDragOfATenthOfTheWidthTimesFiftyTargetsFiveToTheLeft) {
    drag->sensitivity = 50;
    Begin(Vec3(30, 0, 0));
    InputFeed::SetPointer({100, 500});
    InputFeed::PressPrimary();
    bench.Frame();
    EXPECT_EQ(holder->localPosition, Vec3(30, 0, 0));  // the press frame reports nothing
    // The pointer moves 108 px on a width of 1080, a tenth. Times the sensitivity of 50 this
    // reports 5, and 30 - 5 = 25.
    InputFeed::SetPointer({208, 500});
    bench.Frame();
    EXPECT_NEAR(city->TargetPosition().x, 25.f, 1e-4f);
    // The same frame already moves the holder one smoothing step toward it.
    EXPECT_NEAR(holder->localPosition.x, 30.f - 5.f * k(), 1e-4f);
}

TEST_F(CityDragControllerTest, SlowDragsWithinTheArrivalDistanceLeaveTheHolder) {
    Begin(Vec3(10, 0, 0));
    InputFeed::SetPointer({0, 500});
    InputFeed::PressPrimary();
    bench.Frame();
    // 50 px a frame on a 1080 px screen at sensitivity 1: reports of 0.046.
    for (int i = 1; i <= 20; ++i) {
        InputFeed::SetPointer({50.f * i, 500});
        bench.Frame();
        EXPECT_EQ(holder->localPosition, Vec3(10, 0, 0));
    }
    // Slow drags do not add up. Each report of 0.046 is taken from the holder, which has not
    // moved, so after 20 frames the target is still 9.954 and not 9.07.
    EXPECT_NEAR(city->ClampedTargetPosition().x, 10.f - 50.f / 1080.f, 1e-5f);
}

// A single report and whether the next frame moves the holder. The limit is a distance of 0.1 to
// the clamped target.
struct ArrivalCase {
    std::string name;
    Vec3 holder;
    float report;
    bool moves;
};
std::ostream& operator<<(std::ostream& os, const ArrivalCase& c) {
    return os << c.name;
}

struct DragArrivalTest : CityDragControllerTest, ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(DragArrivalTest, TheHolderMovesOnlyWhenFartherThanATenth) {
    const ArrivalCase& c = GetParam();
    Begin(c.holder);
    Report(c.report);
    bench.Frame();
    if (c.moves) {
        EXPECT_NE(holder->localPosition, c.holder);
        const Vec3 target = city->ClampedTargetPosition();
        // One smoothing step: from 10 with a report of 0.2 the target is 9.8, and the holder goes
        // to 10 - 0.2 * 0.133 = 9.973. In the off-axis case x already matches, so the 0.5 in y
        // alone makes the distance large enough.
        dragspot::ExpectNear(holder->localPosition, c.holder + (target - c.holder) * k());
    } else {
        EXPECT_EQ(holder->localPosition, c.holder);
    }
}

INSTANTIATE_TEST_SUITE_P(Arrival, DragArrivalTest,
                         ::testing::Values(ArrivalCase{"NoDrag", {10, 0, 0}, 0, false},
                                           ArrivalCase{"SmallRight", {10, 0, 0}, 0.05f, false},
                                           ArrivalCase{"JustInsideLeft", {10, 0, 0}, -0.09f, false},
                                           ArrivalCase{"JustInsideRight", {10, 0, 0}, 0.09f, false},
                                           ArrivalCase{"OutsideLeft", {10, 0, 0}, -0.2f, true},
                                           ArrivalCase{"OutsideRight", {10, 0, 0}, 0.2f, true},
                                           // The target lies on the street's axis (y and z 0).
                                           ArrivalCase{"OffTheAxisIsDrawnBack", {10, 0.5f, 0}, 0, true}),
                         [](const ::testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

TEST_F(CityDragControllerTest, SmoothingCoversLerpSpeedTimesTheFrameTimeOfTheRestEachFrame) {
    Begin(Vec3(0, 0, 0));
    Report(-10);
    bench.Frame();
    EXPECT_NEAR(holder->localPosition.x, 10.f * k(), 1e-4f);
    bench.Frames(4);
    // Each frame leaves 0.867 of the rest. After five frames 0.867^5 = 0.489 is left, so the
    // holder is at about 5.11.
    EXPECT_NEAR(holder->localPosition.x, 10.0 * (1.0 - std::pow(1.0 - k(), 5)), 1e-3);
    bench.Frames(200);
    // It stops at the arrival distance and stays there.
    const float settled = holder->localPosition.x;
    // The last step is the one that brings the rest within 0.1, so the holder ends between 9.9 and
    // the target without reaching it.
    EXPECT_GE(settled, 9.9f);
    EXPECT_LT(settled, 10.f);
    bench.Frames(10);
    EXPECT_EQ(holder->localPosition.x, settled);
}

TEST_F(CityDragControllerTest, AFastRateReachesTheTargetInOneFrame) {
    // Without the cap, a factor of 2 would carry the holder from 0 past the target at 10 to 20.
    city->lerpSpeed = 120;  // 2 per frame at 60 frames a second: capped at the whole way
    Begin(Vec3(0, 0, 0));
    Report(-10);
    bench.Frame();
    EXPECT_EQ(holder->localPosition, Vec3(10, 0, 0));
}

TEST_F(CityDragControllerTest, TheStreetNeverLeavesItsEnds) {
    Begin(Vec3(0, 0, 0));
    const float last = kSpacing * 3;
    // The target stays 3 ahead of the holder, so a frame moves it 0.4 until the end comes near.
    // 300 frames are far more than the 55.08 of the street needs.
    for (int i = 0; i < 300; ++i) {
        Report(-3);
        bench.Frame();
        ASSERT_LE(holder->localPosition.x, last);
        ASSERT_GE(holder->localPosition.x, 0.f);
    }
    // The holder may rest up to the arrival distance of 0.1 short of the end.
    EXPECT_GE(holder->localPosition.x, last - 0.1f);
    for (int i = 0; i < 300; ++i) {
        Report(3);
        bench.Frame();
        ASSERT_LE(holder->localPosition.x, last);
        ASSERT_GE(holder->localPosition.x, 0.f);
    }
    EXPECT_LE(holder->localPosition.x, 0.1f);
}

TEST_F(CityDragControllerTest, WhileDisabledTargetsFollowTheDragButTheHolderStays) {
    Begin(Vec3(0, 0, 0));
    city->SetEnabled(false);
    // Pointer drags reach it while it is disabled.
    InputFeed::SetPointer({540, 960});
    InputFeed::PressPrimary();
    bench.Frame();
    InputFeed::SetPointer({0, 960});
    bench.Frame();
    // Half the width to the left reports -0.5, and 0 - (-0.5) = 0.5. The target is rebuilt
    // although the controller is disabled, as the drag event still reaches it.
    EXPECT_NEAR(city->ClampedTargetPosition().x, 0.5f, 1e-5f);
    EXPECT_EQ(holder->localPosition, Vec3(0, 0, 0));
    InputFeed::ReleasePrimary();
    bench.Frame();  // a still release frame: the target is the holder again
    EXPECT_EQ(city->ClampedTargetPosition(), Vec3(0, 0, 0));

    // Sent after the release, so that no pointer report replaces this target during the frames
    // that follow.
    Report(-10);
    EXPECT_NEAR(city->ClampedTargetPosition().x, 10.f, 1e-5f);
    bench.Frames(30);
    EXPECT_EQ(holder->localPosition, Vec3(0, 0, 0));

    city->SetEnabled(true);
    bench.Frame();  // the target persisted while disabled
    EXPECT_NEAR(holder->localPosition.x, 10.f * k(), 1e-4f);
}

// A spot index and the x it must lead to: minValue + index * 18.36, so index 1 with minValue 5
// gives 23.36.
struct SelectCase {
    std::string name;
    float minValue;
    int index;
    float x;
};
std::ostream& operator<<(std::ostream& os, const SelectCase& c) {
    return os << c.name;
}

struct SelectHouseTest : CityDragControllerTest, ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectHouseTest, JumpsToTheSpotAtOnceWithNoSmoothingAfter) {
    const SelectCase& c = GetParam();
    city->minValue = c.minValue;
    Begin(Vec3(100, 3, 4), 0);  // no buildings: a drag target would clamp, a jump does not
    city->SelectHouse(c.index);
    EXPECT_NEAR(holder->localPosition.x, c.x, 1e-4f);
    // The jump also clears the height of 3 and the depth of 4 the holder started with, which puts
    // it on the street's axis.
    EXPECT_EQ(holder->localPosition.y, 0.f);
    EXPECT_EQ(holder->localPosition.z, 0.f);
    // Both targets move along with the holder. If either kept the old position, the clamped one
    // would make the next frames scroll the street back.
    EXPECT_EQ(city->TargetPosition(), holder->localPosition);
    EXPECT_EQ(city->ClampedTargetPosition(), holder->localPosition);
    const Vec3 jumped = holder->localPosition;
    bench.Frames(30);
    EXPECT_EQ(holder->localPosition, jumped);
}

INSTANTIATE_TEST_SUITE_P(Spots, SelectHouseTest,
                         ::testing::Values(SelectCase{"SpotZero", 0, 0, 0},
                                           SelectCase{"SpotTwo", 0, 2, 36.72f},
                                           SelectCase{"SpotOneAfterAnOffset", 5, 1, 23.36f}),
                         [](const ::testing::TestParamInfo<SelectCase>& info) { return info.param.name; });

TEST_F(CityDragControllerTest, ASelectedSpotIsWhereTheNextDragStartsFrom) {
    Begin(Vec3(0, 0, 0));
    Report(-20);  // a pending target far away
    // Replaces the pending target of 20. Had it survived, the five frames below would draw the
    // holder from 36.72 toward it.
    city->SelectHouse(2);
    bench.Frames(5);
    EXPECT_NEAR(holder->localPosition.x, 36.72f, 1e-4f);
    Report(1);
    // The new drag is measured from the selected spot: 36.72 - 1 = 35.72.
    EXPECT_NEAR(city->TargetPosition().x, 35.72f, 1e-4f);
}

// The city scene wires the drag input and the holder; a pointer drag scrolls the street.
TEST(CityDragSceneTest, APointerDragScrollsTheCityHolder) {
    dragspot::Bench bench;
    ASSERT_TRUE(bench.LoadCity());
    bench.Frame();
    auto* drag = bench.Get<DragMove>("CityDrag");
    auto* city = bench.Get<CityDragController>("CityDrag");
    Transform* holder = &bench.Find("CityHolder")->transform();
    ASSERT_TRUE(drag && city);
    EXPECT_TRUE(drag->IsControlable());
    // The holder's place in the scene is taken over unclamped; 100 lies beyond the 55.08 that
    // three buildings allow.
    EXPECT_EQ(city->TargetPosition(), Vec3(100, 0, 0));
    EXPECT_EQ(holder->localPosition, Vec3(100, 0, 0));

    city->SetNumberOfBuildings(3);
    city->SetEnabled(true);
    // Brings the holder within the street, so the drag below aims at a place that needs no
    // clamping.
    city->SelectHouse(1);
    EXPECT_NEAR(holder->localPosition.x, kSpacing, 1e-4f);
    InputFeed::SetPointer({540, 960});
    InputFeed::PressPrimary();
    bench.Frame();
    InputFeed::SetPointer({0, 960});  // half the width to the left
    bench.Frame();
    EXPECT_NEAR(city->TargetPosition().x, kSpacing + 0.5f, 1e-4f);
    // Uses the lerpSpeed stored in the scene instead of the fixture's 8, so the check holds when
    // the scene is tuned, as long as one step stays short of the whole way.
    EXPECT_NEAR(holder->localPosition.x, kSpacing + 0.5f * city->lerpSpeed / 60.f, 1e-4f);
}

}  // namespace
