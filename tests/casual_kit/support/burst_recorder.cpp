/*
 * Steps a CoinWorld frame by frame and keeps a snapshot of each frame in time order, beginning
 * with one from the constructor, so the queries scan a list that is never empty.
 */
#include "tests/casual_kit/support/burst_recorder.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace casualtest {

void BurstRecorder::Snap() {
    BurstFrame f;
    f.t = engine::Time::timeAsDouble();
    for (auto& u : units) {
        // A null unit gets -1 in both lists, so index i still means units[i].
        f.scale.push_back(u ? u->transform().localScale : engine::Vec3(-1));
        f.position.push_back(u ? u->transform().position() : engine::Vec3(-1));
    }
    f.label = world.label->text;
    f.labelColor = world.label->color;
    f.iconScale = world.icon->transform().localScale;
    f.taken = world.Pool().TakenUnits().size();
    f.pulsePlaying = world.Burst().IsBarPulseAnimationPlaying();
    f.countPlaying = world.Burst().IsBarCountAnimationPlaying();
    f.unitsPlaying = world.Burst().IsUnitAnimationPlaying();
    frames.push_back(std::move(f));
}

void BurstRecorder::RunUntil(double t) {
    // The small margin keeps rounding in the summed steps from adding a frame past t.
    while (engine::Time::timeAsDouble() < t - CoinWorld::kStep * 1e-3) {
        world.engine.RunFrame(CoinWorld::kStep);
        Snap();
    }
}

std::optional<double> BurstRecorder::First(const std::function<bool(const BurstFrame&)>& pred,
                                           double from) const {
    for (auto& f : frames)
        if (f.t >= from - 1e-9 && pred(f)) return f.t;
    return std::nullopt;
}

// For a t before the first snapshot, this returns that first one.
const BurstFrame& BurstRecorder::At(double t) const {
    const BurstFrame* best = &frames.front();
    for (auto& f : frames)
        if (f.t <= t + 1e-9) best = &f;
    return *best;
}

}  // namespace casualtest
