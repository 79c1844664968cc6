#include "platform/data/asset_worker.h"

namespace engine {

AssetWorker::~AssetWorker() {
    Stop();
}

void AssetWorker::Stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void AssetWorker::Submit(Work work) {
    {
        std::lock_guard lock(mutex);
        if (stopping) return;
        queue.push_back(std::move(work));
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
    wake.notify_one();
}

std::vector<AssetWorker::MainStep> AssetWorker::TakeFinished() {
    std::lock_guard lock(mutex);
    std::vector<MainStep> out;
    out.swap(finished);
    return out;
}

void AssetWorker::Run() {
    for (;;) {
        Work work;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            work = std::move(queue.front());
            queue.pop_front();
        }
        MainStep step = work();
        std::lock_guard lock(mutex);
        if (step) finished.push_back(std::move(step));
    }
}

}  // namespace engine
