#include "platform/core/engine.h"

#include "platform/core/time.h"

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine::Engine() : activeScene(std::make_unique<Scene>()) {
    previous = current;
    current = this;
    Time::Reset();
}

Engine::~Engine() {
    activeScene.reset();
    if (current == this) current = previous;
}

Engine* Engine::Current() {
    return current;
}

Scene& Engine::NewScene() {
    activeScene.reset();
    activeScene = std::make_unique<Scene>();
    return *activeScene;
}

void Engine::AddPhaseHook(FramePhase phase, std::function<void()> fn) {
    if (fn) hooks.emplace_back(phase, std::move(fn));
}

void Engine::ClearPhaseHooks() {
    hooks.clear();
}

void Engine::RunHooks(FramePhase phase) {
    for (size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].first == phase) hooks[i].second();
}

void Engine::RunFrame(double step) {
    Time::BeginFrame(step);
    const uint64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    Scene& s = *activeScene;

    RunHooks(FramePhase::Input);        // input devices, UI pointer events
    s.RunStarts();                      // Start of components not yet started
    s.RunUpdates();                     // Update
    s.RunTimers(now);                   // repeating timers due by now
    scheduler.ResumeReady(frame, now);  // routines whose wait is over
    s.RunLateUpdates();                 // LateUpdate
    RunHooks(FramePhase::Render);       // drawing (desktop), audio bookkeeping
    scheduler.ResumeEndOfFrame(frame);  // end-of-frame waits
    RunHooks(FramePhase::EndOfFrame);
    s.FlushDestroys();             // deferred destroys, always last to touch objects
    RunHooks(FramePhase::Commit);  // the preference store's frame transaction
}

void Engine::RunFrames(int count, double step) {
    for (int i = 0; i < count; ++i) RunFrame(step);
}

void Engine::RunFor(double seconds, double step) {
    double end = Time::timeAsDouble() + seconds - 1e-9;
    while (Time::timeAsDouble() < end) RunFrame(step);
}

void Engine::Pause(bool paused) {
    activeScene->SendPause(paused);
    RunHooks(FramePhase::Pause);
    RunHooks(FramePhase::Commit);
}

void Engine::Quit() {
    activeScene->SendQuit();
    RunHooks(FramePhase::Quit);
    RunHooks(FramePhase::Commit);
}

}  // namespace engine
