// Rotator: spins its object at a constant angular speed about the object's own axes, every
// frame while enabled. Designers set the speed in the scene data; the level flow enables it to
// turn the finished house on the level-complete screen and disables it otherwise. It owns
// nothing and keeps no state besides its speed.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

class Rotator : public engine::Component {
  public:
    // Degrees per second about the object's own x, y and z axes.
    engine::Vec3 EulerAngles{0, 0, 0};

    void Update() override;

    static void Reflect(engine::TypeBuilder<Rotator>& t);
};
