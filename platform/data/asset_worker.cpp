/*
 * Passes work from the main thread to a loader thread and brings back steps for the main thread to
 * run. Submit numbers and queues work; Run, or RunQueued when there is no thread, executes it and
 * appends the results in ticket order for the two take methods. One mutex guards the queue,
 * results and counters, and is released while work runs.
 */
#include "platform/data/asset_worker.h"

#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace engine {

AssetWorker::~AssetWorker() {
    Stop();
}

void AssetWorker::Stop() {
    stopRequested.store(true, std::memory_order_relaxed);
    {
        std::lock_guard lock(mutex);
        // Set under the mutex so a waiter cannot miss the notify between testing its condition and
        // sleeping, which would leave the join below hanging.
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    finishes.notify_all();
    if (thread.joinable()) thread.join();
}

void AssetWorker::RunOnMainThread() {
    std::lock_guard lock(mutex);
    noThread = true;
}

uint64_t AssetWorker::Submit(Work work) {
    std::unique_lock lock(mutex);
    if (stopping) return 0;
    // Numbered under the same lock as the push, so queue order is ticket order.
    const uint64_t ticket = ++lastTicket;
#ifndef TINTTOWN_NO_THREADS
    if (!thread.joinable() && !noThread) {
        try {
            thread = std::thread([this] { Run(); });
        } catch (const std::system_error& e) {
            noThread = true;
            Log::Info(std::string("Resources load on the main thread: the loader's thread cannot start (") +
                      e.what() + ")");
        }
    }
#endif
    queue.emplace_back(ticket, std::move(work));
    const bool threaded = !noThread;
    lock.unlock();
    if (threaded) wake.notify_one();
    return ticket;
}

void AssetWorker::RunQueued(std::unique_lock<std::mutex>& lock, uint64_t ticket) {
    // Tested afresh each round because the lock was released: work may have submitted more, or
    // Stop cleared the queue. With 2, 3, 4 queued and ticket 3, 4 stays.
    while (!stopping && !queue.empty() && (ticket == 0 || queue.front().first <= ticket)) {
        std::pair<uint64_t, Work> work = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        MainStep step = work.second();
        lock.lock();
        if (step) finished.emplace_back(work.first, std::move(step));
        // Advances even when the work returned no step; otherwise TakeThrough would wait forever
        // for that ticket.
        finishedThrough = work.first;
    }
}

std::vector<AssetWorker::MainStep> AssetWorker::TakeFinished(uint64_t* through) {
    std::unique_lock lock(mutex);
    if (noThread) RunQueued(lock, 0);
    std::vector<MainStep> out;
    out.reserve(finished.size());
    if (through) *through = finished.empty() ? 0 : finished.back().first;
    for (auto& [ticket, step] : finished) out.push_back(std::move(step));
    finished.clear();
    return out;
}

uint64_t AssetWorker::submitted() {
    std::lock_guard lock(mutex);
    return lastTicket;
}

std::vector<AssetWorker::MainStep> AssetWorker::TakeThrough(uint64_t ticket) {
    std::vector<MainStep> out;
    if (ticket == 0) return out;
    std::unique_lock lock(mutex);
    if (noThread) RunQueued(lock, ticket);
    // Needs a ticket that Submit has handed out.
    finishes.wait(lock, [&] { return stopping || finishedThrough >= ticket; });
    size_t taken = 0;
    while (taken < finished.size() && finished[taken].first <= ticket) {
        out.push_back(std::move(finished[taken].second));
        ++taken;
    }
    finished.erase(finished.begin(), finished.begin() + static_cast<std::ptrdiff_t>(taken));
    return out;
}

void AssetWorker::Run() {
    for (;;) {
        std::pair<uint64_t, Work> work;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            // Tested before the queue, so a stop wins over waiting work.
            if (stopping) return;
            work = std::move(queue.front());
            queue.pop_front();
        }
        MainStep step = work.second();
        {
            std::lock_guard lock(mutex);
            if (step) finished.emplace_back(work.first, std::move(step));
            finishedThrough = work.first;
        }
        finishes.notify_all();
    }
}

}  // namespace engine
