// Engine: the frame loop. Owns the routine scheduler and the active scene and runs one frame
// in a fixed order (the one place that order is written down):
//   input hooks -> Start -> Update -> repeating timers -> routines whose wait is over
//   -> LateUpdate -> render hooks -> end-of-frame waits -> deferred destroys -> commit hooks
// Game time is the frame's start time for the whole frame. Services (preference store,
// audio, UI) plug in through the phase hooks: AddPhaseHook hands out a Connection that
// removes the hook when it goes away; the engine's own services (input latching, the UI
// pointer pass) are installed once per engine and held by it. Every Engine starts the
// engine-wide static state clean (time, input, screen, UI pointers). One Engine at a time;
// tests make their own.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/connection.h"
#include "platform/core/listener_event.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"

namespace engine {

enum class FramePhase { Input, Render, EndOfFrame, Commit, Pause, Quit };

// An engine-wide static service registers, once at load time, how it starts clean; every
// Engine constructor runs these resets, so a test or a second engine starts from nothing.
struct ServiceReset {
    explicit ServiceReset(void (*reset)());
};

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
    // The last Pause call's argument (false before any): what a pause hook was called for.
    bool paused() const { return pausedNow; }
    // Quit hooks, then the commit hooks.
    void Quit();

    // Runs fn at every `phase` (in the order added) until the connection goes away: a listener
    // of the phase's event. A hook removed while its phase runs is not called again, and is
    // freed once the phase is over; one added while its phase runs waits for the next time.
    // An empty fn gives an empty connection.
    [[nodiscard]] Connection AddPhaseHook(FramePhase phase, std::function<void()> fn);

    // A built-in service's hook, held by the engine for its whole life: the first call for a
    // name installs it and returns true, later ones do nothing.
    bool InstallService(std::string_view name, FramePhase phase, std::function<void()> fn);
    bool HasService(std::string_view name) const;
    // Takes a service's hook out again (a benchmark measuring without it).
    void RemoveService(std::string_view name);

  private:
    void RunHooks(FramePhase phase);

    RoutineScheduler scheduler;  // declared first: outlives the scene's components
    std::unique_ptr<Scene> activeScene;
    static constexpr size_t kPhases = static_cast<size_t>(FramePhase::Quit) + 1;
    ListenerEvent<> phaseHooks[kPhases];
    std::vector<std::pair<std::string, Connection>> services;
    Engine* previous = nullptr;
    bool pausedNow = false;
};

}  // namespace engine
