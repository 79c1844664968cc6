// Engine: the frame loop. Owns the routine scheduler and the active scene and runs one frame
// in a fixed order (the one place that order is written down):
//   input hooks -> Start -> Update -> repeating timers -> routines whose wait is over
//   -> LateUpdate -> render hooks -> end-of-frame waits -> deferred destroys -> commit hooks
// Game time is the frame's start time for the whole frame. Services (preference store,
// audio, UI) plug in through the phase hooks. One Engine at a time; tests make their own.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"

namespace engine {

enum class FramePhase { Input, Render, EndOfFrame, Commit, Pause, Quit };

class Engine {
  public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    Scene& scene() { return *activeScene; }
    RoutineScheduler& routines() { return scheduler; }
    // Replaces the scene (the old one is torn down first).
    Scene& NewScene();

    void RunFrame(double step = kDefaultStep);
    void RunFrames(int count, double step = kDefaultStep);
    // Runs frames until game time has advanced by at least `seconds`.
    void RunFor(double seconds, double step = kDefaultStep);

    // App focus lost (true) or back (false): pause hooks, then the commit hooks.
    void Pause(bool paused);
    // Quit hooks, then the commit hooks.
    void Quit();

    void AddPhaseHook(FramePhase phase, std::function<void()> fn);
    void ClearPhaseHooks();

  private:
    void RunHooks(FramePhase phase);

    RoutineScheduler scheduler;  // declared first: outlives the scene's components
    std::unique_ptr<Scene> activeScene;
    std::vector<std::pair<FramePhase, std::function<void()>>> hooks;
    Engine* previous = nullptr;
};

}  // namespace engine
