// WaypointsNavigation: leg timing along a loop, the wrap to waypoint 0 (walked or jumped),
// turning toward the target, and scene data that cannot walk.
#include "game/ambient/waypoints_navigation.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tests/support/scene_fields.h"

using namespace engine;

namespace {

// Checks where a walker stands at given game times while it goes from waypoint to waypoint. The
// fixture puts the walker and its waypoints under one parent, so their local positions can be
// compared directly. Waypoints are added first, then Configure hands them over with the other
// fields, and the next frame puts the walker on its starting waypoint and begins the walk or its
// delay. Times are counted from that frame. The tests that loop over cases build a separate engine
// for each case, so no scene objects carry over.
class WalkerTest : public ::testing::Test {
  protected:
    Engine e;
    GameObject* street = e.scene().CreateObject("street");
    GameObject* walkerGO = e.scene().CreateObject("walker", &street->transform());
    WaypointsNavigation* walker = walkerGO->AddComponent<WaypointsNavigation>();
    testsupport::SceneFields data;
    Json waypointRefs = Json::array();

    // The name comes from the number of waypoints added so far (wp0, wp1, ...) and is also the key
    // in data.refs. Tests use that key later to move a waypoint during the walk.
    void AddWaypoint(Vec3 localPosition) {
        std::string name = "wp" + std::to_string(waypointRefs.size());
        GameObject* wp = e.scene().CreateObject(name, &street->transform());
        wp->transform().localPosition = localPosition;
        data.refs[name] = wp;
        waypointRefs.push_back({{"ref", name}});
    }
    // Takes the waypoints collected up to now, so a waypoint added after this call does not reach
    // the walker.
    void Configure(Json fields) {
        fields["waypoints"] = waypointRefs;
        ASSERT_TRUE(data.Apply(*walker, fields)) << (data.errors.empty() ? "" : data.errors[0]);
    }
    // Runs frames until `seconds` of game time have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (Time::timeAsDouble() < from + seconds - 1e-6) e.RunFrame();
    }
    float X() const { return walkerGO->transform().localPosition.x; }
};

TEST(Walker, WalksTheLoopWithOrWithoutJumpingBack) {
    struct Case {
        bool reset;
        // (seconds after the walk starts, expected x)
        std::vector<std::pair<double, float>> marks;
    };
    // Waypoints lie 10 apart and the speed is 5, so a leg takes 2 s. Without the reset the way
    // back from 20 to 0 takes 4 s: x is 10 at 6 s and 0 at 8 s. With it, the walker reaches 20 at
    // 4 s and stands on 0 in that same frame, so x is 5 again at 5 s.
    const Case cases[] = {
        {false, {{1, 5}, {2, 10}, {4, 20}, {6, 10}, {8, 0}, {10, 10}}},
        {true, {{1, 5}, {2, 10}, {4, 0}, {5, 5}, {6, 10}, {8, 0}}},
    };
    for (const Case& c : cases) {
        Engine local;
        GameObject* parent = local.scene().CreateObject("street");
        GameObject* go = local.scene().CreateObject("walker", &parent->transform());
        auto* w = go->AddComponent<WaypointsNavigation>();
        testsupport::SceneFields d;
        Json refs = Json::array();
        for (int i = 0; i < 3; ++i) {
            GameObject* wp = local.scene().CreateObject("wp" + std::to_string(i), &parent->transform());
            wp->transform().localPosition = Vec3(10.f * i, 0, 0);
            d.refs["wp" + std::to_string(i)] = wp;
            refs.push_back({{"ref", "wp" + std::to_string(i)}});
        }
        ASSERT_TRUE(d.Apply(*w, {{"speed", 5}, {"waypoints", refs}, {"resetToStartPoint", c.reset}}));
        // A spot off the path, so that the checks after the first frame prove the walker was moved
        // onto waypoint 0.
        go->transform().localPosition = Vec3(3, 3, 3);

        local.RunFrame();  // Start: on waypoint 0, and the walk begins in this frame
        const double start = Time::timeAsDouble();
        EXPECT_FLOAT_EQ(go->transform().localPosition.x, 0);
        EXPECT_FLOAT_EQ(go->transform().localPosition.y, 0);
        // Marks must be in rising order, as the game time cannot go back. One frame of walking
        // covers 5/60 = 0.083, so the tolerance of 1e-3 also catches an arrival that is a frame
        // off.
        for (auto [at, x] : c.marks) {
            while (Time::timeAsDouble() < start + at - 1e-6) local.RunFrame();
            EXPECT_NEAR(go->transform().localPosition.x, x, 1e-3)
                << "reset " << c.reset << " at " << at << " s";
        }
    }
}

TEST_F(WalkerTest, StartingWaypointAndDelay) {
    AddWaypoint({0, 0, 0});
    AddWaypoint({10, 0, 0});
    AddWaypoint({20, 0, 0});
    // The walker waits at x = 10 until 1 s, then needs 2 s for the 10 units to waypoint 2: x is 15
    // at 2 s and 20 at 3 s.
    Configure({{"speed", 5}, {"startingWaypoint", 1}, {"startDelay", 1.0}});
    e.RunFrame();
    const double start = Time::timeAsDouble();
    EXPECT_FLOAT_EQ(X(), 10);
    RunUntil(start, 0.9);
    EXPECT_FLOAT_EQ(X(), 10) << "still waiting";
    EXPECT_EQ(walker->CurrentWaypointIndex(), 1);
    RunUntil(start, 2.0);  // 1 s of walking toward waypoint 2
    // The tolerance is a little more than one frame of walking (0.083), so a delay that ends one
    // frame late still passes.
    EXPECT_NEAR(X(), 15, 0.1);
    RunUntil(start, 3.0);
    EXPECT_NEAR(X(), 20, 1e-3);
    // The index moves on in the frame of arrival, while the walker still stands at x = 20.
    EXPECT_EQ(walker->CurrentWaypointIndex(), 0) << "the next leg goes back to waypoint 0";
}

TEST_F(WalkerTest, FacesEachTargetAtOnceWhenALegStarts) {
    AddWaypoint({0, 0, 0});
    AddWaypoint({10, 0, 0});
    AddWaypoint({10, 0, 10});
    Configure({{"speed", 5}, {"faceNextWaypoint", true}});
    e.RunFrame();
    const double start = Time::timeAsDouble();
    EXPECT_NEAR(glm::distance(walkerGO->transform().forward(), Vec3(1, 0, 0)), 0, 1e-4);
    RunUntil(start, 2.0);  // arrived at waypoint 1; the leg to waypoint 2 started this frame
    EXPECT_NEAR(glm::distance(walkerGO->transform().forward(), Vec3(0, 0, 1)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(walkerGO->transform().up(), Vec3(0, 1, 0)), 0, 1e-4);
}

TEST_F(WalkerTest, FollowsAWaypointThatMovesDuringTheLeg) {
    AddWaypoint({0, 0, 0});
    AddWaypoint({10, 0, 0});
    Configure({{"speed", 5}});
    e.RunFrame();
    const double start = Time::timeAsDouble();
    RunUntil(start, 1.0);
    // The walker is at x = 5 here, halfway through a leg of 2 s. At a constant speed of 5 it would
    // only be at 10 when that leg ends.
    static_cast<GameObject*>(data.refs["wp1"])->transform().localPosition = Vec3(20, 0, 0);
    RunUntil(start, 2.0);  // the duration was fixed at the leg's start: arrives on the new spot
    EXPECT_NEAR(X(), 20, 1e-3);
}

TEST(Walker, SceneDataThatCannotWalkIsRefused) {
    struct Case {
        const char* what;
        int waypoints;
        Json fields;
    };
    // Each case breaks one condition and leaves the rest valid. With three waypoints the valid
    // start indexes are 0 to 2, so 3 is the first one past the end.
    const Case cases[] = {
        {"one waypoint", 1, {{"speed", 5}}},
        {"zero speed", 3, {{"speed", 0}}},
        {"negative speed", 3, {{"speed", -2}}},
        {"start index past the end", 3, {{"speed", 5}, {"startingWaypoint", 3}}},
        {"negative start index", 3, {{"speed", 5}, {"startingWaypoint", -1}}},
    };
    for (const Case& c : cases) {
        Engine local;
        GameObject* go = local.scene().CreateObject("walker");
        // No waypoint lies at x = 7, so a walker still there at the end was not even placed on a
        // starting waypoint.
        go->transform().localPosition = Vec3(7, 0, 0);
        auto* w = go->AddComponent<WaypointsNavigation>();
        testsupport::SceneFields d;
        Json refs = Json::array();
        for (int i = 0; i < c.waypoints; ++i) {
            GameObject* wp = local.scene().CreateObject("wp" + std::to_string(i));
            wp->transform().localPosition = Vec3(10.f * i, 0, 0);
            d.refs["wp" + std::to_string(i)] = wp;
            refs.push_back({{"ref", "wp" + std::to_string(i)}});
        }
        Json fields = c.fields;
        fields["waypoints"] = refs;
        // The fields themselves apply without error; the refusal comes from the component once
        // frames run. The log capture therefore starts after this line.
        ASSERT_TRUE(d.Apply(*w, fields)) << c.what;
        LogCapture log;
        local.RunFor(1.0);
        // Exactly one error in a full second of frames: the refusal is not repeated each frame.
        EXPECT_EQ(log.ErrorCount(), 1) << c.what;
        EXPECT_FLOAT_EQ(go->transform().localPosition.x, 7) << c.what;
    }
}

TEST_F(WalkerTest, WaypointsAllOnOneSpotDoNotFreezeTheFrameLoop) {
    AddWaypoint({4, 0, 0});
    AddWaypoint({4, 0, 0});
    AddWaypoint({4, 0, 0});
    Configure({{"speed", 5}});
    e.RunFrames(10);  // returns: the zero-length legs hand the frame back
    EXPECT_FLOAT_EQ(X(), 4);
    // The walk resumes once a waypoint moves away.
    static_cast<GameObject*>(data.refs["wp2"])->transform().localPosition = Vec3(14, 0, 0);
    e.RunFor(3.0);
    // Which leg is under way when the waypoint moves is left open, so this only asks that the
    // walker has left the spot. Out and back take 2 s each at speed 5, so after 3 s it is still
    // between the two.
    EXPECT_GT(X(), 4);
}

}  // namespace
