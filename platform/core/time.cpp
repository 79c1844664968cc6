/*
 * Advances the static clocks: a step of 0.5 at scale 2 adds 1 to game time, 0.5 to real time.
 */
#include "platform/core/time.h"

namespace engine {

void Time::BeginFrame(double step) {
    if (step < 0) step = 0;
    ++frames;
    realDelta = step;
    realTime += step;
    delta = step * scale;
    gameTime += delta;
}

void Time::Reset() {
    gameTime = delta = realTime = realDelta = 0;
    scale = 1;
    frames = 0;
}

}  // namespace engine
