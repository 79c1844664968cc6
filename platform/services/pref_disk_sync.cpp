#include "platform/services/pref_disk_sync.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace engine {

PrefDiskSync::PrefDiskSync(std::filesystem::path file)
    : file(std::move(file)), journal(this->file.string() + "-wal"), thread([this] { Run(); }) {}

PrefDiskSync::~PrefDiskSync() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void PrefDiskSync::Wanted(bool checkpoint) {
    {
        std::lock_guard lock(mutex);
        ++asked;
        checkpointWanted = checkpointWanted || checkpoint;
    }
    wake.notify_all();
}

void PrefDiskSync::WaitUntilDone() {
    std::unique_lock lock(mutex);
    const std::uint64_t target = asked;
    done.wait(lock, [&] { return finished >= target; });
}

void PrefDiskSync::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || asked > finished; });
        if (asked == finished) {
            if (stopping) break;
            continue;
        }
        const std::uint64_t round = asked;
        const bool checkpoint = checkpointWanted;
        checkpointWanted = false;
        lock.unlock();
        if (checkpoint)
            Checkpoint();  // flushes the journal first, then the file
        else
            FlushJournal();
        lock.lock();
        finished = round;
        done.notify_all();
    }
    if (connection) sqlite3_close(connection);
}

void PrefDiskSync::FlushJournal() {
    const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;  // checkpointed and removed meanwhile: nothing left to flush
    ::fdatasync(fd);
    ::close(fd);
}

void PrefDiskSync::Checkpoint() {
    if (!connection && sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                       nullptr) != SQLITE_OK) {
        sqlite3_close(connection);
        connection = nullptr;
        FlushJournal();
        return;
    }
    // A connection finds the file's journal with its first read; until then it has none to
    // checkpoint.
    if (!readOnce)
        readOnce = sqlite3_exec(connection, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                                nullptr) == SQLITE_OK;
    // Passive: never waits for the main thread's writes, and a later round finishes the rest.
    int journalFrames = -1;
    if (sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, &journalFrames, nullptr) !=
            SQLITE_OK ||
        journalFrames < 0)
        FlushJournal();
}

}  // namespace engine
