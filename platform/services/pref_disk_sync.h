// PrefDiskSync: the preference store's disk flushes, off the main thread. After commits it flushes
// the store's journal, and checkpoints it into the file when it has grown, on a thread and a
// connection of its own, so the frame's commit never waits for the disk. Requests made while it
// works are merged into its next round; going away finishes what was asked.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class PrefDiskSync {
  public:
    // Journal pages after which a checkpoint is asked for (SQLite's own default).
    static constexpr int kCheckpointPages = 1000;

    explicit PrefDiskSync(std::filesystem::path file);
    ~PrefDiskSync();
    PrefDiskSync(const PrefDiskSync&) = delete;
    PrefDiskSync& operator=(const PrefDiskSync&) = delete;

    // A commit happened: flush the journal, and checkpoint it too when asked.
    void Wanted(bool checkpoint);
    // Blocks until every round asked for so far is done.
    void WaitUntilDone();

  private:
    void Run();
    void FlushJournal();
    void Checkpoint();

    const std::filesystem::path file;
    const std::string journal;      // made once: the rounds allocate nothing of their own
    sqlite3* connection = nullptr;  // this thread's, opened at the first checkpoint
    bool readOnce = false;
    std::mutex mutex;
    std::condition_variable wake, done;
    std::uint64_t asked = 0, finished = 0;
    bool checkpointWanted = false;
    bool stopping = false;
    std::thread thread;  // last: starts once the rest is ready
};

}  // namespace engine
