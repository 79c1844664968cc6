/*
 * Prepares a data dir, runs a program on it as a child process and reads back what it logged.
 * FillDataDir comes before RunProgram and ReadLog after it; they share nothing but the directory.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/services/pref_store.h"
#include "support/figures.h"
#include "support/street_store.h"

namespace bench {

ProgramRun RunProgram(const std::vector<std::string>& argv) {
    ProgramRun r;
    if (argv.empty()) return r;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Taken before the fork, so the wall time includes creating the process and loading the
    // program.
    const double t0 = WallMs();
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the parent, and 127 leaves ok false.
        _exit(127);
    }
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid) return r;
    r.wallMs = WallMs() - t0;
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec * 1e-3; };
    r.cpuMs = ms(use.ru_utime) + ms(use.ru_stime);
    r.peakMb = static_cast<double>(use.ru_maxrss) / 1024.0;  // kilobytes on Linux
    // A child killed by a signal is not ok, though its times are filled in.
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

bool FillDataDir(const std::string& dir, int houses) {
    auto store = engine::PrefStore::OpenFile(dir);
    if (!store->IsPersistent()) return false;
    if (houses > 0 && !StoreStreet(*store, houses)) return false;
    return store->Commit();
}

std::string ReadLog(const std::string& dir) {
    std::ifstream in(dir + "/tinttown.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace bench
