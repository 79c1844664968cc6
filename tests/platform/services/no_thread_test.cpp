// A system that will not start one more thread (a process limit reached): the resource loader
// loads on the main thread and the preference store flushes in its commits, each saying so once,
// instead of the program aborting. Runs in a child process under a limit of no new processes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/services/pref_store.h"
#include "tests/platform/services/child_process.h"
#include "tests/platform/services/store_test_support.h"

namespace {

// Starts one do-nothing thread and reports whether that threw, so the checks after it rest on a
// limit that really holds. The probe must be joined, since destroying a joinable std::thread ends
// the program.
bool ThreadsRefused() {
    try {
        std::thread probe([] {});
        probe.join();
        return false;
    } catch (const std::system_error&) {
        return true;
    }
}

// Counts lines, not occurrences: each line's find result adds 0 or 1.
int LinesWith(const engine::LogCapture& cap, const std::string& part) {
    int n = 0;
    for (const auto& line : cap.Lines()) n += line.text.find(part) != std::string::npos;
    return n;
}

}  // namespace

TEST(NoThread, TheLoaderLoadsInlineAndTheStoreFlushesInItsCommit) {
    services_test::TempDir dir;
    const std::filesystem::path resources = dir.path() / "resources";
    std::filesystem::create_directories(resources / "Houses");
    std::ofstream(resources / "Houses" / "Door.json") << R"({"objects": [{"id": "d", "name": "Door"}]})";
    std::filesystem::create_directories(dir.path() / "data");
    // Comes after the directories and the prefab are made, as the handover covers only what exists
    // when it runs.
    ASSERT_TRUE(services_test::HandToChildUser(dir.path()));

    const std::string failures = services_test::RunInChild([&](services_test::ChildChecks& checks) {
        // Both the soft and the hard limit are 0, so the child, no longer root, cannot raise them
        // again. The parent process keeps its own limits.
        const rlimit none{0, 0};
        CHILD_EXPECT(checks, setrlimit(RLIMIT_NPROC, &none) == 0);
        CHILD_EXPECT(checks, ThreadsRefused());
        engine::LogCapture cap;
        {
            engine::Engine e;
            engine::ResourceLoader loader(resources);
            for (int round = 0; round < 2; ++round) {
                // Polling stops when the request is done or nothing is pending, so a lost request
                // fails the check below instead of looping for good.
                auto request = loader.LoadAsync<engine::Prefab>("Houses/Door");
                while (!request->isDone() && loader.PendingCount() > 0) loader.Poll();
                CHILD_EXPECT(checks, request->isDone() && request->asset() != nullptr);
                loader.ClearCache();
            }
        }
        CHILD_EXPECT_EQ(
            checks, LinesWith(cap, "Resources load on the main thread: the loader's thread cannot start ("),
            1);
        for (int value : {7, 8}) {
            auto store = engine::PrefStore::OpenFile(dir.path() / "data");
            CHILD_EXPECT(checks, store != nullptr);
            // Leaves only the body; RunInChild still sends the failures recorded so far to the
            // parent.
            if (!store) return;
            store->SetInt("LEVEL", value);
            store->Commit();
        }
        auto store = engine::PrefStore::OpenFile(dir.path() / "data");
        CHILD_EXPECT_EQ(checks, store->GetInt("LEVEL"), 8);
        // Three stores were opened under this capture, two in the loop and the one above, so one
        // line each makes 3.
        CHILD_EXPECT_EQ(checks, LinesWith(cap, "PrefStore: no thread for the disk's flushes ("), 3);
        CHILD_EXPECT_EQ(checks, cap.ErrorCount(), 0);
    });
    EXPECT_EQ(failures, "");
}
