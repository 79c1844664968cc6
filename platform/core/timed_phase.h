// TimedPhase: the clock of one timed phase of an animation (a blend, a grow-in, a turn) run by a
// frame routine. Begin records the game time at which the phase begins; from then on the phase
// runs while now < start + duration, and its progress is (now - start) / duration from that
// recorded start, so the step made in the frame the phase begins reads exactly 0. Progress is
// not clamped (overshooting curves and extrapolating steps need it as is); Clamped cuts it to
// 0..1. The routine eases and applies the progress, waits a frame, and once the phase is over
// sets the exact end value itself (a step at progress 1 is never made):
//
//   for (auto phase = engine::TimedPhase::Begin(d); phase.Running(); co_await engine::NextFrame{})
//       Apply(Ease(phase.Progress()));
//   Apply(end);
//
// Two numbers kept on the routine's frame: stepping allocates nothing. TimedPhase reads the
// game's float clock (Time::time()), PreciseTimedPhase the engine's double one.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/core/time.h"

namespace engine {

template <class T>
class BasicTimedPhase {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>, "the game clock is float or double");

  public:
    constexpr BasicTimedPhase() = default;
    // A phase that began at `start` (a retimed one keeps its end: {now, end - now}).
    constexpr BasicTimedPhase(T start, T duration) : begin(start), length(duration) {}

    // A phase of `duration` seconds beginning now.
    static BasicTimedPhase Begin(T duration) { return {Now(), duration}; }
    static T Now() {
        if constexpr (std::is_same_v<T, double>)
            return Time::timeAsDouble();
        else
            return Time::time();
    }

    T start() const { return begin; }
    T duration() const { return length; }
    T end() const { return begin + length; }

    // True until the frame whose time reaches start + duration (never for a duration <= 0). The
    // clock is a sum of frame steps and the start and duration are rounded to T: a phase of a
    // whole number of frames ends in the frame that reaches its end, as a timed wait resumes then.
    bool Running() const { return Now() < begin + length - Slack(); }
    // (now - start) / duration, unclamped; 0 in the frame the phase began.
    T Progress() const { return (Now() - begin) / length; }
    T Clamped() const { return std::clamp(Progress(), T(0), T(1)); }

  private:
    // How far a reached end may read short: a last digit of the end (the clock, the start and the
    // end each rounded), half a digit of the duration, and the double clock's summing error.
    T Slack() const {
        const T end = std::abs(begin + length);
        const T len = std::abs(length);
        return 2 * (std::nextafter(end, std::numeric_limits<T>::infinity()) - end) +
               (std::nextafter(len, std::numeric_limits<T>::infinity()) - len) / 2 +
               T(Time::kDeadlineTolerance);
    }

    T begin = 0;
    T length = 0;
};

using TimedPhase = BasicTimedPhase<float>;
using PreciseTimedPhase = BasicTimedPhase<double>;

}  // namespace engine
