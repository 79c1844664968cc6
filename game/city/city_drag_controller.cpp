/*
 * Drag reports only move a clamped goal; Update closes the distance to it frame by frame, so input
 * and motion meet in clampedTargetPos. A direct jump writes the holder and both targets together,
 * which leaves Update nothing to ease.
 */
#include "game/city/city_drag_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "utilities/input/drag_move.h"

TINTTOWN_COMPONENT(CityDragController);

void CityDragController::Reflect(engine::TypeBuilder<CityDragController>& t) {
    t.Field("cityHolder", &CityDragController::cityHolder)
        .Field("dragMove", &CityDragController::dragMove)
        .Field("lerpSpeed", &CityDragController::lerpSpeed)
        .Field("minValue", &CityDragController::minValue)
        .Field("buildingDistance", &CityDragController::buildingDistance)
        .Operation("SelectHouse", &CityDragController::SelectHouse)
        .Operation("SetNumberOfBuildings", &CityDragController::SetNumberOfBuildings);
}

void CityDragController::Start() {
    ConnectInput();
}

void CityDragController::ConnectInput() {
    if (connected) return;
    connected = true;
    if (!cityHolder || !dragMove) return engine::Fail(*this, "needs cityHolder and dragMove");
    dragMove->ChangeControlableState(/*on=*/true);
    // The listener tests the Ref before the call, so a report that comes after the controller is
    // gone is dropped.
    engine::Ref<CityDragController> self(this);
    dragListener = dragMove->OnValueChange.AddListener([self](engine::Vec3 value) {
        if (self) self->MoveCity(value);
    });
    // Without this the targets would stay at zero and Update would pull the street to the origin
    // before the first drag.
    targetPos = cityHolder->localPosition;
    clampedTargetPos = targetPos;
}

void CityDragController::MoveCity(engine::Vec3 value) {
    if (!cityHolder) return;
    targetPos = cityHolder->localPosition - engine::Vec3(value.x, 0, 0);
    // Not std::clamp: with no buildings the upper bound 0 may lie below minValue, and then the
    // lower bound wins only for targets below it.
    float x = targetPos.x;
    // With minValue 2 and no buildings, a target of 1 becomes 2 but a target of 5 becomes 0.
    if (x < minValue)
        x = minValue;
    else if (x > MaxValue())
        x = MaxValue();
    clampedTargetPos = engine::Vec3(x, 0, 0);
}

void CityDragController::Update() {
    engine::Transform* holder = cityHolder.get();
    if (!holder) return;
    const engine::Vec3 current = holder->localPosition;
    if (glm::distance(current, clampedTargetPos) <= kArrivedDistance) return;
    // Speed 5 and a 0.1 s frame cover half the remaining way; the cap at 1 keeps a long frame from
    // overshooting.
    const float t = std::clamp(lerpSpeed * engine::Time::deltaTime(), 0.f, 1.f);
    holder->localPosition = current + (clampedTargetPos - current) * t;
}

void CityDragController::SelectHouse(int houseIndex) {
    SelectPosition(static_cast<float>(houseIndex));
}

void CityDragController::SelectPosition(float lots) {
    engine::Transform* holder = cityHolder.get();
    if (!holder) return;
    // With minValue 2 and buildingDistance 10, 3.5 lots give x = 37; MaxValue is not applied here.
    const engine::Vec3 p(minValue + buildingDistance * lots, 0, 0);
    holder->localPosition = p;
    targetPos = p;
    clampedTargetPos = p;
}

void CityDragController::SetNumberOfBuildings(int numberOfBuildings) {
    buildings = numberOfBuildings;
}
