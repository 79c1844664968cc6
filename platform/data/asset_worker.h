// AssetWorker: the resource loader's one background thread. Work submitted here runs on it in
// order; each piece returns a step that the main thread runs when it next takes the finished
// steps (ResourceLoader::Poll). The thread starts with the first submission and is joined on
// destruction; work not yet begun is then dropped.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class AssetWorker {
  public:
    using MainStep = std::function<void()>;
    using Work = std::function<MainStep()>;

    AssetWorker() = default;
    ~AssetWorker();
    AssetWorker(const AssetWorker&) = delete;
    AssetWorker& operator=(const AssetWorker&) = delete;

    void Submit(Work work);
    // The steps of finished work, in the order the work finished.
    std::vector<MainStep> TakeFinished();
    void Stop();

  private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Work> queue;
    std::vector<MainStep> finished;
    bool stopping = false;
    std::thread thread;
};

}  // namespace engine
