#include "app/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tinttown_app {

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / "tinttown.lock";
    int f = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (f < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // A dir (or lock file) that cannot be written: the game plays with its saves read-only.
        // A lock taken through a read-only opening still keeps a second game out.
        const std::string why = std::strerror(errno);
        f = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        readOnlyReason = "cannot write " + file.string() + " (" + why + ")";
        if (f < 0) {
            // No lock file and none can be made: no game can save here, so none needs keeping out.
            readOnly = true;
            return;
        }
    }
    if (f < 0) {
        reason = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
        char pid[32] = {};
        const ssize_t n = ::pread(f, pid, sizeof pid - 1, 0);
        std::string holder(pid, n > 0 ? size_t(n) : 0);
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        reason = "the data dir " + dataDir.string() + " is in use by process " +
                 (holder.empty() ? std::string("(unknown)") : holder) + "; close that one first";
        ::close(f);
        return;
    }
    const std::string me = std::to_string(::getpid()) + "\n";
    if (!readOnlyReason.empty() || ::ftruncate(f, 0) != 0 ||
        ::pwrite(f, me.data(), me.size(), 0) != ssize_t(me.size())) {
        // The lock holds all the same; only the holder's name for others is missing.
    }
    readOnly = !readOnlyReason.empty();
    fd = f;
}

DataDirLock::~DataDirLock() {
    // The file itself stays; only the lock goes.
    if (fd >= 0) ::close(fd);
}

}  // namespace tinttown_app
