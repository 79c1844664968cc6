// DataDirLock: one program at a time writes a data dir. Two games on one dir would interleave
// their saves (a coin ledger off with no warning), so a playing mode or a changing prefs command
// holds an advisory lock on <data dir>/tinttown.lock for its whole run, with its process id in
// the file; a second one is told which process holds the dir. Reading commands need no lock. A dir
// that cannot be written is no reason not to play: the lock is then taken through a read-only
// opening of the lock file, or not at all when there is none to open.
#pragma once
#include <filesystem>
#include <string>

namespace tinttown_app {

class DataDirLock {
  public:
    // Creates the dir if needed. Check held() and, when it is false, why().
    explicit DataDirLock(const std::filesystem::path& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // True also for a dir that cannot be written (readOnly()): nothing can be saved there, so
    // the game plays with its saves read-only.
    bool held() const { return fd >= 0 || readOnly; }
    const std::string& why() const { return reason; }
    bool writable() const { return !readOnly; }
    // Why the dir cannot be written, when !writable().
    const std::string& whyReadOnly() const { return readOnlyReason; }

  private:
    int fd = -1;
    bool readOnly = false;
    std::string reason;
    std::string readOnlyReason;
};

}  // namespace tinttown_app
