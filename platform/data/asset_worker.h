// AssetWorker: the resource loader's one background thread. Work submitted here runs on it in
// order; each piece returns a step that the main thread runs when it next takes the finished
// steps (ResourceLoader::Poll). Each submission gets a ticket, rising in submission order, so
// the main thread can also wait for the work up to one ticket and take just its steps. The
// thread starts with the first submission and is joined on destruction; work not yet begun is
// then dropped. Without a thread (the browser's build, none to be had, or asked for) the work
// waits in the queue and runs on the main thread when its steps are next taken: a load asked
// for while a frame is built never holds up the drawing of that frame.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class AssetWorker {
  public:
    using MainStep = std::function<void()>;
    using Work = std::function<MainStep()>;

    AssetWorker() = default;
    // Work runs on the main thread from now on, when its steps are taken (before any
    // submission; the browser's build always works so).
    void RunOnMainThread();
    ~AssetWorker();
    AssetWorker(const AssetWorker&) = delete;
    AssetWorker& operator=(const AssetWorker&) = delete;

    // The work's ticket (from 1); 0 when the worker is stopping and drops it.
    uint64_t Submit(Work work);
    // The steps of finished work, in the order the work finished; `through`, when given, gets
    // the last ticket taken (0 when none).
    std::vector<MainStep> TakeFinished(uint64_t* through = nullptr);
    // Waits until the work up to this ticket has finished, then takes its steps in order; the
    // steps of later work stay for a later take. Returns at once after Stop.
    std::vector<MainStep> TakeThrough(uint64_t ticket);
    // The last ticket handed out.
    uint64_t submitted();
    void Stop();
    // True once Stop has begun. Long work checks it between its parts and ends early: nothing
    // takes its steps after a stop, so finishing it would only keep Stop's join waiting.
    bool Stopping() const { return stopRequested.load(std::memory_order_relaxed); }

  private:
    void Run();
    // Without a thread: runs the queued work up to `ticket` (all when 0); the lock is held on
    // entry and on return, and let go while the work runs.
    void RunQueued(std::unique_lock<std::mutex>& lock, uint64_t ticket);

    std::mutex mutex;
    std::condition_variable wake;      // work to do, or stop
    std::condition_variable finishes;  // a piece of work finished, or stop
    std::deque<std::pair<uint64_t, Work>> queue;
    std::vector<std::pair<uint64_t, MainStep>> finished;
    uint64_t lastTicket = 0;
    uint64_t finishedThrough = 0;  // work runs in ticket order: every ticket up to this is done
    bool stopping = false;
    std::atomic<bool> stopRequested{false};  // `stopping`, readable without the lock
    // No thread (none could start, or none is wanted): work is done when its steps are taken.
#ifdef TINTTOWN_NO_THREADS
    bool noThread = true;
#else
    bool noThread = false;
#endif
    std::thread thread;
};

}  // namespace engine
