// DataDirLock: one program at a time writes a data dir. Two games on one dir would interleave
// their saves (a coin ledger off with no warning), so a playing mode or a changing prefs command
// holds an advisory lock on <data dir>/tinttown.lock for its whole run, with its process id in
// the file; a second one is told which process holds the dir. Reading commands need no lock.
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

    bool held() const { return fd >= 0; }
    const std::string& why() const { return reason; }

  private:
    int fd = -1;
    std::string reason;
};

}  // namespace tinttown_app
