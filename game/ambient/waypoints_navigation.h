// WaypointsNavigation: walks its object along a loop of waypoints at a constant speed, linearly,
// for as long as the object stays active (a passer-by or a car in the scenery). Before the first
// frame it stands on the starting waypoint and, after `startDelay`, starts the first leg; each
// leg is one routine that starts the next when it arrives. Waypoints are other scene objects
// read by local position, so they share the walker's parent; the walker only refers to them.
// Scene data that cannot walk (fewer than two waypoints, a speed that is not above 0, a
// starting index outside the list) is refused with an error line and the walker stays put.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

class WaypointsNavigation : public engine::Component {
  public:
    void Start() override;

    // Starts the leg toward waypoint `currentWaypointIndex`.
    void Move();

    int CurrentWaypointIndex() const { return currentWaypointIndex; }

    static void Reflect(engine::TypeBuilder<WaypointsNavigation>& t);

  private:
    engine::FrameRoutine MovingToNextWaypoint();
    bool CanWalk() const;

    float startDelay = 0;
    float speed = 0;
    std::vector<engine::Ref<engine::Transform>> waypoints;
    bool faceNextWaypoint = false;
    int startingWaypoint = 0;
    bool resetToStartPoint = false;
    int currentWaypointIndex = 0;

    // Legs of length 0 end within the step that starts them; this counts such legs in a row so
    // that a loop of waypoints on one spot waits a frame instead of spinning forever.
    int zeroLegsInRow = 0;
};
