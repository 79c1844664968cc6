/*
 * Drives the frame: it advances time, then alternates between phase hooks, the scene's passes and
 * the routine scheduler. Services are named connections to those same phase hooks, so dropping an
 * entry from the list also unhooks it. Engines form a chain through previous, which lets a
 * destroyed one hand Current() back to the engine before it.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/time.h"

namespace engine {
namespace {
Engine* current = nullptr;

std::vector<void (*)()>& ServiceResets() {
    // A function-local static exists from its first use, so ServiceReset objects in other source
    // files can register during static initialisation, whatever order those files run in.
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

ServiceReset::ServiceReset(void (*reset)()) {
    if (reset) ServiceResets().push_back(reset);
}

Engine::Engine() : activeScene(std::make_unique<Scene>()) {
    previous = current;
    current = this;
    Time::Reset();
    // Runs after current is set, so a reset that asks for Engine::Current() gets this engine.
    for (auto reset : ServiceResets()) reset();
}

Engine::~Engine() {
    // The scene goes first, while the scheduler, the hooks and Current() are still there for its
    // components' teardown.
    activeScene.reset();
    services.clear();
    if (current == this) current = previous;
}

Engine* Engine::Current() {
    return current;
}

Scene& Engine::NewScene() {
    // Without this line the new scene would be built before the assignment destroyed the old one.
    activeScene.reset();
    activeScene = std::make_unique<Scene>();
    return *activeScene;
}

Connection Engine::AddPhaseHook(FramePhase phase, std::function<void()> fn) {
    return phaseHooks[static_cast<size_t>(phase)].AddListener(std::move(fn));
}

bool Engine::InstallService(std::string_view name, FramePhase phase, std::function<void()> fn) {
    // An empty fn is refused before its name is stored, so the name stays free for a later
    // install.
    if (HasService(name) || !fn) return false;
    services.emplace_back(std::string(name), AddPhaseHook(phase, std::move(fn)));
    return true;
}

bool Engine::HasService(std::string_view name) const {
    return std::any_of(services.begin(), services.end(), [name](const auto& s) { return s.first == name; });
}

void Engine::RemoveService(std::string_view name) {
    std::erase_if(services, [name](const auto& s) { return s.first == name; });
}

void Engine::RunHooks(FramePhase phase) {
    phaseHooks[static_cast<size_t>(phase)].Invoke();
}

void Engine::RunFrame(double step) {
    Time::BeginFrame(step);
    const uint64_t frame = Time::frameCount();
    // Read once, so timers and waiting routines are measured against the same moment.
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
    const double end = Time::timeAsDouble() + seconds;
    while (!Time::Reached(end)) RunFrame(step);
}

void Engine::Pause(bool paused) {
    // Set before the calls below, so components and pause hooks that ask paused() see the new
    // state.
    pausedNow = paused;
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
