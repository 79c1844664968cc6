// Game time as the game reads it: the frame's start time (same all frame long), the frame
// step, the time scale and the frame count. Kept in double precision; handed out as the
// float the game expects, so hours of play do not coarsen the timing.
#pragma once
#include <cstdint>

namespace engine {

class Time {
  public:
    static float time() { return static_cast<float>(gameTime); }
    static double timeAsDouble() { return gameTime; }
    static float deltaTime() { return static_cast<float>(delta); }
    static float unscaledTime() { return static_cast<float>(realTime); }
    static float unscaledDeltaTime() { return static_cast<float>(realDelta); }
    // The step the frame loop was given, exactly (what a recording keeps).
    static double unscaledDeltaTimeAsDouble() { return realDelta; }
    static float timeScale() { return scale; }
    static void SetTimeScale(float s) { scale = s < 0 ? 0 : s; }
    static uint64_t frameCount() { return frames; }

    // Frame steps summed in double land a hair short of a whole time (ten steps of 0.1 make
    // 0.9999999999999999), so a deadline counts as reached within this much of it.
    static constexpr double kDeadlineTolerance = 1e-9;
    static bool Reached(double deadline) { return gameTime + kDeadlineTolerance >= deadline; }

    // The frame loop's clock step; tests and the engine only.
    static void BeginFrame(double unscaledStep);
    static void Reset();

  private:
    static inline double gameTime = 0;
    static inline double delta = 0;
    static inline double realTime = 0;
    static inline double realDelta = 0;
    static inline float scale = 1;
    static inline uint64_t frames = 0;
};

}  // namespace engine
