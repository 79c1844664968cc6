/*
 * Walks an object round a closed loop of waypoints, one coroutine per leg. Start puts it on the
 * starting waypoint and schedules Move, which checks the set-up and launches the first leg. Each
 * leg moves the object in local space, advances the shared waypoint index and launches the next
 * leg, so the walk has no end of its own; it stops when a target waypoint is gone.
 */
#include "game/ambient/waypoints_navigation.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/timed_phase.h"

TINTTOWN_COMPONENT(WaypointsNavigation);

void WaypointsNavigation::Reflect(engine::TypeBuilder<WaypointsNavigation>& t) {
    t.Field("startDelay", &WaypointsNavigation::startDelay)
        .Field("speed", &WaypointsNavigation::speed)
        .Field("waypoints", &WaypointsNavigation::waypoints)
        .Field("faceNextWaypoint", &WaypointsNavigation::faceNextWaypoint)
        .Field("startingWaypoint", &WaypointsNavigation::startingWaypoint)
        .Field("resetToStartPoint", &WaypointsNavigation::resetToStartPoint)
        .Operation("Move", &WaypointsNavigation::Move);
}

bool WaypointsNavigation::CanWalk() const {
    if (waypoints.size() < 2) return engine::Fail(*this, "needs at least two waypoints", false);
    for (const auto& w : waypoints) {
        if (!w) return engine::Fail(*this, "a waypoint is missing", false);
    }
    // The negated comparison also rejects NaN, and the finite check rejects infinity; speed
    // divides the leg's distance later.
    if (!(speed > 0) || !std::isfinite(speed))
        return engine::Fail(*this, "speed must be above 0, got " + engine::ToText(speed), false);
    if (startingWaypoint < 0 || startingWaypoint >= static_cast<int>(waypoints.size()))
        return engine::Fail(
            *this, "starting waypoint " + engine::ToText(startingWaypoint) + " is not in the list", false);
    return true;
}

void WaypointsNavigation::Start() {
    if (!CanWalk()) return;
    currentWaypointIndex = startingWaypoint;
    transform().localPosition = waypoints[currentWaypointIndex]->localPosition;
    // A one-shot timer: a period of 0 never repeats.
    InvokeRepeating([this] { Move(); }, startDelay, 0);
}

void WaypointsNavigation::Move() {
    // Checked again because a waypoint may have gone during the start delay, and Move is also a
    // registered operation.
    if (!CanWalk()) return;
    StartRoutine(MovingToNextWaypoint());
}

engine::FrameRoutine WaypointsNavigation::MovingToNextWaypoint() {
    engine::Ref<engine::Transform> target = waypoints[currentWaypointIndex];
    if (!target) co_return engine::Fail(*this, "a waypoint is missing");
    engine::Transform& self = transform();
    if (faceNextWaypoint) self.LookAt(target->position());

    const engine::Vec3 startPosition = self.localPosition;
    // The duration is fixed here: a distance of 6 at speed 2 gives 3. The target's position is
    // read again each frame, so a waypoint that moves changes the pace, not the duration.
    const auto phase = engine::TimedPhase::Begin(glm::distance(startPosition, target->localPosition) / speed);
    if (phase.duration() > 0) {
        zeroLegsInRow = 0;
    } else if (++zeroLegsInRow > static_cast<int>(waypoints.size())) {
        // Every waypoint of the loop stands on the same spot: let the frame go on.
        zeroLegsInRow = 0;
        co_await engine::NextFrame{};
    }

    for (; phase.Running(); co_await engine::NextFrame{}) {
        if (!target) co_return;  // the waypoint was destroyed mid-leg
        self.localPosition = engine::Lerp(startPosition, target->localPosition, phase.Progress());  // clamps
    }
    if (!target) co_return;
    // The last interpolated step may fall short of the end, so the leg finishes exactly on the
    // waypoint.
    self.localPosition = target->localPosition;

    if (currentWaypointIndex + 1 < static_cast<int>(waypoints.size())) {
        ++currentWaypointIndex;
    } else {
        currentWaypointIndex = 0;
        // After this jump the next leg, towards waypoint 0, has zero length; without it the object
        // walks back there.
        if (resetToStartPoint && waypoints[0]) self.localPosition = waypoints[0]->localPosition;
    }
    StartRoutine(MovingToNextWaypoint());
}
