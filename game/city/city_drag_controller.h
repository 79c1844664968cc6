// CityDragController: scrolls the street. It listens to one DragMove and, while enabled, eases
// the city holder's local x toward the last drag target, clamped between minValue and
// buildingDistance x buildings (the houses standing in the city). The target is rebuilt from the
// holder's current position at every report, so the street follows a drag only while it moves.
// The city manager enables it while the city shows, sets the number of buildings, and jumps it
// to a spot when a house is placed. The holder and drag input are scene objects it only refers to.
#pragma once
#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace ZUtilities {
class DragMove;
}

class CityDragController : public engine::Component {
  public:
    static constexpr float kArrivedDistance = 0.1f;

    // The holder to spot houseIndex at once, with no smoothing after it.
    void SelectHouse(int houseIndex);
    // The same for a place along the street in spots (3.5: halfway from spot 3 to spot 4).
    void SelectPosition(float lots);
    void SetNumberOfBuildings(int numberOfBuildings);

    // Turns the drag input on and listens to it, once. Before the first frame; the city also
    // calls it before it disables the controller, which would hold that hook back until the
    // street first shows.
    void ConnectInput();

    void Start() override;
    void Update() override;

    engine::Vec3 TargetPosition() const { return targetPos; }
    engine::Vec3 ClampedTargetPosition() const { return clampedTargetPos; }
    int Buildings() const { return buildings; }
    float MaxValue() const { return buildingDistance * static_cast<float>(buildings); }

    engine::Ref<engine::Transform> cityHolder;
    engine::Ref<ZUtilities::DragMove> dragMove;
    float lerpSpeed = 0;
    float minValue = 0;
    float buildingDistance = 0;

    static void Reflect(engine::TypeBuilder<CityDragController>& t);

  private:
    void MoveCity(engine::Vec3 value);

    bool connected = false;
    engine::Connection dragListener;
    int buildings = 0;
    engine::Vec3 targetPos{0, 0, 0};
    engine::Vec3 clampedTargetPos{0, 0, 0};
};
