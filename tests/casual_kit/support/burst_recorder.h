// Test support: records a coin burst frame by frame (each icon's scale and world position, the
// bar's label text and colour, its icon's scale, the pool's taken count) and answers timeline
// questions such as "the first frame at which this held".
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/casual_kit/support/coin_world.h"

namespace casualtest {

struct BurstFrame {
    double t = 0;
    std::vector<engine::Vec3> scale;
    std::vector<engine::Vec3> position;
    std::string label;
    engine::Color labelColor;
    engine::Vec3 iconScale;
    size_t taken = 0;
    bool pulsePlaying = false;
    bool countPlaying = false;
    bool unitsPlaying = false;
};

class BurstRecorder {
  public:
    using Units = std::vector<engine::Ref<engine::RectTransform>>;
    BurstRecorder(CoinWorld& world, Units units) : world(world), units(std::move(units)) { Snap(); }

    // Runs frames until game time t, recording every frame.
    void RunUntil(double t);
    const std::vector<BurstFrame>& Frames() const { return frames; }
    // Time of the first recorded frame (at or after `from`) where pred holds.
    std::optional<double> First(const std::function<bool(const BurstFrame&)>& pred, double from = -1) const;
    const BurstFrame& At(double t) const;  // the last frame at or before t

  private:
    void Snap();
    CoinWorld& world;
    Units units;
    std::vector<BurstFrame> frames;
};

}  // namespace casualtest
