// The loader's worker thread: a stop is seen by the work under way, so a quit does not wait for
// work whose result nobody will take.
#include "platform/data/asset_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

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
