// The loader's worker thread: a stop is seen by the work under way, so a quit does not wait for
// work whose result nobody will take.
#include "platform/data/asset_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

using namespace engine;

TEST(AssetWorker, WorkUnderWaySeesTheStopAndQueuedWorkIsDropped) {
    AssetWorker worker;
    std::promise<void> started;
    std::atomic<bool> sawStop{false};
    std::atomic<bool> stepRan{false};  // set by the queued work, which must be dropped
    worker.Submit([&]() -> AssetWorker::MainStep {
        started.set_value();
        // Bounded only so that a worker that never says it stops fails instead of hanging.
        for (int i = 0; i < 20000 && !worker.Stopping(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStop = worker.Stopping();
        return {};
    });
    const uint64_t queued = worker.Submit([&]() -> AssetWorker::MainStep {
        stepRan = true;
        return {};
    });
    EXPECT_EQ(queued, 2u);
    started.get_future().wait();
    EXPECT_FALSE(worker.Stopping());
    worker.Stop();
    EXPECT_TRUE(worker.Stopping());
    EXPECT_TRUE(sawStop);
    // The queued work never began, and nothing more is accepted.
    EXPECT_FALSE(stepRan);
    EXPECT_EQ(worker.Submit([]() -> AssetWorker::MainStep { return {}; }), 0u);
}

// Without a thread the work waits for the main thread's next take: a load asked for while a
// frame is built does not hold up that frame. A take up to one ticket runs just that far.
TEST(AssetWorker, WithoutAThreadWorkRunsWhenItsStepsAreTaken) {
    AssetWorker worker;
    worker.RunOnMainThread();
    std::vector<int> ran, stepped;
    auto piece = [&](int n) {
        return [&, n]() -> AssetWorker::MainStep {
            ran.push_back(n);
            return [&, n] { stepped.push_back(n); };
        };
    };
    const uint64_t first = worker.Submit(piece(1));
    worker.Submit(piece(2));
    worker.Submit(piece(3));
    EXPECT_TRUE(ran.empty());
    for (auto& step : worker.TakeThrough(first)) step();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_EQ(stepped, (std::vector<int>{1}));
    uint64_t through = 0;
    for (auto& step : worker.TakeFinished(&through)) step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stepped, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(through, 3u);
    // A stop drops what has not run.
    worker.Submit(piece(4));
    worker.Stop();
    EXPECT_TRUE(worker.TakeFinished().empty());
    EXPECT_EQ(ran.size(), 3u);
}
